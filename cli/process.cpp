#include "cli/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace cli {

Started startProcess(const ProcessSpec& spec) {
  Started result;
  if (spec.argv.empty()) {
    result.error = "no program to start";
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, spec.stdinFile.c_str(), O_RDONLY, 0);
  if (!spec.stdoutFile.empty())
    posix_spawn_file_actions_addopen(&actions, 1, spec.stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!spec.stderrFile.empty()) {
    if (spec.stderrFile == spec.stdoutFile)
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
      posix_spawn_file_actions_addopen(&actions, 2, spec.stderrFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The working folder last: relative redirection paths are the caller's.
  if (!spec.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.workDir.c_str());
  std::vector<char*> args;
  for (const std::string& a : spec.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.error = "cannot start " + spec.argv[0] + ": " + std::strerror(rc);
    return result;
  }
  result.pid = pid;
  return result;
}

int waitProcess(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int runProcess(const ProcessSpec& spec, std::string& error) {
  const Started s = startProcess(spec);
  if (s.pid <= 0) {
    error = s.error;
    return -1;
  }
  return waitProcess(s.pid);
}

}  // namespace cli
