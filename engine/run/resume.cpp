/*
 * Supports resuming a run from a checkpoint and publishing its results. runInputDigest hashes the
 * settings and inputs so that a checkpoint can be matched to them. checkResumable rejects a
 * checkpoint whose position, table shapes, aids, covariates or result file lengths do not fit the
 * run. saveCheckpoint records the chain together with the lengths of the result files at that
 * sweep. publishResults moves files from the partial folder into place and then removes the
 * checkpoint.
 */
#include "engine/run/resume.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/driver/bytecodec.h"
#include "formats/resultnames.h"
#include "formats/tokens.h"

namespace engine {

namespace fs = std::filesystem;

std::uint64_t runInputDigest(const std::string& settingsText, const AnalysisSettings& set,
                             const fs::path& dir) {
  // Each part is folded into the running hash h in a fixed order, so reordering or adding a part
  // changes every digest.
  std::uint64_t h = fnv1a(kFnvOffset, settingsText.data(), settingsText.size());
  const int lengths[3] = {set.burnIn, set.thin, set.nIter};
  h = fnv1a(h, lengths, sizeof lengths);
  std::vector<const std::string*> files{&set.pedigreeFile, &set.genomeFile, &set.f1MarkerFile,
                                        &set.progenyMarkerFile, &set.traitFile};
  // The covariate file takes part only when one is named.
  if (!set.ext.covariateFile.empty()) files.push_back(&set.ext.covariateFile);
  for (const std::string* name : files) {
    std::string text;
    const bool found = formats::readFileText(formats::resolveIn(dir, *name), text);
    // The name is hashed with its terminating null, then whether the file was found. This keeps a
    // missing file apart from an empty one and stops adjacent names and contents from running
    // together.
    h = fnv1a(h, name->c_str(), name->size() + 1);
    h = fnv1a(h, &found, 1);
    h = fnv1a(h, text.data(), text.size());
  }
  return h;
}

std::vector<std::string> resultFilesSoFar(const AnalysisSettings& set,
                                          const std::vector<AnalysisType>& types, int meta,
                                          int typeIndex) {
  std::vector<std::string> names{formats::kAcceptRateFile};
  for (int c = 0; c < set.nChr; ++c) {
    names.push_back(formats::intensityFileName(c + 1));
    if (set.randomModel()) names.push_back(formats::varianceFileName(c + 1));
  }
  for (int m = 0; m <= meta; ++m) {
    if (set.saveMCerr == 'y') names.push_back(formats::mcErrFileName(m));
    // Earlier meta-runs list the chain files of all their analyses; the current one lists them
    // only up to typeIndex. For example, two types with meta 1 and typeIndex 0 give analyses 0 and
    // 1 of meta-run 0, then analysis 0 of meta-run 1.
    const int last = m < meta ? static_cast<int>(types.size()) - 1 : typeIndex;
    for (int i = 0; i <= last; ++i) names.push_back(formats::chainFileName(m, types[i]));
  }
  return names;
}

std::vector<ResultFileLength> measureResultFiles(const fs::path& dir,
                                                 const std::vector<std::string>& names) {
  std::vector<ResultFileLength> files;
  for (const std::string& name : names) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(dir / name, ec);
    // A file that cannot be measured, such as one not yet created, is left out rather than
    // recorded with length 0.
    if (!ec) files.push_back(ResultFileLength{name, size});
  }
  return files;
}

namespace {

bool hasShape(const Table<int>& t, int rows, int cols) {
  return t.nRow == rows && t.nCol == cols;
}
bool hasShape(const Table<double>& t, int rows, int cols) {
  return t.nRow == rows && t.nCol == cols;
}

// Whether the saved chain has the run's table sizes and indices within them.
bool chainFits(const SamplerState& st, const AnalysisSettings& set, int nPar) {
  // Every bound is checked before any table is indexed, so a checkpoint from other data is
  // rejected instead of being read out of range.
  if (st.nQTL < 0 || st.nQTL > maxQTL) return false;
  if (static_cast<int>(st.nQtlPerChr.size()) != set.nChr) return false;
  if (!hasShape(st.alCnf, maxQTL, nPar) || !hasShape(st.alVal, maxQTL, nPar) ||
      !hasShape(st.parVal, maxQTL, nPar) || static_cast<int>(st.alleles.size()) != maxQTL)
    return false;
  for (const AlleleTable& a : st.alleles) {
    const std::size_t n = static_cast<std::size_t>(nPar) + 1;
    if (a.alInUse.size() != n || a.alFree.size() != n || a.nParOfAl.size() != n ||
        !hasShape(a.parOfAl, nPar + 1, nPar + 1) || static_cast<int>(a.avpSum.size()) != nPar)
      return false;
  }
  for (int q = 0; q < st.nQTL; ++q) {
    if (st.qtlChr[q] < 0 || st.qtlChr[q] >= set.nChr) return false;
    for (int p = 0; p < nPar; ++p)
      if (st.alCnf[q][p] < 0 || st.alCnf[q][p] > nPar) return false;
  }
  return true;
}

}  // namespace

