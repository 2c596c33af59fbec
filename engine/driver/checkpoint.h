// The saved state of an engine run at a sweep boundary: everything the run
// needs to go on exactly as if it had never stopped. Its file,
// "tamsell.checkpoint", holds a magic word, a format version, the encoded
// state and a checksum of all bytes before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/model.h"
#include "engine/driver/posterior.h"
#include "engine/moves/mixing.h"
#include "formats/resultnames.h"
#include "numerics/random.h"

namespace engine {

inline constexpr const char* kCheckpointFile = formats::kCheckpointFile;
inline constexpr std::uint32_t kCheckpointVersion = 3;

// A result file and the number of bytes the run had written to it.
struct ResultFileLength {
  std::string name;          // file name within the run folder
  std::uint64_t length = 0;  // bytes written when the checkpoint was taken
};

// One family's part of the chain state (the rest of FamilyData is read
// again from the data files).
struct FamilyChainState {
  double famMean = 0.0;  // family mean
  double famVar = 0.0;   // residual variance
  double logL = 0.0;     // cached log likelihood
  Table<int> qtlGeno;    // [maxQTL][nInd] QTL genotypes
  Table<char> geno;      // [nMark][nInd] marker genotypes, missing ones as imputed or sampled
};

struct RunCheckpoint {
  std::uint64_t inputDigest = 0;         // digest of the inputs the run read (runInputDigest)
  int meta = 0;                          // meta-run, 0-based
  int typeIndex = 0;                     // position of the analysis among the enabled ones
  AnalysisType aType = formats::kNoQtl;  // its analysis type
  int sweep = 0;                         // sweeps of this analysis done, bookkeeping included
  numerics::Rng rng;                     // both generators, the normal cache and the gamma memo
                                         // (messages is not saved)
  SamplerState st;                       // the chain
  Posterior post;                        // bins, likelihood sums, Monte-Carlo error blocks
  std::vector<FamilyChainState> fams;    // [nFam]
  std::vector<double> beta;              // [nCov] covariate effects; empty without covariates
  bool aidsOn = false;                   // whether the analysis runs the mixing aids
  MixingAids aids;                       // their tuned radii and running batch, when on
  std::vector<ResultFileLength> files;   // every result file written so far
};

// The file's bytes for cp.
std::string encodeCheckpoint(const RunCheckpoint& cp);

// Decodes a file's bytes into cp. Empty on success; otherwise the reason in
// a few words ("its checksum does not match", ...).
std::string decodeCheckpoint(const std::string& bytes, RunCheckpoint& cp);

// Writes bytes to dir/tamsell.checkpoint so that a crash at any moment leaves
// either the old file or the new one: a temporary file is written and flushed
// to disk, then renamed over it, and the folder is flushed. beforeRename,
// when given, is called once the temporary file is complete (a test stops
// the process there). Empty on success, else what failed.
std::string writeCheckpointFile(const std::filesystem::path& dir, const std::string& bytes,
                                void (*beforeRename)(void*) = nullptr, void* context = nullptr);

// Family chain state out of and back into the family records.
FamilyChainState familyChainState(const FamilyData& fam);
// False (nothing changed) when the saved tables do not fit the family as read.
bool restoreFamily(const FamilyChainState& saved, FamilyData& fam);

}  // namespace engine
