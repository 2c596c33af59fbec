// A stand-in for the console programs in the launcher tests: prints its
// working folder and its argument count, then echoes one line of input.
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char**) {
  std::cout << "working folder: " << QDir::currentPath().toStdString() << "\n";
  std::cout << "arguments: " << (argc - 1) << "\n" << std::flush;
  std::string line;
  if (std::getline(std::cin, line)) std::cout << "answer: " << line << "\n";
  std::cout << std::flush;
  return 0;
}
