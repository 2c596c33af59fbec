// A stand-in for the console programs in the launcher tests: prints its
// working folder and its argument count, then echoes one line of input.
// With VELLAMY_STANDIN_FAIL set it behaves like a program that meets a fatal
// error: it prints the message and the quit prompt, reads the answer and
// exits with status 1.
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char**) {
  std::cout << "working folder: " << QDir::currentPath().toStdString() << "\n";
  std::cout << "arguments: " << (argc - 1) << "\n" << std::flush;
  if (std::getenv("VELLAMY_STANDIN_FAIL")) {
    std::cout << "\n  The input file is not found: multAl_in.txt\n\n  Quit the program now? "
              << std::flush;
    char c = 0;
    std::cin >> c;
    return 1;
  }
  std::string line;
  if (std::getline(std::cin, line)) std::cout << "answer: " << line << "\n";
  std::cout << std::flush;
  return 0;
}
