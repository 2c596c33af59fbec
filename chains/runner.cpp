#include "chains/runner.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>

#include "chains/chain_folder.h"
#include "chains/folder_lock.h"
#include "cli/process.h"
#include "formats/tokens.h"

namespace chains {

namespace fs = std::filesystem;

namespace {

// Set by SIGTERM or SIGINT while the chains run.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStop(int) {
  stopRequested = 1;
}

// Catches SIGTERM and SIGINT for its lifetime (without restarting waits, so
// that a stop is seen at once) and restores the earlier handlers.
struct StopSignals {
  struct sigaction oldTerm {
  }, oldInt{};
  StopSignals() {
    stopRequested = 0;
    struct sigaction a {};
    a.sa_handler = onStop;
    sigemptyset(&a.sa_mask);
    sigaction(SIGTERM, &a, &oldTerm);
    sigaction(SIGINT, &a, &oldInt);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  int status = -1;  // exit status; -1 when a signal ended it
  int signal = 0;   // the ending signal, 0 when it exited
};

// Waits for any of the started children; its pid and how it ended, or pid
// -1 when there is none to wait for. onStop is called when a stop has been
// requested and stopSeen is still false; it is then set.
template <class OnStop>
pid_t waitAnyChild(ChildEnd& end, bool& stopSeen, OnStop onStop) {
  int raw = 0;
  pid_t pid;
  do {
    if (stopRequested != 0 && !stopSeen) {
      stopSeen = true;
      onStop();
    }
    pid = waitpid(-1, &raw, 0);
  } while (pid < 0 && errno == EINTR);
  if (pid < 0) return -1;
  end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return pid;
}

// The engine's exit status when it stopped on request with a checkpoint.
constexpr int kEngineStopped = 3;

// Whether chain folder dir holds a checkpoint of a run prepared from the
// inputs that marker describes.
bool canResume(const fs::path& dir, const std::string& marker) {
  std::string text;
  return fs::exists(dir / "tamsell.checkpoint") && formats::readFileText(dir / kInputsFile, text) &&
         text == marker;
}

bool writeInputsMarker(const fs::path& dir, const std::string& marker) {
  std::ofstream f(dir / kInputsFile, std::ios::binary | std::ios::trunc);
  f << marker;
  f.close();
  return !f.fail();
}

// A file of chain k named as the user reaches it from the current folder.
std::string chainFileName(const fs::path& folder, int k, const char* file) {
  return (chainFolder(folder, k) / file).lexically_normal().string();
}

// The last line of a chain's console output that says something: where the
// engine puts the one line of a fatal error. Cut to a readable length; empty
// when there is none.
std::string lastConsoleLine(const fs::path& file) {
  std::string text;
  if (!formats::readFileText(file, text)) return {};
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t start = text.rfind('\n', end - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    std::string line = text.substr(from, end - from);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
      line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
      constexpr std::size_t kLongest = 200;
      if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
      return line;
    }
    if (start == std::string::npos) break;
    end = start;
  }
  return {};
}

// Why a chain's engine failed, in one line naming its console output.
std::string failureMessage(const fs::path& folder, int k, const ChildEnd& end) {
  const std::string console = chainFileName(folder, k, kConsoleFile);
  if (end.signal != 0) {
    const char* name = sigabbrev_np(end.signal);
    return std::string("the engine was stopped by ") +
           (name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(end.signal)) +
           "; see " + console;
  }
  const std::string said = lastConsoleLine(chainFolder(folder, k) / kConsoleFile);
  return "the engine ended with status " + std::to_string(end.status) +
         (said.empty() ? "" : ": \"" + said + "\"") + "; see " + console;
}

}  // namespace

