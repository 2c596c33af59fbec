/*
 * Turns a Slurm request into a job array whose tasks each run one chain. checkSlurmValues must
 * accept the user-given values first, because sbatchScript writes them into #SBATCH lines
 * unquoted. The script takes its --array from arraySpec and its --signal lead from
 * signalLeadSeconds, quotes paths with shellQuote, and repeats sbatchCommand as a comment.
 */
#include "chains/slurm.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "chains/chain_folder.h"

namespace chains {

namespace {

// regex_match must match the whole value, not a part of it; the pattern is compiled again on each
// call.
bool matches(const std::string& value, const char* pattern) {
  return std::regex_match(value, std::regex(pattern));
}

std::string chainsDir(const SlurmRequest& r) {
  return (std::filesystem::path(r.folder) / kChainsFolder).string();
}

}  // namespace

std::string checkSlurmValues(const SlurmRequest& r) {
  // The classes exclude whitespace, newlines, quotes and '$', so a partition cannot start another
  // #SBATCH line or a shell command.
  if (!r.partition.empty() && !matches(r.partition, "[A-Za-z0-9_.-]+(,[A-Za-z0-9_.-]+)*"))
    return "--partition: a partition name (letters, digits, '_', '.', '-'; several separated "
           "by commas), found \"" +
           r.partition + "\"";
  // minutes, minutes:seconds, hours:minutes:seconds, days-hours,
  // days-hours:minutes, days-hours:minutes:seconds
  if (!r.time.empty() && !matches(r.time, "[0-9]+(:[0-9]+){0,2}|[0-9]+-[0-9]+(:[0-9]+){0,2}"))
    return "--time: a Slurm time limit such as 90, 1:30:00 or 2-00:00:00, found \"" + r.time + "\"";
  // Digits with at most one unit letter, so "4GB" and "-1" are refused.
  if (!r.mem.empty() && !matches(r.mem, "[0-9]+[KMGT]?"))
    return "--mem: a memory size such as 500M or 4G, found \"" + r.mem + "\"";
  return {};
}

int signalLeadSeconds(const std::string& time) {
  if (time.empty()) return kSlurmSignalSeconds;
  // days-hours[:minutes[:seconds]] or minutes[:seconds] or hours:minutes:seconds
  long long days = 0;
  std::string rest = time;
  const std::size_t dash = time.find('-');
  if (dash != std::string::npos) {
    // Each field is cut to nine digits so stoll cannot overflow: "99999999999999-0" reads as
    // 999999999 days, still far longer than any lead.
    days = std::stoll(time.substr(0, std::min<std::size_t>(dash, 9)));
    rest = time.substr(dash + 1);
  }
  std::vector<long long> parts;
  // The loop runs while from <= size, so a last field without a following ':' is read; after it,
  // from is size + 1.
  for (std::size_t from = 0; from <= rest.size();) {
    std::size_t to = rest.find(':', from);
    if (to == std::string::npos) to = rest.size();
    // More than nine digits is longer than any lead anyway.
    parts.push_back(std::stoll(rest.substr(from, std::min<std::size_t>(to - from, 9))));
    from = to + 1;
  }
  long long seconds = 0;
  // After a dash the fields are hours, minutes and seconds in that order: "3-12" gives 3 * 86400 +
  // 12 * 3600 seconds.
  if (dash != std::string::npos) {
    const long long unit[3] = {3600, 60, 1};  // hours, minutes, seconds
    for (std::size_t i = 0; i < parts.size(); ++i) seconds += parts[i] * unit[i];
    seconds += days * 86400;
  } else if (parts.size() == 3) {
    seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
  } else {
    // Without a dash, one or two fields are minutes[:seconds]: "1:20" gives 80 s, and so a lead of
    // 40.
    seconds = parts[0] * 60 + (parts.size() == 2 ? parts[1] : 0);
  }
  if (seconds == 0) return kSlurmSignalSeconds;  // a limit of 0 is no limit
  // Half the limit, capped at the full lead: 60 s gives 30, and 240 s or more gives 120.
  return static_cast<int>(std::min<long long>(kSlurmSignalSeconds, seconds / 2));
}

std::string shellQuote(const std::string& word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs of consecutive tasks become ranges, which needs the tasks in increasing order: {2, 4, 5, 6,
// 9} gives "2,4-6,9".
std::string arraySpec(const SlurmRequest& r) {
  std::vector<int> tasks = r.tasks;
  if (tasks.empty())
    for (int k = 1; k <= r.nChains; ++k) tasks.push_back(k);
  std::string spec;
  for (std::size_t i = 0; i < tasks.size();) {
    std::size_t j = i;
    while (j + 1 < tasks.size() && tasks[j + 1] == tasks[j] + 1) ++j;
    if (!spec.empty()) spec += ",";
    spec += std::to_string(tasks[i]);
    if (j > i) spec += "-" + std::to_string(tasks[j]);
    i = j + 1;
  }
  return spec;
}

std::string sbatchScript(const SlurmRequest& r) {
  const std::string n = std::to_string(r.nChains);
  std::string s = "#!/bin/sh\n";
  s += "# " + n + " independent chains of the analysis in one folder, one array task each.\n";
  s += "# Submit from anywhere with:\n#   ";
  for (const std::string& w : sbatchCommand(r)) {
    std::string line = shellQuote(w);
    for (char& c : line)
      if (c == '\n') c = ' ';  // keeps the comment one line; the command below is exact
    s += line + " ";
  }
  // Replaces the space after the last word with the newline that ends the comment.
  s.back() = '\n';
  s += "#SBATCH --job-name=ormandel-chains\n";
  s += "#SBATCH --array=" + arraySpec(r) + "\n";
  // The signal goes to the batch shell, which is ormandel itself (exec below).
  s += "#SBATCH --signal=B:TERM@" + std::to_string(signalLeadSeconds(r.time)) + "\n";
  s += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  s += "#SBATCH --output=slurm-%A_%a.out\n";
  if (!r.partition.empty()) s += "#SBATCH --partition=" + r.partition + "\n";
  if (!r.time.empty()) s += "#SBATCH --time=" + r.time + "\n";
  if (!r.mem.empty()) s += "#SBATCH --mem=" + r.mem + "\n";
  // The shell expands the double-quoted task id separately in each task; --checkpoint-every is
  // written only when it differs from the default.
  s += "exec " + shellQuote(r.ormandel) + " chains " + n +
       " --only \"$SLURM_ARRAY_TASK_ID\" --jobs 1" + (r.force ? " --force" : "") +
       (r.checkpointEvery != kDefaultCheckpointEvery
            ? " --checkpoint-every " + shellQuote(r.checkpointEvery)
            : "") +
       " " + shellQuote(r.folder) + "\n";
  return s;
}

std::vector<std::string> sbatchCommand(const SlurmRequest& r) {
  const std::string dir = chainsDir(r);
  // --chdir makes FOLDER/chains the tasks' working folder, so the relative slurm-%A_%a.out files
  // land there.
  return {"sbatch", "--parsable", "--chdir=" + dir,
          (std::filesystem::path(dir) / kSlurmScript).string()};
}

}  // namespace chains
