// What a run needs to save itself at a checkpoint and to pick up from one:
// the digest of its inputs, the result files written so far and their
// lengths, and the checks that a checkpoint fits the run about to resume.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/model.h"
#include "engine/driver/checkpoint.h"
#include "engine/driver/driver.h"
#include "formats/resultnames.h"

namespace engine {

// Digest of the parameter file's text, the run lengths in force (the console
// may have changed them) and the name and bytes of every data file it names
// (the covariate file included).
std::uint64_t runInputDigest(const std::string& settingsText, const AnalysisSettings& set,
                             const std::filesystem::path& dir);

// Names of the result files a run has begun by the time it is in the
// analysis at typeIndex of `types` in meta-run meta, in the order the run
// creates them.
std::vector<std::string> resultFilesSoFar(const AnalysisSettings& set,
                                          const std::vector<AnalysisType>& types, int meta,
                                          int typeIndex);

// The current lengths of those of `names` that exist in dir.
std::vector<ResultFileLength> measureResultFiles(const std::filesystem::path& dir,
                                                 const std::vector<std::string>& names);

// Empty when cp can resume this run: an analysis the run has, at a sweep
// within it, with tables of the run's sizes, mixing aids and covariate
// effects exactly when the settings ask for them, and every recorded result
// file present and at least as long as recorded. Otherwise the reason.
std::string checkResumable(const RunCheckpoint& cp, const AnalysisSettings& set,
                           const Pedigree& ped, const std::vector<AnalysisType>& types,
                           const std::filesystem::path& dir);

// The folder, inside the run folder, in which a run with checkpoints writes
// its result files until it has finished.
using formats::kPartialFolder;

// Empties (or creates) dir/tamsell.partial for a run starting from the
// beginning. Empty on success, else what failed.
std::string startPartialFolder(const std::filesystem::path& dir);

// Moves the finished results from dir/tamsell.partial into dir, each file
// replacing its namesake in one step, then removes the checkpoint and the
// partial folder. A kill at any point leaves every file whole and the
// checkpoint usable until the last file is in place, so a resumed run
// publishes again. Empty on success, else what failed.
std::string publishResults(const std::filesystem::path& dir);

// Cuts every recorded result file back to its recorded length. Empty on
// success, else which file could not be cut.
std::string cutResultFiles(const std::filesystem::path& dir,
                           const std::vector<ResultFileLength>& files);

}  // namespace engine

namespace engine {

// The context of an analysis's CheckpointHook: where the run stands and what
// it saves besides the analysis's own state.
struct CheckpointSaver {
  std::filesystem::path dir;                         // the run folder (holds the checkpoint)
  std::filesystem::path outDir;                      // where the result files grow
  const AnalysisSettings* set = nullptr;             // the run's settings
  const std::vector<AnalysisType>* types = nullptr;  // the enabled analyses
  const std::vector<FamilyData>* fams = nullptr;     // the families' chain state
  std::uint64_t inputDigest = 0;                     // runInputDigest of the run
  int meta = 0;                                      // current meta-run
  int typeIndex = 0;                                 // current analysis within it
  void (*beforeRename)(void*) = nullptr;             // test hook, see writeCheckpointFile
  void* hookContext = nullptr;                       // its context
};

// CheckpointHook::save over a CheckpointSaver: writes tamsell.checkpoint.
std::string saveCheckpoint(void* saver, const SweepPoint& point);

}  // namespace engine
