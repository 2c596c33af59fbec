// A stand-in for the console programs in the launcher tests: prints its
// working folder and its argument count, then echoes one line of input.
// With VELLAMY_STANDIN_FAIL set it behaves like a program that meets a fatal
// error: it prints the message and the quit prompt, reads the answer and
// exits with status 1. With VELLAMY_STANDIN_PROGRESS set it writes progress
// lines to standard error, as the engine does with --progress, the second
// past ten thousand iterations, before it reads its line. With
// VELLAMY_STANDIN_PARTIAL set it behaves like an engine run with checkpoints:
// it writes an unfinished chain file into the partial folder, and a stop
// request (SIGTERM) saves a checkpoint and ends it with status 3. With
// VELLAMY_STANDIN_END set it prints an end prompt before it reads: the
// simulator's when the value is "simulator", else the engine's.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

extern "C" void saveAndStop(int) {
  const int fd = open("tamsell.checkpoint", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    const char state[] = "state\n";
    if (write(fd, state, sizeof state - 1) < 0) _exit(1);
    close(fd);
  }
  _exit(3);
}

}  // namespace

int main(int argc, char**) {
  if (std::getenv("VELLAMY_STANDIN_PARTIAL")) {
    QDir().mkdir(QStringLiteral("tamsell.partial"));
    if (std::FILE* f = std::fopen("tamsell.partial/mix_00M1.txt", "w")) {
      std::fputs("unfinished\n", f);
      std::fclose(f);
    }
    struct sigaction action {};
    action.sa_handler = saveAndStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
  }
  std::cout << "working folder: " << QDir::currentPath().toStdString() << "\n";
  std::cout << "arguments: " << (argc - 1) << "\n" << std::flush;
  if (std::getenv("VELLAMY_STANDIN_FAIL")) {
    std::cout << "\n  The input file is not found: multAl_in.txt\n\n  Quit the program now? "
              << std::flush;
    // As the engine: an "n" is followed by one more answer.
    char c = 0;
    if (std::cin >> c && c == 'n') std::cin >> c;
    return 1;
  }
  if (std::getenv("VELLAMY_STANDIN_PROGRESS")) {
    std::cerr << "meta-run 1 of 2, analysis 1 of 1 (aType 1), iteration 5000 of 200000, "
                 "elapsed 0:00:05, left ?\n"
              << "meta-run 2 of 2, analysis 1 of 1 (aType 1), iteration 100001 of 200000, "
                 "elapsed 0:05:00, left 0:01:40\n"
              << "a note on standard error\n"
              << std::flush;
  }
  if (const char* end = std::getenv("VELLAMY_STANDIN_END"))
    std::cout << (std::string(end) == "simulator"
                      ? "\nSimulation done. Press 'y' to end: "
                      : "\nMCMC iterations done. End the program now (y/n)? ")
              << std::flush;
  std::string line;
  if (std::getline(std::cin, line)) std::cout << "answer: " << line << "\n";
  std::cout << std::flush;
  return 0;
}
