// The folder of one chain: FOLDER/chains/chain_K holds a copy of the
// analysis's parameter file with the chain's seed, copies of the data files
// it names, the engine's result files, the console transcript and, once the
// engine has finished, a completion marker. The folder is complete in
// itself: "Tamsell -y" run in it writes the same files again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/analysis_settings.h"
#include "formats/status.h"

namespace chains {

inline constexpr const char* kChainsFolder = "chains";
inline constexpr const char* kConsoleFile =
    "console.txt";                                      // the engine's standard output and error
inline constexpr const char* kDoneFile = "chain.done";  // completion marker

// The analysis that every chain runs.
struct ChainInputs {
  std::string settingsText;            // multAl_in.txt as the folder holds it
  formats::AnalysisSettings set;       // the settings read from it
  std::vector<std::string> dataFiles;  // names of the data files, relative to the folder
};

// The 64-bit FNV-1a hash of bytes, continued from h: the digest that the
// completion markers of chains and study replicates record of their inputs.
std::uint64_t fnv1a(std::uint64_t h, const std::string& bytes);

// Writes text to file (created or truncated); false when it cannot be written.
bool writeText(const std::filesystem::path& file, const std::string& text);

// Reads FOLDER/multAl_in.txt with the engine's reader, refuses settings that a
// run without a console could not use (run lengths the console would ask to
// re-enter), and checks that every data file it names is a regular file
// inside the folder (a relative name that does not climb out of it).
formats::Status readChainInputs(const std::filesystem::path& folder, ChainInputs& inputs);

// The parameter file text with the value of its seed entry replaced by seed;
// every other byte stays. False with a message when the text has no seed.
bool replaceSeed(const std::string& settingsText, int seed, std::string& result,
                 std::string& error);

// The parameter file text with its Secondary_seed entry set to seed: the
// value of an entry already there replaced, or a line "Secondary_seed N"
// added after the last line. Every other byte stays. False with a message
// when the text does not read up to its seed.
bool withSecondarySeed(const std::string& settingsText, int seed, std::string& result,
                       std::string& error);

// FOLDER/chains/chain_K.
std::filesystem::path chainFolder(const std::filesystem::path& folder, int k);

// Text of chain k's completion marker: its seed and a fingerprint of the
// inputs it runs on, so that a finished chain whose inputs have since changed
// is not taken for finished.
std::string doneMarker(const ChainInputs& inputs, const std::filesystem::path& folder, int k);

// True when the chain folder holds a marker equal to `marker`.
bool chainFinished(const std::filesystem::path& chainDir, const std::string& marker);

// Empties (or creates) chain k's folder and writes its parameter file and the
// copies of the data files.
formats::Status prepareChain(const std::filesystem::path& folder, const ChainInputs& inputs, int k);

}  // namespace chains
