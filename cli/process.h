// Child processes started without a shell: the arguments reach the program
// exactly as given, so no value can change what the command does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cli {

struct ProcessSpec {
  std::vector<std::string> argv;        // argv[0] is the program: a path, or a name found on PATH
  std::string stdinFile = "/dev/null";  // opened for reading as standard input
  std::string stdoutFile;               // created (truncated) for standard output; empty inherits
  std::string stderrFile;     // likewise for standard error; equal to stdoutFile shares it
  std::string workDir;        // the child's working folder; empty inherits
  bool tiedToParent = false;  // the child leads its own process group and is killed
                              // (SIGKILL) when the starting process dies, however it dies
  int keepFd = -1;            // a descriptor the child keeps open (with tiedToParent only);
                              // every other one marked close-on-exec is closed
};

// A started child, or the reason it could not be started.
struct Started {
  pid_t pid = -1;     // > 0 when started
  std::string error;  // empty when started
};

Started startProcess(const ProcessSpec& spec);

// Waits for the child: its exit status, 128 + the signal that ended it, or -1
// when it cannot be waited for.
int waitProcess(pid_t pid);

// Starts the program, waits for it and returns its status as waitProcess
// does; -1 with the reason in error when it cannot be started.
int runProcess(const ProcessSpec& spec, std::string& error);

}  // namespace cli
