// The report's readers and plots on a damaged result file: the first byte
// picks the file (the chain file, chromosome 1's intensity file or
// "acceptRate.txt"), the rest is its content; the other result files are
// absent. The fixed run folder is the fixture's study. A report that is made
// uses only finite numbers in its plots, and every writer ends (a hang is a
// finding of the fuzzer's timeout).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fixture.h"
#include "report/report.h"
#include "report/writers.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The run folder, made once per process.
const fs::path& runFolder() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "ormandel-fuzz-report-XXXXXX").string();
    fuzzfix::require(mkdtemp(templ.data()) != nullptr, "temporary folder");
    const fs::path d = templ;
    put(d / "multAl_in.txt", fuzzfix::kSettings);
    put(d / "pedigree.txt", fuzzfix::kPedigree);
    put(d / "genome.txt", fuzzfix::kGenome);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(runFolder(), ec);
    });
    return d;
  }();
  return dir;
}

bool noNonFiniteCoordinate(const std::string& html) {
  for (const char* bad :
       {"=\"inf", "=\"-inf", "=\"nan", "=\"-nan", ",inf", ",-inf", ",nan", ",-nan"})
    if (html.find(bad) != std::string::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const fs::path& dir = runFolder();
  const char* const files[] = {"mix_00M1.txt", "qtI100_01.txt", "acceptRate.txt"};
  for (const char* f : files) fs::remove(dir / f);
  put(dir / files[data[0] % 3], fuzzfix::textOf(data + 1, size - 1));

  report::Report r;
  if (!report::buildReport({dir}, report::ReportOptions{}, r).empty()) return 0;
  for (const report::Chromosome& c : r.chromosomes)
    fuzzfix::require(fuzzfix::allFinite(c.intensity), "intensities finite");
  for (const report::AcceptRow& a : r.acceptance)
    for (double v : a.rates) fuzzfix::require(v >= 0 && v <= 1, "acceptance rates in 0 .. 1");
  for (const report::ChainTrace& t : r.traces)
    fuzzfix::require(fuzzfix::allFinite(t.logL), "log-likelihoods finite");
  fuzzfix::require(noNonFiniteCoordinate(report::reportHtml(r)), "plot coordinates finite");
  (void)report::summaryJson(r);
  (void)report::textSummary(r);
  (void)report::qtlTable(r);
  return 0;
}
