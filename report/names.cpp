/*
 * Finds and reads the names file that belongs to a run folder, stores it in the Report and adds
 * notes about problems or a trait conversion. The label and conversion functions then read r.names
 * as attachNames left it.
 */
#include "report/names.h"

#include "report/report.h"
#include "report/writers.h"

namespace report {

namespace fs = std::filesystem;

namespace {

// The folder whose names file describes a run folder: the folder itself, or
// the study of a chain folder STUDY/chains/chain_K that holds none.
fs::path namesFolderOf(const fs::path& folder) {
  // The error_code overloads keep filesystem errors from throwing, and an exists call that fails
  // counts as false.
  std::error_code ec;
  if (fs::exists(folder / formats::kImportNamesFile, ec)) return folder;
  // Making the path absolute and normal gives a relative or dotted path a real parent to inspect.
  // If that fails, the folder itself is returned.
  fs::path f = fs::absolute(folder, ec).lexically_normal();
  if (ec) return folder;
  // A trailing separator leaves an empty filename, so this steps up one level to the chain folder
  // itself.
  if (f.filename().empty()) f = f.parent_path();
  // For example, /data/study/chains/chain_2 has the parent name "chains", so /data/study is
  // checked for the names file.
  if (f.parent_path().filename() == "chains" &&
      fs::exists(f.parent_path().parent_path() / formats::kImportNamesFile, ec))
    return f.parent_path().parent_path();
  return folder;
}

}  // namespace

void attachNames(const fs::path& folder, Report& r) {
  const formats::FolderNames found = formats::folderNames(namesFolderOf(folder).string());
  // A problem becomes a note and namesFound stays false, so labels and numbers remain the
  // engine's.
  if (!found.problem.empty()) {
    r.notes.push_back(found.problem);
    return;
  }
  if (!found.found) return;
  r.names = found.names;
  r.namesFound = true;
  const formats::ImportNames& n = r.names;
  // Exact comparison: only an unchanged trait, with scale 1 and shift 0, adds no note.
  if (n.scale == 1.0 && n.shift == 0.0) return;
  // Scale 0.5 with shift 3 reads "value x 0.5 + 3", and shift -5 alone reads "value - 5".
  std::string note = "The trait " + formats::traitLabel(n) + " was imported as " +
                     (n.scale != 1.0 ? "value x " + fmtNum(n.scale) : std::string("value")) +
                     (n.shift > 0.0   ? " + " + fmtNum(n.shift)
                      : n.shift < 0.0 ? " - " + fmtNum(-n.shift)
                                      : std::string()) +
                     " for the engine. ";
  if (n.scale != 1.0)
    note +=
        "The page and the text summary give founder effects, contrasts and their intervals in the "
        "trait's own "
        "units (the engine's values divided by " +
        fmtNum(n.scale) + ") and allele-effect variances divided by " + fmtNum(n.scale) +
        " squared";
  else
    note += "The shift leaves founder effects, contrasts and variances unchanged";
  note +=
      "; variance explained is a share and has no unit. The tsv and json files keep the "
      "engine's scale.";
  r.notes.push_back(note);
}

std::string founderName(const Report& r, int founder) {
  return formats::founderLabel(r.names, founder);
}

std::string chromosomeName(const Report& r, int chromosome) {
  return formats::chromosomeLabel(r.names, chromosome);
}

double shownEffect(const Report& r, double engineEffect) {
  return r.names.traitEffect(engineEffect);
}

double shownVariance(const Report& r, double engineVariance) {
  // The variance is divided by the scale squared. For example, scale 10 turns 4 into 0.04, and the
  // shift plays no part.
  return engineVariance / (r.names.scale * r.names.scale);
}

std::string unitSuffix(const Report& r) {
  // The suffix is added only when a names file was read.
  return r.namesFound ? " (" + formats::traitLabel(r.names) + " units)" : std::string();
}

}  // namespace report
