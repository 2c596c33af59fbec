#include "rqtl/import.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "numerics/textfmt.h"
#include "rqtl/covariates.h"
#include "rqtl/csv.h"
#include "rqtl/dataset.h"
#include "rqtl/engine_files.h"

namespace rqtl {

namespace fs = std::filesystem;

namespace {

bool readText(const fs::path& p, std::string& text) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

}  // namespace

int crossTypeOf(const std::string& name) {
  std::string s = name;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "dh") return kDHL;
  if (s == "bc1") return kBC1;
  if (s == "bc2") return kBC2;
  if (s == "f2") return kF2;
  if (s == "ril") return kRIL;
  return 0;
}

std::string runImport(const ImportRequest& req, std::vector<std::string>& report) {
  if (req.crossType < kDHL || req.crossType > kRIL) return "the cross type must be 1 .. 5";
  if (req.families.empty()) return "no family given";
  if (std::string e = checkCodes(req.codes); !e.empty()) return e;
  std::vector<FamilyArg> famArgs(req.families.size());
  std::vector<Cross> crosses(req.families.size());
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
  if (std::string e =
          buildDataSet(crosses, famArgs, req.crossType, req.trait, req.codes, data, warnings);
      !e.empty())
    return e;
  if (data.nPar > 100) return "at most 100 founders are allowed (founder indices 0 .. 99)";
  engine::AnalysisSettings set = startSettings(data, req.run);
  std::string covariates;
  if (!req.covariates.empty()) {
    if (std::string e = covariateText(crosses, req.covariates, req.codes, data.famSize, covariates);
        !e.empty())
      return e;
    set.ext.covariateFile = kCovariateFileName;
  }
  std::vector<OutputFile> files = engineFiles(data, set);
  // Written before the settings file, which names it.
  if (!req.covariates.empty()) files.insert(files.end() - 1, {kCovariateFileName, covariates});

  std::error_code ec;
  fs::create_directories(req.outDir, ec);
  if (!fs::is_directory(req.outDir, ec)) return req.outDir.string() + ": cannot create the folder";
  if (!req.overwrite) {
    for (const OutputFile& f : files) {
      if (fs::exists(req.outDir / f.name, ec))
        return (req.outDir / f.name).string() +
               " exists already; nothing was written (--force "
               "replaces the files)";
    }
  }
  for (const OutputFile& f : files) {
    const fs::path p = req.outDir / f.name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << f.text;
    out.close();
    if (!out) return p.string() + ": cannot be written";
  }

  report.insert(report.end(), warnings.begin(), warnings.end());
  for (std::size_t f = 0; f < crosses.size(); ++f) {
    const FamilyTraitStats st = familyTraitStats(data, static_cast<int>(f));
    report.push_back("Family_" + std::to_string(f + 1) + " from " + famArgs[f].file +
                     ": founders " + std::to_string(famArgs[f].parent1) + " x " +
                     std::to_string(famArgs[f].parent2) + ", " + std::to_string(data.famSize[f]) +
                     " individuals, " + std::to_string(st.nObs) + " with the trait, mean " +
                     numerics::fmtG(st.mean) + ", variance " + numerics::fmtG(st.var));
  }
  for (std::size_t c = 0; c < data.chrName.size(); ++c)
    report.push_back("chromosome " + std::to_string(c + 1) + " (" + data.chrName[c] +
                     " in the csv): " + std::to_string(data.nMarkPerChr[c]) + " markers, " +
                     exactReal(data.chrLen[c]) + " cM");
  report.push_back(std::string("Wrote pedigree.txt, genome.txt, f1.txt, markers.txt, pheno.txt") +
                   (req.covariates.empty() ? "" : ", covariates.txt") + " and multAl_in.txt into " +
                   req.outDir.string());
  return {};
}

}  // namespace rqtl
