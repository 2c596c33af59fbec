/*
 * Turns chosen phenotype columns of each family's cross into the text of a tab-separated covariate
 * file: a header of column names, then one row per individual, with families in order. findTrait
 * resolves each name separately for each cross, so the same name may sit in different columns in
 * different files. The built text is then parsed with formats::readCovariateFile against the
 * family sizes, so a bad column is refused here rather than later.
 */
#include "rqtl/covariates.h"

#include "formats/covariates.h"

namespace rqtl {

namespace {

// A field as one token of the covariate file.
std::string token(const std::string& field, bool name) {
  std::string s = field;
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes up to 0x20 (the space and control bytes) and DEL become '_', so "dry weight" gives
    // "dry_weight"; in a name, ':' is replaced too.
    if (u <= 0x20 || u == 0x7f || (name && c == ':')) c = '_';
  }
  return s;
}

bool missingField(const std::string& f, const CodeOptions& codes) {
  if (f.empty()) return true;
  for (const std::string& na : codes.naStrings)
    if (f == na) return true;
  return false;
}

}  // namespace

std::string covariateText(const std::vector<Cross>& crosses, const std::vector<std::string>& names,
                          const CodeOptions& codes, const std::vector<int>& famSize,
                          std::string& text) {
  text.clear();
  std::vector<std::vector<int>> columns(crosses.size());
  for (std::size_t f = 0; f < crosses.size(); ++f) {
    // famSize needs one entry per cross, equal to that cross's individual count, because the rows
    // are checked against these sizes.
    if (f >= famSize.size() || famSize[f] != crosses[f].nInd())
      return crosses[f].fileName + ": its individuals do not match the family's progeny";
    for (const std::string& n : names) {
      int column = 0;
      if (std::string e = findTrait(crosses[f], n, column); !e.empty()) return e;
      columns[f].push_back(column);
    }
  }
  std::string header;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) header += '\t';
    // Header names are taken from the first cross's columns only.
    header += token(crosses.front().phenoNames[static_cast<std::size_t>(columns[0][k])], true);
  }
  text = header + '\n';
  for (std::size_t f = 0; f < crosses.size(); ++f) {
    for (int i = 0; i < crosses[f].nInd(); ++i) {
      std::string row;
      for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& field = crosses[f].pheno[i][static_cast<std::size_t>(columns[f][k])];
        if (k > 0) row += '\t';
        // An empty field or a missing-value string is written as the covariate reader's missing
        // marker, not as text.
        row += missingField(field, codes) ? std::string(formats::kCovariateMissing)
                                          : token(field, false);
      }
      text += row + '\n';
    }
  }
  formats::CovariateFile file;
  if (formats::Status s = formats::readCovariateFile(text, kCovariateFileName, famSize, file);
      !s.ok()) {
    std::string m = s.message;
    while (!m.empty() && m.front() == ' ') m.erase(0, 1);
    return "the covariates cannot be analysed: " + m;
  }
  return {};
}

}  // namespace rqtl
