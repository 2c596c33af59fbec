// Brackwen, the data simulator: reads simuAl_in.txt and the pedigree from the
// working directory and writes the data files the analysis engine reads.
#include <iostream>

#include "simulator/brackwen.h"

int main() {
  return simulator::runBrackwen(std::cin, std::cout, ".");
}