std::vector<ChainOutcome> runChains(const ChainsRequest& request, std::ostream& log,
                                    std::string& error) {
  ChainInputs inputs;
  if (formats::Status s = readChainInputs(request.folder, inputs); !s.ok()) {
    error = s.message;
    return {};
  }

  std::vector<ChainOutcome> outcomes;
  std::vector<int> toRun;
  std::vector<char> resumes(static_cast<std::size_t>(request.nChains) + 1, 0);
  const int first = request.only > 0 ? request.only : 1;
  const int last = request.only > 0 ? request.only : request.nChains;
  // A chain is looked at and written only under its folder's lock, held
  // until its engine has ended (the engine inherits it).
  std::map<int, FolderLock> locks;
  for (int k = first; k <= last; ++k) {
    ChainOutcome o;
    o.k = k;
    const std::string marker = doneMarker(inputs, request.folder, k);
    const fs::path dir = chainFolder(request.folder, k);
    if (std::string busy = lockChainFolder(dir, locks[k]); !busy.empty()) {
      o.kind = ChainOutcome::Failed;
      o.message = busy;
      log << "chain " << k << ": failed, " << o.message << "\n";
    } else if (!request.force && chainFinished(dir, marker)) {
      o.kind = ChainOutcome::Skipped;
      log << "chain " << k << ": finished before, skipped\n";
    } else if (!request.force && !request.checkpointEvery.empty() && canResume(dir, marker)) {
      resumes[k] = 1;
      toRun.push_back(k);
    } else if (formats::Status s = prepareChain(request.folder, inputs, k); !s.ok()) {
      o.kind = ChainOutcome::Failed;
      o.message = s.message;
      log << "chain " << k << ": failed, " << o.message << "\n";
    } else if (!writeInputsMarker(dir, marker)) {
      o.kind = ChainOutcome::Failed;
      o.message = std::string("its ") + kInputsFile + " cannot be written";
      log << "chain " << k << ": failed, " << o.message << "\n";
    } else {
      toRun.push_back(k);
    }
    if (std::find(toRun.begin(), toRun.end(), k) == toRun.end()) unlockChainFolder(locks[k]);
    outcomes.push_back(o);
  }

  std::map<pid_t, int> running;  // pid -> chain number
  auto outcomeOf = [&](int k) -> ChainOutcome& { return outcomes[k - first]; };
  auto finish = [&](int k, const ChildEnd& end) {
    struct Unlock {
      FolderLock& lock;
      ~Unlock() { unlockChainFolder(lock); }
    } unlock{locks[k]};
    ChainOutcome& o = outcomeOf(k);
    const fs::path dir = chainFolder(request.folder, k);
    if (end.status == 0) {
      std::ofstream done(dir / kDoneFile, std::ios::binary | std::ios::trunc);
      done << doneMarker(inputs, request.folder, k);
      done.close();
      if (done.fail()) {
        o.message = "its completion marker cannot be written";
        return;
      }
      o.kind = ChainOutcome::Finished;
      log << "chain " << k << ": finished\n" << std::flush;
      return;
    }
    o.message = end.status == kEngineStopped
                    ? "stopped on request with its state saved; run the command again to resume "
                      "it"
                    : failureMessage(request.folder, k, end);
    log << "chain " << k << ": failed, " << o.message << "\n" << std::flush;
  };

  const std::unique_ptr<StopSignals> signals =
      !request.checkpointEvery.empty() ? std::make_unique<StopSignals>() : nullptr;
  bool stopPassedOn = false;  // once only: a second signal would end an engine at once
  auto passStopOn = [&] {
    for (const auto& [pid, k] : running) kill(pid, SIGTERM);
  };
  std::size_t next = 0;
  const std::size_t jobs = static_cast<std::size_t>(request.jobs < 1 ? 1 : request.jobs);
  while (next < toRun.size() || !running.empty()) {
    if (stopRequested != 0) {
      for (; next < toRun.size(); ++next) {
        outcomeOf(toRun[next]).message = "not started: stopped on request";
        log << "chain " << toRun[next] << ": not started, stopped on request\n" << std::flush;
      }
    }
    while (next < toRun.size() && running.size() < jobs) {
      const int k = toRun[next++];
      const fs::path dir = chainFolder(request.folder, k);
      cli::ProcessSpec spec;
      spec.argv = {request.tamsell, "-y", dir.string()};
      if (!request.checkpointEvery.empty()) {
        spec.argv.push_back("--checkpoint-every");
        spec.argv.push_back(request.checkpointEvery);
        if (resumes[k] != 0) spec.argv.push_back("--resume");
      }
      spec.stdoutFile = (dir / kConsoleFile).string();
      spec.stderrFile = spec.stdoutFile;
      // The engine must not outlive this process: a rerun would otherwise
      // write the same folder at the same time.
      spec.tiedToParent = true;
      spec.keepFd = locks[k].fd;
      const cli::Started started = cli::startProcess(spec);
      if (started.pid <= 0) {
        unlockChainFolder(locks[k]);
        outcomeOf(k).message = started.error;
        log << "chain " << k << ": failed, " << started.error << "\n" << std::flush;
        continue;
      }
      running[started.pid] = k;
      log << "chain " << k << (resumes[k] != 0 ? ": resumed\n" : ": started\n") << std::flush;
    }
    if (running.empty()) continue;
    ChildEnd end;
    const pid_t pid = waitAnyChild(end, stopPassedOn, passStopOn);
    if (pid < 0) {
      // Nothing left to wait for although children were started: report
      // them failed rather than wait forever.
      for (const auto& [p, k] : running) {
        outcomeOf(k).message = "its engine process was lost";
        unlockChainFolder(locks[k]);
      }
      running.clear();
      continue;
    }
    const auto it = running.find(pid);
    if (it == running.end()) continue;  // not one of ours
    const int k = it->second;
    running.erase(it);
    finish(k, end);
  }
  for (auto& [k, lock] : locks) unlockChainFolder(lock);
  return outcomes;
}

std::string chainsSummary(const std::vector<ChainOutcome>& outcomes) {
  int finished = 0, skipped = 0;
  std::string failed;
  int nFailed = 0;
  for (const ChainOutcome& o : outcomes) {
    if (o.kind == ChainOutcome::Finished) ++finished;
    if (o.kind == ChainOutcome::Skipped) ++skipped;
    if (o.kind == ChainOutcome::Failed) {
      failed += (nFailed++ == 0 ? "chain " : ", chain ") + std::to_string(o.k);
    }
  }
  std::string text = std::to_string(outcomes.size()) +
                     (outcomes.size() == 1 ? " chain: " : " chains: ") + std::to_string(finished) +
                     " finished, " + std::to_string(skipped) + " skipped, " +
                     std::to_string(nFailed) + " failed";
  if (nFailed > 0) text += " (" + failed + ")";
  return text;
}

}  // namespace chains
