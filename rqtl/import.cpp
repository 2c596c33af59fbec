/*
 * Runs the whole import, from R/qtl csv files to a folder of engine input files. runImport checks
 * the request, then reads and parses every family file into a Cross. It merges the crosses into
 * one DataSet and collects covariate columns if asked. Only after all that does it call
 * writeImport, so an error at any earlier step leaves the output folder untouched. writeImport
 * builds the file list from engineFiles plus the names file and an optional covariate file, and
 * checks for existing files before writing any of them. Errors are passed back as strings, where
 * an empty string means success.
 */
#include "rqtl/import.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "formats/importnames.h"
#include "numerics/textfmt.h"
#include "rqtl/csv.h"
#include "rqtl/dataset.h"
#include "rqtl/engine_files.h"

namespace rqtl {

namespace fs = std::filesystem;

namespace {

bool readText(const fs::path& p, std::string& text) {
  std::error_code ec;
  // The error_code overload keeps a missing or inaccessible path from throwing, so such a path
  // just returns false. The file is opened in binary mode so its bytes reach the csv parser
  // unchanged.
  if (!fs::is_regular_file(p, ec)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // Only a stream in the bad state counts as a failed read, so an empty file yields empty text and
  // true.
  return !in.bad();
}

}  // namespace

int crossTypeOf(const std::string& name) {
  std::string s = name;
  // Each char is cast to unsigned char before tolower, because passing a negative char value to
  // tolower is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "dh") return kDHL;
  if (s == "bc1") return kBC1;
  if (s == "bc2") return kBC2;
  if (s == "f2") return kF2;
  if (s == "ril") return kRIL;
  // Any other name gives 0, which lies outside kDHL .. kRIL, so runImport rejects it with its
  // cross type message.
  return 0;
}

std::string runImport(const ImportRequest& req, std::vector<std::string>& report) {
  if (req.crossType < kDHL || req.crossType > kRIL) return "the cross type must be 1 .. 5";
  if (req.families.empty()) return "no family given";
  // The genotype and missing-value codes are checked before any file is read.
  if (std::string e = checkCodes(req.codes); !e.empty()) return e;
  std::vector<FamilyArg> famArgs(req.families.size());
  std::vector<Cross> crosses(req.families.size());
  // Each family is handled in four steps: parse its FILE:P1:P2 argument, read the file, parse the
  // csv, and read the cross. The first error returns at once, and nothing has been written by
  // then.
  for (std::size_t f = 0; f < req.families.size(); ++f) {
    if (std::string e = parseFamilyArg(req.families[f], famArgs[f]); !e.empty()) return e;
    std::string text;
    if (!readText(famArgs[f].file, text)) return famArgs[f].file + ": cannot be read";
    CsvTable table;
    if (std::string e = parseCsv(text, table); !e.empty()) return famArgs[f].file + ", " + e;
    if (std::string e = readCross(table, famArgs[f].file, req.codes, crosses[f]); !e.empty())
      return e;
  }
  DataSet data;
  std::vector<std::string> warnings;
  // All crosses and family arguments are merged at once. Any warnings go into a local list and
  // reach report only after the files have been written.
  if (std::string e = buildDataSet(crosses, famArgs, req.crossType, req.trait, req.codes, data,
                                   warnings, req.traitScale);
      !e.empty())
    return e;
  CovariateOutput cov;
  if (!req.covar.empty()) {
    std::vector<std::vector<std::string>> rows;
    // Rows are appended cross by cross in family order, so the covariate rows follow the order of
    // the trait file.
    for (const Cross& c : crosses)
      if (std::string e = phenotypeCovariates(c, req.covar, req.codes, rows); !e.empty()) return e;
    cov = {kCovariateFile, covariateText(req.covar, rows)};
  }
  // The founder names are passed empty, so importNames names each founder by its number.
  if (std::string e = writeImport(data, req.run, {}, req.outDir, req.overwrite, cov); !e.empty())
    return e;
  report.insert(report.end(), warnings.begin(), warnings.end());
  std::vector<std::string> sources;
  for (std::size_t f = 0; f < crosses.size(); ++f)
    sources.push_back(famArgs[f].file + ": founders " + std::to_string(famArgs[f].parent1) + " x " +
                      std::to_string(famArgs[f].parent2));
  importSummary(data, sources, req.outDir, report);
  if (!cov.name.empty())
    report.push_back("Wrote " + std::to_string(req.covar.size()) + " covariate columns into " +
                     cov.name + " (entry Covariate_file of multAl_in.txt)");
  return {};
}

std::string covariateText(const std::vector<std::string>& names,
                          const std::vector<std::vector<std::string>>& rows) {
  std::string s;
  // The header holds the column names, each turned into a single token by nameToken and separated
  // by single spaces. For example, "b 1" becomes "b_1".
  for (std::size_t j = 0; j < names.size(); ++j)
    s.append(j ? " " : "").append(formats::nameToken(names[j]));
  s += "\n";
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t j = 0; j < row.size(); ++j)
      s.append(j ? " " : "")
          .append(row[j].empty() ? std::string("NA") : formats::nameToken(row[j]));
    s += "\n";
  }
  return s;
}

