// A small fixed data set for the fuzz targets whose reader needs the files
// read before it (the settings, the pedigree, the genome): an F2 study of two
// families (12 and 23 progeny) from three founders, two chromosomes of 60 and
// 30 cM with 4 and 3 markers, three QTL with 3, 2 and 3 alleles.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "formats/analysis_settings.h"
#include "formats/settings_fixture.h"
#include "formats/tokens.h"

namespace fuzzfix {

// Stops the target with a message when an invariant of an accepted input fails.
inline void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// True when every value is a finite number.
inline bool allFinite(const std::vector<double>& v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// The fuzz input as text.
inline std::string textOf(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The study's analysis settings: the shared test settings, edited to the
// study's genome and putative QTL, fixed QTL effects and number, and a short
// run of the multi-allelic analysis besides the one without QTL.
inline formats::AnalysisSettings studySettings() {
  formats::AnalysisSettings set = testfixture::analysisSettingsRecord();
  set.qtlModel = 'f';
  set.varQtlNum = 'n';
  set.chrLen = {60, 30};
  set.nMarkPerChr = {4, 3};
  set.nQtlPerChr = {1, 1};
  set.qDist = {30, 15};
  set.nAl = {3, 3};
  set.qtlVar = {0.2, 0.1};
  set.saveMix = 'n';
  set.aTypeOn = {1, 1, 0};
  set.nMeta = 1;
  set.burnIn = 100;
  set.nIter = 1000;
  set.radQPos = 10;
  set.seed = 1;
  return set;
}

// The study's analysis parameter file.
inline const std::string kSettings = testfixture::analysisSettingsText(studySettings());

inline constexpr const char* kPedigree = R"(Type_of_inbred_cross          F2
Number_Of_mapping_families    2
Number_Of_founder_pParents    3
Family_1_structures      12     0     1
Family_2_structures      23     2     1
)";

inline constexpr const char* kGenome = R"(   1   1   1M__1       0
   2   1   1M__2      20
   3   1   1M__3      40
   4   1   1M__4      60
   5   2   2M__1       0
   6   2   2M__2      15
   7   2   2M__3      30
)";

inline constexpr const char* kF1 = R"(  0M__1  01  21
  0M__2  01  21
  0M__3  01  21
  0M__4  01  21
  1M__1  01  21
  1M__2  01  21
  1M__3  01  21
)";

inline constexpr const char* kMarkers = R"(  0M__1 11 10 11 01 01 10 00 11 01 01 11 11
        21 21 22 11 22 22 12 22 11 11 11 21 21 11 11 11 12 11 21 12 11 22 21
  0M__2 10 10 11 01 01 10 00 11 01 11 11 11
        21 22 22 11 22 22 11 22 11 11 11 21 21 11 12 11 22 11 21 22 11 22 21
  0M__3 10 10 11 01 11 10 10 01 01 01 11 11
        21 22 22 11 12 21 11 21 21 11 22 21 11 12 11 11 12 11 21 22 11 22 22
  0M__4 11 10 11 11 11 10 10 01 01 01 11 11
        22 22 12 12 12 21 11 21 21 11 12 21 11 12 11 11 11 11 21 22 11 22 22
  1M__1 01 01 01 01 01 01 11 11 01 10 10 10
        22 12 22 12 22 22 11 22 12 11 22 21 21 11 11 22 12 11 22 11 22 12 12
  1M__2 01 01 01 01 11 01 11 11 01 10 10 10
        22 12 22 12 22 22 21 21 12 11 22 21 12 11 11 22 12 11 22 11 22 12 12
  1M__3 11 01 01 00 11 01 11 11 01 10 00 10
        22 12 22 12 22 22 21 21 12 11 22 21 12 11 12 12 12 12 22 11 22 12 12
)";

inline constexpr const char* kTraits =
    R"( 10.11 10.66 8.83 10.9 10.53 10.79 10.64 10.31 9.89 10.9 10.06 9.97
 7.86 8.57 7.47 8.55 9.36 8.78 9.53 9.89 8.42 10.48 9.96 7.3 10.41 9.92 9.61 8.53 9.18
 8.47 8.16 9.72 9.19 7.93 8.48
)";

// Founders, and the allele count of each QTL, of the simulator's allele files.
inline constexpr int kAlleleFounders = 3;
inline const std::vector<int> kAlleleCounts = {3, 2, 3};

// The engine's view of the fixed data set: settings, pedigree tables and map.
struct Study {
  formats::AnalysisSettings set;
  engine::Pedigree ped;
  engine::GenomeMap genome;
};

// Reads the fixed settings, pedigree and genome; stops on a failure (the
// fixture itself is broken then).
inline Study loadStudy() {
  Study st;
  std::ostringstream quiet;
  formats::TokenReader tok(formats::kSettingsFile, kSettings);
  require(formats::readSettingsHead(tok, st.set, quiet).ok() &&
              formats::readSettingsBody(tok, st.set).ok() && formats::readSeed(tok, st.set).ok(),
          "fixture settings");
  require(engine::parsePedigree(kPedigree, "pedigree.txt", st.ped).ok(), "fixture pedigree");
  engine::setGenomeLayout(st.set, st.genome);
  require(engine::parseGenome(kGenome, "genome.txt", st.genome).ok(), "fixture genome");
  return st;
}

// Builds every family from the files in src, as the engine does at the start
// of a meta-run; an accepted family has a finite mean and variance and its
// tables stay within the map. Returns false at the first family refused.
inline bool buildFamilies(const Study& st, engine::FamilySource& src) {
  const engine::FamilyFileNames names{"pheno.txt", "markers.txt", "f1.txt"};
  std::ostringstream out;
  for (int f = 0; f < st.ped.nFam; ++f) {
    engine::FamilyData fam;
    if (!engine::readFamily(st.set.crossType, st.genome, st.ped, f, names, "/nonexistent", src, fam,
                            out)
             .ok())
      return false;
    require(std::isfinite(fam.famMean) && std::isfinite(fam.famVar) && fam.famVar > 0.0,
            "family mean and variance finite, variance above 0");
    require(fam.nInd <= st.ped.famSize[f] && fam.nMark <= st.genome.nMarkTot,
            "family tables within the pedigree and the map");
    require(allFinite(fam.y), "trait values finite");
  }
  return true;
}

}  // namespace fuzzfix
