#include "cli/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace cli {

namespace {

// In the forked child: sends errno to the parent through fd and ends.
[[noreturn]] void childFails(int fd) {
  const int err = errno;
  ssize_t ignored = write(fd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

// In the forked child: opens file on descriptor target.
void openOn(int target, const char* file, int flags, int reportFd) {
  const int fd = open(file, flags | O_CLOEXEC, 0644);
  if (fd < 0 || dup2(fd, target) < 0) childFails(reportFd);
  close(fd);
}

// fork and exec, for what posix_spawn cannot ask: the parent-death signal
// has to be set in the child itself, before the program starts. Everything
// the child uses is prepared before the fork; after it the child only makes
// system calls. A pipe closed on exec reports a failure before the exec.
Started startTied(const ProcessSpec& spec, std::vector<char*>& args) {
  Started result;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.error = "cannot start " + spec.argv[0] + ": " + std::strerror(errno);
    return result;
  }
  const pid_t parent = getpid();
  const bool shareErr = !spec.stderrFile.empty() && spec.stderrFile == spec.stdoutFile;
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) childFails(report[1]);
    if (getppid() != parent) _exit(127);  // the parent died before the signal was set
    if (setpgid(0, 0) != 0) childFails(report[1]);
    openOn(0, spec.stdinFile.c_str(), O_RDONLY, report[1]);
    if (!spec.stdoutFile.empty())
      openOn(1, spec.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, report[1]);
    if (shareErr) {
      if (dup2(1, 2) < 0) childFails(report[1]);
    } else if (!spec.stderrFile.empty()) {
      openOn(2, spec.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, report[1]);
    }
    if (spec.keepFd > 2 && fcntl(spec.keepFd, F_SETFD, 0) != 0) childFails(report[1]);
    if (!spec.workDir.empty() && chdir(spec.workDir.c_str()) != 0) childFails(report[1]);
    execvp(args[0], args.data());
    childFails(report[1]);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    result.error = "cannot start " + spec.argv[0] + ": " + std::strerror(errno);
    return result;
  }
  setpgid(pid, pid);  // also here, so the group exists whichever side runs first
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n > 0) {
    waitProcess(pid);
    result.error = "cannot start " + spec.argv[0] + ": " + std::strerror(err);
    return result;
  }
  result.pid = pid;
  return result;
}

}  // namespace

Started startProcess(const ProcessSpec& spec) {
  Started result;
  if (spec.argv.empty()) {
    result.error = "no program to start";
    return result;
  }
  if (spec.tiedToParent) {
    std::vector<char*> args;
    for (const std::string& a : spec.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return startTied(spec, args);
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
