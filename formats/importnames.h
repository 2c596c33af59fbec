// The names file that the importers write beside the engine's files
// (import_names.txt): what the engine's numbers stand for. The engine's
// files number founders and chromosomes from 1 and hold the trait on the
// engine's scale; this file keeps the founders' and chromosomes' own names,
// the trait's name, and the linear change that turned the trait's values
// into the engine's:  engine value = value x Trait_scale + Trait_shift.
//
// One entry per line, a label and its values separated by blanks:
//   Trait        NAME
//   Trait_scale  REAL      (> 0; 1 when the trait kept its units)
//   Trait_shift  REAL      (0 when the trait was not shifted)
//   Founder      N NAME    (N = 0 .. nPar-1, each once, in order)
//   Chromosome   N NAME    (N = 1 .. nChr, each once, in order)
// Names are single tokens (blanks and control bytes are written as '_').
// The engine never reads this file.
#pragma once

#include <string>
#include <vector>

#include "formats/status.h"

namespace formats {

inline constexpr const char kImportNamesFile[] = "import_names.txt";
inline constexpr const char kNamesTrait[] = "Trait";
inline constexpr const char kNamesScale[] = "Trait_scale";
inline constexpr const char kNamesShift[] = "Trait_shift";
inline constexpr const char kNamesFounder[] = "Founder";
inline constexpr const char kNamesChromosome[] = "Chromosome";

struct ImportNames {
  std::string trait;                     // the trait's name in the imported files
  double scale = 1.0;                    // engine value = value * scale + shift; > 0
  double shift = 0.0;                    // added after scaling, in the engine's units
  std::vector<std::string> founders;     // [nPar] founder 0, 1, ... as the source names them
  std::vector<std::string> chromosomes;  // [nChr] chromosome 1, 2, ... as the source names them

  // A value on the engine's scale back in the trait's units (family means, trait values).
  double traitValue(double engineValue) const { return (engineValue - shift) / scale; }
  // An effect or a standard deviation back in the trait's units (a shift does not change it).
  double traitEffect(double engineEffect) const { return engineEffect / scale; }
};

// A name as one token: blanks and control bytes become '_'; an empty name "_".
std::string nameToken(const std::string& name);

std::string importNamesText(const ImportNames& names);

// Reads the file's text; the entries may come in any order, founders and
// chromosomes numbered as above. Returns a failure naming the file and the
// line of a malformed, repeated or missing entry.
Status readImportNames(const std::string& fileName, const std::string& text, ImportNames& names);

// The names of a run folder as the report and the front end show them.
struct FolderNames {
  ImportNames names;    // the folder's names file; the identity (scale 1, shift 0, no
                        // names) when the folder has none or it cannot be read
  bool found = false;   // the folder holds a readable names file
  std::string problem;  // one line when the file exists but cannot be read or is
                        // malformed (the identity is used then); empty otherwise
};

// Reads FOLDER/import_names.txt (a std::filesystem::path converts to the
// folder's string). A folder without the file is not an error:
// its values are on the engine's scale and its labels are the engine's.
FolderNames folderNames(const std::string& folder);

// The trait's name for labels: the names file's trait, or "trait" without one.
std::string traitLabel(const ImportNames& names);
std::string traitLabel(const std::string& folder);

// A founder's name for labels (founder from 0, as in the pedigree file): the
// names file's name, or the founder's number ("0", "1", ...) without one.
std::string founderLabel(const ImportNames& names, int founder);

// A chromosome's name for labels (chromosome from 1): the names file's name,
// or the number itself without one.
std::string chromosomeLabel(const ImportNames& names, int chromosome);

}  // namespace formats
