// Runs every fuzz target over the files of its corpus folder, as libFuzzer
// would run them once: a seed or a kept reproducer that crashes, trips a
// sanitizer or breaks a reader's invariant fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);

extern "C" {
// Entry points of the targets, declared with C linkage so that these names are not mangled. Each
// returns 0 for every input and aborts the process on a broken invariant.
int fuzzOne_analysis_settings(const std::uint8_t*, std::size_t);
int fuzzOne_simulation_settings(const std::uint8_t*, std::size_t);
int fuzzOne_pedigree(const std::uint8_t*, std::size_t);
int fuzzOne_genome(const std::uint8_t*, std::size_t);
int fuzzOne_f1_markers(const std::uint8_t*, std::size_t);
int fuzzOne_progeny_markers(const std::uint8_t*, std::size_t);
int fuzzOne_traits(const std::uint8_t*, std::size_t);
int fuzzOne_allele_files(const std::uint8_t*, std::size_t);
int fuzzOne_chain_file(const std::uint8_t*, std::size_t);
int fuzzOne_bin_file(const std::uint8_t*, std::size_t);
int fuzzOne_accept_rate(const std::uint8_t*, std::size_t);
int fuzzOne_mcerr_file(const std::uint8_t*, std::size_t);
int fuzzOne_report_files(const std::uint8_t*, std::size_t);
int fuzzOne_rqtl_csv(const std::uint8_t*, std::size_t);
int fuzzOne_import_names(const std::uint8_t*, std::size_t);
int fuzzOne_scan_table(const std::uint8_t*, std::size_t);
int fuzzOne_qtl2_control(const std::uint8_t*, std::size_t);
}

namespace {

struct Target {
  const char* name;  // the corpus folder
  // Called with the whole file's bytes.
  FuzzEntry entry;   // the target's entry
};

// One row per target. The name is both the corpus folder under FUZZ_CORPUS_DIR and the suffix of
// the test name.
const Target kTargets[] = {
    {"analysis_settings", fuzzOne_analysis_settings},
    {"simulation_settings", fuzzOne_simulation_settings},
    {"pedigree", fuzzOne_pedigree},
    {"genome", fuzzOne_genome},
    {"f1_markers", fuzzOne_f1_markers},
    {"progeny_markers", fuzzOne_progeny_markers},
    {"traits", fuzzOne_traits},
    {"allele_files", fuzzOne_allele_files},
    {"chain_file", fuzzOne_chain_file},
    {"bin_file", fuzzOne_bin_file},
    {"accept_rate", fuzzOne_accept_rate},
    {"mcerr_file", fuzzOne_mcerr_file},
    {"report_files", fuzzOne_report_files},
    {"rqtl_csv", fuzzOne_rqtl_csv},
    {"import_names", fuzzOne_import_names},
    {"scan_table", fuzzOne_scan_table},
    {"qtl2_control", fuzzOne_qtl2_control},
};

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const Target& t, std::ostream* os) {
  *os << t.name;
}

// Parameterised over kTargets, so each target runs as its own test.
class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EveryCorpusFileRunsCleanly) {
  const std::filesystem::path dir = std::filesystem::path(FUZZ_CORPUS_DIR) / GetParam().name;
  int files = 0;
  // directory_iterator throws when the folder cannot be opened, so a missing corpus folder fails
  // the test.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    // Subfolders and other entries that are not regular files are skipped.
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    // The file is read whole in binary mode, so NUL bytes and line endings reach the target
    // unchanged.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failure names the corpus file that caused it.
    SCOPED_TRACE(e.path().string());
    // An abort from require ends the whole test binary rather than failing this one expectation.
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              0);
    ++files;
  }
  // A folder with no regular file fails, so a target cannot pass without running any input.
  EXPECT_GT(files, 0) << "no seed in " << dir;
}

// Test names use the folder names, which hold only letters and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