std::string phenotypeCovariates(const Cross& cross, const std::vector<std::string>& names,
                                const CodeOptions& codes,
                                std::vector<std::vector<std::string>>& rows) {
  std::vector<int> cols;
  for (const std::string& n : names) {
    // All requested names are resolved to column indices before any row is built, so an unknown
    // name returns an error and leaves rows unchanged.
    const auto it = std::find(cross.phenoNames.begin(), cross.phenoNames.end(), n);
    if (it == cross.phenoNames.end())
      return cross.fileName + ": no phenotype column is named " + quoted(n);
    cols.push_back(static_cast<int>(it - cross.phenoNames.begin()));
  }
  for (int i = 0; i < cross.nInd(); ++i) {
    std::vector<std::string> row;
    for (int c : cols) {
      const std::string& v = cross.pheno[i][c];
      // A field equal to one of the NA strings becomes empty, which covariateText later writes as
      // NA.
      const bool na =
          std::find(codes.naStrings.begin(), codes.naStrings.end(), v) != codes.naStrings.end();
      row.push_back(na ? std::string() : v);
    }
    rows.push_back(std::move(row));
  }
  return {};
}

formats::ImportNames importNames(const DataSet& data,
                                 const std::vector<std::string>& founderNames) {
  formats::ImportNames n;
  n.trait = data.traitName;
  n.scale = data.traitScale;
  n.shift = data.traitShift;
  for (int p = 0; p < data.nPar; ++p)
    n.founders.push_back(p < static_cast<int>(founderNames.size()) && !founderNames[p].empty()
                             ? founderNames[p]
                             : std::to_string(p));
  n.chromosomes = data.chrName;
  return n;
}

std::string writeImport(const DataSet& data, const RunLengths& run,
                        const std::vector<std::string>& founderNames, const fs::path& outDir,
                        bool overwrite, const CovariateOutput& covariates) {
  // The founder limit is checked before the settings are built or anything is written.
  if (data.nPar > 100) return "at most 100 founders are allowed (founder indices 0 .. 99)";
  engine::AnalysisSettings set = startSettings(data, run);
  // The covariate file name goes into the settings before engineFiles runs, so the settings text
  // names it. An empty name means no covariate entry.
  set.ext.covariateFile = covariates.name;
  std::vector<OutputFile> files = engineFiles(data, set);
  // Inserting before the last entry keeps the settings file last. The final order is pedigree,
  // genome, F1 markers, progeny markers, traits, names file, covariate file if any, then settings.
  files.insert(files.end() - 1,
               OutputFile{formats::kImportNamesFile,
                          formats::importNamesText(importNames(data, founderNames))});
  if (!covariates.name.empty())
    files.insert(files.end() - 1, OutputFile{covariates.name, covariates.text});

  std::error_code ec;
  // The error from create_directories is ignored, and the is_directory check alone decides whether
  // the folder can be used.
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir, ec)) return outDir.string() + ": cannot create the folder";
  // Every name is checked before the first write, so a single clash means no file is written at
  // all.
  if (!overwrite) {
    for (const OutputFile& f : files) {
      if (fs::exists(outDir / f.name, ec))
        return (outDir / f.name).string() +
               " exists already; nothing was written (--force "
               "replaces the files)";
    }
  }
  // The files are written in list order. The first file that fails ends the loop, and any files
  // before it stay written.
  for (const OutputFile& f : files) {
    const fs::path p = outDir / f.name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << f.text;
    out.close();
    // close() flushes the stream, so checking the state after close also catches errors that
    // appear only on flush.
    if (!out) return p.string() + ": cannot be written";
  }
  return {};
}

void importSummary(const DataSet& data, const std::vector<std::string>& familySource,
                   const fs::path& outDir, std::vector<std::string>& report) {
  // No founder names are passed here, because the summary uses only the trait scale and shift from
  // the names.
  const formats::ImportNames names = importNames(data);
  const bool changed = data.traitScale != 1.0 || data.traitShift != 0.0;
  for (std::size_t f = 0; f < familySource.size(); ++f) {
    const FamilyTraitStats st = familyTraitStats(data, static_cast<int>(f));
    std::string line = "Family_" + std::to_string(f + 1) + " from " + familySource[f] + ", " +
                       std::to_string(data.famSize[f]) + " individuals, " +
                       std::to_string(st.nObs) + " with the trait, mean " +
                       numerics::fmtG(st.mean) + ", variance " + numerics::fmtG(st.var);
    if (changed)
      line += " (in the trait's units: mean " + numerics::fmtG(names.traitValue(st.mean)) +
              ", variance " + numerics::fmtG(st.var / (data.traitScale * data.traitScale)) + ")";
    report.push_back(line);
  }
  for (std::size_t c = 0; c < data.chrName.size(); ++c)
    report.push_back("chromosome " + std::to_string(c + 1) + " (" + data.chrName[c] +
                     " in the csv): " + std::to_string(data.nMarkPerChr[c]) + " markers, " +
                     exactReal(data.chrLen[c]) + " cM");
  report.push_back("Wrote pedigree.txt, genome.txt, f1.txt, markers.txt, pheno.txt, " +
                   std::string(formats::kImportNamesFile) + " and multAl_in.txt into " +
                   outDir.string());
}

}  // namespace rqtl
