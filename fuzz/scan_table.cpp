// The report's reader of a genome scan (scan.tsv, and the thresholds of
// summary.json): the input up to its first NUL byte is scan.tsv, the rest,
// when there is a NUL, is summary.json. The genome is the fixture's. An
// accepted curve has one position list per chromosome, finite positions
// and LOD values paired one to one, and its plot uses only finite
// coordinates.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fixture.h"
#include "report/scan_overlay.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The scan folder, made once per process.
const fs::path& scanFolder() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "ormandel-fuzz-scan-XXXXXX").string();
    fuzzfix::require(mkdtemp(templ.data()) != nullptr, "temporary folder");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scanFolder(), ec);
    });
    return fs::path(templ);
  }();
  return dir;
}

bool noNonFiniteCoordinate(const std::string& svg) {
  for (const char* bad :
       {"=\"inf", "=\"-inf", "=\"nan", "=\"-nan", ",inf", ",-inf", ",nan", ",-nan", " inf", " nan"})
    if (svg.find(bad) != std::string::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = scanFolder();
  const std::string text = fuzzfix::textOf(data, size);
  const std::size_t nul = text.find('\0');
  put(dir / "scan.tsv", text.substr(0, nul));
  if (nul == std::string::npos)
    fs::remove(dir / "summary.json");
  else
    put(dir / "summary.json", text.substr(nul + 1));

  static const fuzzfix::Study study = fuzzfix::loadStudy();
  const int nChr = study.genome.nChr;
  report::LodCurve curve;
  if (!report::readLodCurve(dir, nChr, curve).empty()) return 0;
  fuzzfix::require(
      static_cast<int>(curve.cM.size()) == nChr && static_cast<int>(curve.lod.size()) == nChr,
      "one position list per chromosome");
  for (int c = 0; c < nChr; ++c) {
    fuzzfix::require(curve.cM[c].size() == curve.lod[c].size(), "positions and LOD paired");
    fuzzfix::require(fuzzfix::allFinite(curve.cM[c]) && fuzzfix::allFinite(curve.lod[c]),
                     "positions and LOD finite");
  }
  fuzzfix::require(noNonFiniteCoordinate(report::lodPlotSvg(curve, study.genome.chrLen)),
                   "plot coordinates finite");
  return 0;
}
