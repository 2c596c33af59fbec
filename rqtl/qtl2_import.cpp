/*
 * Imports one or more R/qtl2 crosses, one per family argument, into the engine's data set and
 * output files. For each family, the argument is split into a control path and founders, and the
 * control file is opened and parsed. Its cross type must match the first family's, and
 * readQtl2Cross then fills that family's Cross and covariate rows. Once all families are read,
 * buildDataSet and writeImport produce the output. Warnings reach the report only after every step
 * has succeeded, followed by the import summary.
 */
#include "rqtl/qtl2_import.h"

#include <memory>

#include "formats/importnames.h"
#include "rqtl/dataset.h"
#include "rqtl/import.h"
#include "rqtl/qtl2_cross.h"
#include "rqtl/qtl2_source.h"

namespace rqtl {

namespace {

// "CONTROL:P1:P2" or "CONTROL" (founders 0 and 1, allowed for a single family).
std::string parseControlArg(const std::string& arg, bool single, FamilyArg& fam) {
  // parseFamilyArg is tried first. If it fails, the text after the last colon tells a malformed
  // founder pair (all digits, so its error is returned) apart from a bare control path. "CONTROL:"
  // also counts as having founders, since an empty tail holds no non-digit.
  const std::string e = parseFamilyArg(arg, fam);
  if (e.empty()) return {};
  const std::size_t c2 = arg.rfind(':');
  const bool hasFounders =
      c2 != std::string::npos && arg.find_first_not_of("0123456789", c2 + 1) == std::string::npos;
  if (hasFounders) return e;
  if (!single)
    return "family " + rqtl::quoted(arg) +
           ": with several families each needs its founders, CONTROL:P1:P2";
  // Only a lone family may omit its founders, and it then gets 0 and 1; for example, "ctrl.yaml"
  // becomes file ctrl.yaml with founders 0 x 1.
  fam = FamilyArg{arg, 0, 1};
  return {};
}

}  // namespace

std::string runQtl2Import(const Qtl2ImportRequest& req, std::vector<std::string>& report) {
  if (req.families.empty()) return "no family given";
  const std::size_t nFam = req.families.size();
  std::vector<FamilyArg> famArgs(nFam);
  std::vector<Cross> crosses(nFam);
  std::vector<std::string> warnings, founderNames;
  std::vector<std::vector<std::string>> covarRows;
  int crossType = 0;
  std::string firstCrosstype;
  for (std::size_t f = 0; f < nFam; ++f) {
    if (std::string e = parseControlArg(req.families[f], nFam == 1, famArgs[f]); !e.empty())
      return e;
    std::unique_ptr<Qtl2Source> src;
    if (std::string e = openQtl2Source(famArgs[f].file, src); !e.empty()) return e;
    std::string text;
    if (std::string e = src->readControl(text); !e.empty()) return e;
    Qtl2Control control;
    if (std::string e = parseQtl2Control(text, src->controlName(), src->controlIsJson(), control);
        !e.empty())
      return e;
    std::string msg;
    const int type = qtl2CrossType(control.crosstype, msg);
    if (type == 0) return src->controlName() + ": " + msg;
    // The first family fixes the cross type, and each later family must match it.
    if (f == 0) {
      crossType = type;
      firstCrosstype = control.crosstype;
    } else if (type != crossType) {
      return src->controlName() + ": crosstype " + rqtl::quoted(control.crosstype) +
             " differs from the first family's " + rqtl::quoted(firstCrosstype) +
             "; all families must be of one cross type";
    }
    Qtl2Covariates cov;
    if (std::string e = readQtl2Cross(*src, control, req.covar, crosses[f], cov, warnings);
        !e.empty())
      return e;
    // Covariate rows are appended family by family, each in its cross's individual order.
    covarRows.insert(covarRows.end(), cov.values.begin(), cov.values.end());
    const int parents[2] = {famArgs[f].parent1, famArgs[f].parent2};
    // alleles[0] names founder parent1 and alleles[1] names parent2, and the first family to name
    // a founder wins. For example, 0:1 with alleles A,B followed by 0:2 with C,D gives the names
    // A, B, D.
    for (int a = 0; a < 2 && a < static_cast<int>(control.alleles.size()); ++a) {
      if (founderNames.size() <= static_cast<std::size_t>(parents[a]))
        founderNames.resize(parents[a] + 1);
      if (founderNames[parents[a]].empty()) founderNames[parents[a]] = control.alleles[a];
    }
  }
  CodeOptions codes;  // missing trait values are empty once read
  DataSet data;
  if (std::string e = buildDataSet(crosses, famArgs, crossType, req.trait, codes, data, warnings,
                                   req.traitScale);
      !e.empty())
    return e;
  CovariateOutput cov;
  if (!req.covar.empty()) cov = {kCovariateFile, covariateText(req.covar, covarRows)};
  if (std::string e = writeImport(data, req.run, founderNames, req.outDir, req.overwrite, cov);
      !e.empty())
    return e;
  report.insert(report.end(), warnings.begin(), warnings.end());
  std::vector<std::string> sources;
  for (const FamilyArg& a : famArgs)
    sources.push_back(a.file + ": founders " + std::to_string(a.parent1) + " x " +
                      std::to_string(a.parent2));
  importSummary(data, sources, req.outDir, report);
  if (!cov.name.empty())
    report.push_back("Wrote " + std::to_string(req.covar.size()) + " covariate columns into " +
                     cov.name + " (entry Covariate_file of multAl_in.txt)");
  return {};
}

}  // namespace rqtl