std::string checkResumable(const RunCheckpoint& cp, const AnalysisSettings& set,
                           const Pedigree& ped, const std::vector<AnalysisType>& types,
                           const fs::path& dir) {
  const int nTypes = static_cast<int>(types.size());
  // sweep may equal burnIn + nIter, a checkpoint taken after the last sweep; the sum is formed in
  // long long.
  if (cp.meta < 0 || cp.meta >= set.nMeta || cp.typeIndex < 0 || cp.typeIndex >= nTypes ||
      types[cp.typeIndex] != cp.aType || cp.sweep < 0 ||
      static_cast<long long>(cp.sweep) > static_cast<long long>(set.burnIn) + set.nIter)
    return "it belongs to another run (its analysis is not one of this run's)";
  if (static_cast<int>(cp.fams.size()) != ped.nFam || !chainFits(cp.st, set, ped.nPar) ||
      !hasShape(cp.post.binCount, set.nChr, cp.post.nBin) ||
      !hasShape(cp.post.binVarSum, set.nChr, cp.post.nBin) ||
      !hasShape(cp.post.blockAvp, maxQTL, ped.nPar))
    return "its chain does not fit the run's data";
  if (cp.aidsOn != set.ext.betterMixing) return "its mixing aids do not match the run's settings";
  // With the aids on, every radius must be positive and finite.
  for (int k = 0; k < kRadCount; ++k)
    if (cp.aidsOn && !(cp.aids.rad[k] > 0.0 && std::isfinite(cp.aids.rad[k])))
      return "its mixing aids do not match the run's settings";
  if (cp.beta.empty() != set.ext.covariateFile.empty())
    return "its covariate effects do not match the run's settings";
  for (const ResultFileLength& f : cp.files) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(dir / f.name, ec);
    if (ec) return "the result file " + f.name + " it continues is missing";
    // A longer file can be cut back to its recorded length; a shorter one cannot be restored.
    if (size < f.length)
      return "the result file " + f.name + " is shorter than when the checkpoint was written";
  }
  return {};
}

std::string startPartialFolder(const fs::path& dir) {
  const fs::path partial = dir / kPartialFolder;
  std::error_code ec;
  // A leftover partial folder is removed first, so files from an earlier attempt are never
  // published.
  fs::remove_all(partial, ec);
  if (!ec) fs::create_directory(partial, ec);
  if (ec) return "cannot prepare the folder " + partial.string() + ": " + ec.message();
  return {};
}

std::string publishResults(const fs::path& dir) {
  const fs::path partial = dir / kPartialFolder;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(partial, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  if (ec) return "cannot list " + partial.string() + ": " + ec.message();
  // Each file is linked under a temporary name and renamed over the old one:
  // the partial folder keeps its copy until every file is in place.
  for (const fs::path& f : files) {
    const fs::path temp = dir / (f.filename().string() + ".partial");
    ::unlink(temp.c_str());
    // link fails when temp already exists, hence the unlink before it. rename then replaces the
    // target in one step, so the folder holds either the old file or the new one.
    if (::link(f.c_str(), temp.c_str()) != 0 ||
        ::rename(temp.c_str(), (dir / f.filename()).c_str()) != 0)
      return "cannot move " + f.filename().string() + " into place: " + std::strerror(errno);
  }
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  fs::remove(dir / kCheckpointFile, ec);
  fs::remove(dir / (std::string(kCheckpointFile) + ".tmp"), ec);  // left by a kill mid-write
  fs::remove_all(partial, ec);
  return {};
}

std::string cutResultFiles(const fs::path& dir, const std::vector<ResultFileLength>& files) {
  for (const ResultFileLength& f : files) {
    std::error_code ec;
    fs::resize_file(dir / f.name, f.length, ec);
    if (ec) return "cannot cut back " + f.name + ": " + ec.message();
  }
  return {};
}

}  // namespace engine

namespace engine {

std::string saveCheckpoint(void* context, const SweepPoint& point) {
  const CheckpointSaver& s = *static_cast<const CheckpointSaver*>(context);
  RunCheckpoint cp;
  cp.inputDigest = s.inputDigest;
  cp.meta = s.meta;
  cp.typeIndex = s.typeIndex;
  cp.aType = (*s.types)[s.typeIndex];
  cp.sweep = point.sweep;
  cp.rng = *point.rng;
  // The messages pointer is cleared so that the saved copy holds no pointer into this process.
  cp.rng.messages = nullptr;
  cp.st = *point.st;
  cp.post = *point.post;
  cp.fams.reserve(s.fams->size());
  for (const FamilyData& f : *s.fams) cp.fams.push_back(familyChainState(f));
  if (point.cov != nullptr) cp.beta = point.cov->beta;
  cp.aidsOn = point.aids != nullptr;
  if (cp.aidsOn) cp.aids = *point.aids;
  // File lengths are measured at the same sweep as the chain, so a resume can cut the files back
  // to match it.
  cp.files = measureResultFiles(s.outDir, resultFilesSoFar(*s.set, *s.types, s.meta, s.typeIndex));
  return writeCheckpointFile(s.dir, encodeCheckpoint(cp), s.beforeRename, s.hookContext);
}

}  // namespace engine
