/*
 * Reads one R/qtl2 cross into the engine's Cross record, plus the covariate columns asked for.
 * Each section (geno, gmap, pheno, covar) is a list of csv files. rowsOf splits a file's text into
 * trimmed fields, readSheet turns the rows into a Sheet of ids by columns and undoes
 * transposition, and readSection merges a section's sheets on the id. readQtl2Cross then keeps the
 * genotyped map markers outside X, maps each genotype code through the control's number table and
 * genotypeOf, and lines up phenotypes and covariates with the genotype section's individuals. Any
 * failure returns a message and leaves the cross partly filled, while warnings are appended as it
 * goes.
 */
#include "rqtl/qtl2_cross.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "rqtl/dataset.h"

namespace rqtl {

namespace {

// One table of a section, individuals (or markers) by columns.
struct Sheet {
  std::vector<std::string> ids;                // [nRow] first field of each row
  std::vector<std::string> cols;               // [nCol] column names
  std::vector<std::vector<std::string>> cell;  // [nRow][nCol]
};

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  std::string t = s.substr(b, e - b);
  // Quotes are stripped after the blanks, and only one surrounding pair: a field written ""AB""
  // becomes "AB".
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

// Splits the text into rows of fields; comments and blank lines dropped.
std::vector<std::vector<std::string>> rowsOf(const std::string& text, const Qtl2Control& c) {
  std::vector<std::vector<std::string>> rows;
  // A leading UTF-8 byte order mark is skipped so that it does not become part of the first header
  // field.
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < text.size()) {
    // Both \r and \n end a line, so a \r\n pair leaves an empty line between them, which the blank
    // test below drops.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // The comment character cuts the line wherever it appears, quoted fields included.
    const std::size_t hash = line.find(c.commentChar);
    if (hash != std::string::npos) line.resize(hash);
    if (trim(line).empty()) continue;
    std::vector<std::string> fields;
    std::size_t b = 0;
    while (true) {
      // There is no quote handling, so every separator splits. When no separator remains, s is
      // npos and substr takes the rest of the line; for example, "id,m1,m2" gives three fields.
      const std::size_t s = line.find(c.sep, b);
      fields.push_back(trim(line.substr(b, s - b)));
      if (s == std::string::npos) break;
      b = s + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string readSheet(Qtl2Source& src, const std::string& name, const Qtl2Control& c,
                      bool transposed, Sheet& sheet) {
  std::string text;
  if (std::string e = src.read(name, text); !e.empty()) return e;
  const std::vector<std::vector<std::string>> rows = rowsOf(text, c);
  if (rows.size() < 2) return name + ": needs a header row and at least one more row";
  const std::size_t width = rows[0].size();
  for (std::size_t r = 1; r < rows.size(); ++r)
    if (rows[r].size() != width)
      return name + ": row " + std::to_string(r + 1) + " (after comments) has " +
             std::to_string(rows[r].size()) + " fields, the header " + std::to_string(width);
  if (width < 2) return name + ": needs an id column and at least one more";
  sheet = Sheet{};
  // When not transposed, the header fields after the first name the columns and each row's first
  // field is its id. When transposed, the header fields after the first are the ids, each later
  // row is one column, and its field i+1 goes to individual i. For example, header "marker,a,b"
  // and row "m1,A,B" give cell[0] = {A} and cell[1] = {B}.
  if (!transposed) {
    sheet.cols.assign(rows[0].begin() + 1, rows[0].end());
    for (std::size_t r = 1; r < rows.size(); ++r) {
      sheet.ids.push_back(rows[r][0]);
      sheet.cell.emplace_back(rows[r].begin() + 1, rows[r].end());
    }
  } else {
    sheet.ids.assign(rows[0].begin() + 1, rows[0].end());
    sheet.cell.assign(sheet.ids.size(), {});
    for (std::size_t r = 1; r < rows.size(); ++r) {
      sheet.cols.push_back(rows[r][0]);
      for (std::size_t i = 0; i + 1 < width; ++i) sheet.cell[i].push_back(rows[r][i + 1]);
    }
  }
  // Duplicate ids are refused per file. Duplicate column names are caught by readSection, even
  // within one file.
  std::map<std::string, int> seen;
  for (const std::string& id : sheet.ids)
    if (++seen[id] == 2) return name + ": the id " + rqtl::quoted(id) + " appears twice";
  return {};
}

// All files of a section as one sheet: rows matched on the id, columns
// side by side; a row missing from a file gets empty (missing) fields.
std::string readSection(Qtl2Source& src, const std::vector<std::string>& files,
                        const Qtl2Control& c, bool transposed, Sheet& all) {
  all = Sheet{};
  std::map<std::string, std::size_t> rowOf, colOf;
  for (const std::string& f : files) {
    Sheet s;
    if (std::string e = readSheet(src, f, c, transposed, s); !e.empty()) return e;
    // firstCol is where this file's columns start in the merged sheet.
    const std::size_t firstCol = all.cols.size();
    for (const std::string& col : s.cols) {
      // colOf spans all files of the section, so a column name repeated within one file or across
      // files is refused.
      if (!colOf.emplace(col, all.cols.size()).second)
        return f + ": the column " + rqtl::quoted(col) + " is in another file of its section, too";
      all.cols.push_back(col);
    }
    // Rows already merged are widened with empty fields, which isNa treats as missing.
    for (auto& row : all.cell) row.resize(all.cols.size());
    for (std::size_t r = 0; r < s.ids.size(); ++r) {
      // Rows keep the order of first appearance. For example, if file 1 has ids a and b with
      // column x, and file 2 has b and c with column y, the result has rows a, b and c, where a's
      // y and c's x are empty.
      auto [it, added] = rowOf.emplace(s.ids[r], all.ids.size());
      if (added) {
        all.ids.push_back(s.ids[r]);
        all.cell.emplace_back(all.cols.size());
      }
      std::copy(s.cell[r].begin(), s.cell[r].end(), all.cell[it->second].begin() + firstCol);
    }
  }
  return {};
}

// Empty text always counts as missing, besides the control's na.strings.
bool isNa(const std::string& s, const Qtl2Control& c) {
  return s.empty() || std::find(c.naStrings.begin(), c.naStrings.end(), s) != c.naStrings.end();
}

// What a genotype number means in a cross type.
enum class NumberKind { genotype, dominant, invalid };

// g is set only when NumberKind::genotype is returned. F2 takes 1 to 3 as genotypes and 4 or 5 as
// dominant codes. Every other cross type takes only 1 and 2, where 2 is AB for kBC1 and BB
// otherwise.
NumberKind genotypeOf(int crossType, int number, signed char& g) {
  if (crossType == kF2) {
    if (number == 4 || number == 5) return NumberKind::dominant;
    if (number < 1 || number > 3) return NumberKind::invalid;
    g = static_cast<signed char>(number - 1);  // 1 AA, 2 AB, 3 BB
    return NumberKind::genotype;
  }
  if (number != 1 && number != 2) return NumberKind::invalid;
  if (crossType == kBC1)
    g = number == 1 ? kGenoAA : kGenoAB;
  else
    g = number == 1 ? kGenoAA : kGenoBB;
  return NumberKind::genotype;
}

int columnOf(const Sheet& s, const std::string& name) {
  const auto it = std::find(s.cols.begin(), s.cols.end(), name);
  // Returns -1 when the name is absent; the first match wins.
  return it == s.cols.end() ? -1 : static_cast<int>(it - s.cols.begin());
}

}  // namespace

int qtl2CrossType(const std::string& crosstype, std::string& message) {
  if (crosstype == "f2") return kF2;
  if (crosstype == "bc") return kBC1;
  if (crosstype == "dh") return kDHL;
  if (crosstype == "riself" || crosstype == "risib") return kRIL;
  message = "crosstype " + rqtl::quoted(crosstype) +
            " is not a cross of two founders; the engine models families bred from two founders "
            "each (f2, bc, dh, riself, risib), not multi-parent designs";
  // Callers treat 0 as the result for a design that is not modelled.
  return 0;
}

std::string readQtl2Cross(Qtl2Source& src, const Qtl2Control& c,
                          const std::vector<std::string>& covarNames, Cross& cross,
                          Qtl2Covariates& covariates, std::vector<std::string>& warnings) {
  std::string msg;
  const int crossType = qtl2CrossType(c.crosstype, msg);
  // This is checked before any file is read, so an unsupported design fails without touching the
  // csv files.
  if (crossType == 0) return src.controlName() + ": " + msg;
  cross = Cross{};
  cross.fileName = src.controlName();
  Sheet geno, gmap, pheno, covar;
  // Sections are read in this order, and the first failing file ends the import. covar is optional
  // and stays an empty sheet when no files are given.
  if (std::string e = readSection(src, c.geno, c, c.genoTransposed, geno); !e.empty()) return e;
  if (std::string e = readSection(src, c.gmap, c, c.gmapTransposed, gmap); !e.empty()) return e;
  if (std::string e = readSection(src, c.pheno, c, c.phenoTransposed, pheno); !e.empty()) return e;
  if (!c.covar.empty())
    if (std::string e = readSection(src, c.covar, c, c.covarTransposed, covar); !e.empty())
      return e;

  // The map: columns chr and pos (else the first two).
  int chrCol = columnOf(gmap, "chr"), posCol = columnOf(gmap, "pos");
  // The first two columns are used only when either named column is missing.
  if (chrCol < 0 || posCol < 0) {
    if (gmap.cols.size() < 2) return cross.fileName + ": the gmap needs columns chr and pos";
    chrCol = 0;
    posCol = 1;
  }
  // genoCol maps each genotyped marker name to its column. Entries are erased as markers are kept
  // or set aside, so what remains counts the genotyped markers absent from the map.
  std::map<std::string, int> genoCol;
  for (std::size_t k = 0; k < geno.cols.size(); ++k) genoCol.emplace(geno.cols[k], k);
  std::vector<int> markCol;  // geno column of each kept marker
  int nX = 0, notInGeno = 0;
  for (std::size_t m = 0; m < gmap.ids.size(); ++m) {
    const std::string& chr = gmap.cell[m][chrCol];
    const auto it = genoCol.find(gmap.ids[m]);
    if (it == genoCol.end()) {
      ++notInGeno;
      continue;
    }
    // Markers on the control's x_chr, or those isSexChromosome accepts, are counted for the
    // warning and not kept.
    if (chr == c.xChr || isSexChromosome(chr)) {
      ++nX;
      genoCol.erase(it);
      continue;
    }
    CsvMarker mk{gmap.ids[m], chr, 0.0};
    const std::string& p = gmap.cell[m][posCol];
    // from_chars must consume the whole field: "12.5" is read, while "12.5cM" or "" fails.
    // Negative and non-finite positions fail too.
    auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), mk.pos);
    if (chr.empty() || p.empty() || ec != std::errc() || ptr != p.data() + p.size() ||
        !std::isfinite(mk.pos) || mk.pos < 0.0)
      return cross.fileName + ": the gmap gives marker " + rqtl::quoted(mk.name) +
             " no chromosome or no position of 0 cM or more (" + rqtl::quoted(chr) + ", " +
             rqtl::quoted(p) + ")";
    cross.markers.push_back(mk);
    // markCol[k] is the geno column of cross.markers[k], so markers follow the map's row order
    // rather than the genotype file's.
    markCol.push_back(it->second);
    genoCol.erase(it);
  }
  cross.hasMap = true;
  if (cross.markers.empty())
    return cross.fileName + ": no marker of the gmap outside X is genotyped";
  if (nX > 0)
    warnings.push_back("Warning: " + cross.fileName + ": " + std::to_string(nX) +
                       " markers of the X chromosome left out (the model has no sex chromosomes)");
  if (notInGeno > 0 || !genoCol.empty())
    warnings.push_back("Warning: " + cross.fileName + ": " + std::to_string(notInGeno) +
                       " markers of the gmap have no genotypes and " +
                       std::to_string(genoCol.size()) + " genotyped markers are not in the gmap; " +
                       "they are left out");
  if (c.hasSex)
    warnings.push_back("Warning: " + cross.fileName +
                       ": sex is read but not modelled (the X chromosome is left out)");
  if (c.hasCrossInfo)
    warnings.push_back("Warning: " + cross.fileName +
                       ": cross_info is read but not modelled (every individual counts as a "
                       "cross of the two founders given)");

  // Genotype codes -> numbers -> genotypes of the cross type.
  std::vector<std::pair<std::string, int>> codes = c.genotypes;
  if (codes.empty()) codes = {{"A", 1}, {"H", 2}, {"B", 3}, {"D", 4}, {"C", 5}};
  // Each number in the table is checked against the cross type before any genotype is read, so an
  // entry the type lacks fails even if its code never appears in the files.
  for (const auto& [code, number] : codes) {
    signed char g;
    if (genotypeOf(crossType, number, g) == NumberKind::invalid)
      return cross.fileName + ": genotypes: " + std::to_string(number) + " (code " +
             rqtl::quoted(code) + ") is not a genotype of a " + c.crosstype + " cross";
  }

  const int nMark = cross.nMark();
  // Individuals follow the genotype section's merged row order. indLine is the 1-based position in
  // that order, and geno grows row by row with nMark values per individual.
  for (std::size_t i = 0; i < geno.ids.size(); ++i) {
    cross.indLine.push_back(static_cast<int>(i) + 1);
    cross.indId.push_back(geno.ids[i]);
    for (int k = 0; k < nMark; ++k) {
      const std::string& f = geno.cell[i][markCol[k]];
      signed char g = kGenoMissing;
      // A code is matched by its exact trimmed text. An unknown code stops the import, and the
      // message lists the known codes and the missing strings.
      if (!isNa(f, c)) {
        const auto it =
            std::find_if(codes.begin(), codes.end(), [&](const auto& kv) { return kv.first == f; });
        if (it == codes.end()) {
          std::string known, na;
          for (const auto& kv : codes) known.append(" ").append(rqtl::quoted(kv.first));
          for (const std::string& s : c.naStrings) na.append(" ").append(rqtl::quoted(s));
          return cross.fileName + ": individual " + rqtl::quoted(geno.ids[i]) + ", marker " +
                 rqtl::quoted(cross.markers[k].name) + ": the unknown code " + rqtl::quoted(f) +
                 "; the genotype codes are" + known + ", missing values are empty or" + na;
        }
        // Dominant F2 codes (4 and 5) cannot be stored as one genotype, so they become missing and
        // are tallied in nDominant.
        if (genotypeOf(crossType, it->second, g) == NumberKind::dominant) {
          g = kGenoMissing;
          ++cross.nDominant;
        }
      }
      cross.geno.push_back(g);
    }
  }

  // Phenotypes and covariates matched on the id.
  std::map<std::string, std::size_t> phenoRow, covarRow;
  // Phenotype rows whose ids are absent from the genotype files are never used.
  for (std::size_t r = 0; r < pheno.ids.size(); ++r) phenoRow.emplace(pheno.ids[r], r);
  for (std::size_t r = 0; r < covar.ids.size(); ++r) covarRow.emplace(covar.ids[r], r);
  cross.phenoNames = pheno.cols;
  int noPheno = 0;
  for (const std::string& id : geno.ids) {
    const auto it = phenoRow.find(id);
    noPheno += it == phenoRow.end();
    // An individual without a phenotype row gets one empty field per phenotype column.
    cross.pheno.push_back(it == phenoRow.end() ? std::vector<std::string>(pheno.cols.size())
                                               : pheno.cell[it->second]);
    for (std::string& v : cross.pheno.back())
      if (isNa(v, c)) v.clear();  // missing as empty, whatever this cross's missing strings
  }
  if (noPheno > 0)
    warnings.push_back("Warning: " + cross.fileName + ": " + std::to_string(noPheno) +
                       " genotyped individuals have no phenotype row (their trait is missing)");

  covariates = Qtl2Covariates{};
  covariates.names = covarNames;
  covariates.values.assign(geno.ids.size(), std::vector<std::string>(covarNames.size()));
  // Each name is sought among the covariate columns first, then among the phenotypes. With no
  // covar files the covar sheet is empty, so only phenotypes can match. A value stays "" when it
  // is missing or when its individual has no row.
  for (std::size_t j = 0; j < covarNames.size(); ++j) {
    const bool inCovar = columnOf(covar, covarNames[j]) >= 0;
    const Sheet& s = inCovar ? covar : pheno;
    const int col = columnOf(s, covarNames[j]);
    if (col < 0)
      return cross.fileName + ": no covariate or phenotype column is named " +
             rqtl::quoted(covarNames[j]);
    const std::map<std::string, std::size_t>& rowOf = inCovar ? covarRow : phenoRow;
    for (std::size_t i = 0; i < geno.ids.size(); ++i) {
      const auto it = rowOf.find(geno.ids[i]);
      if (it != rowOf.end() && !isNa(s.cell[it->second][col], c))
        covariates.values[i][j] = s.cell[it->second][col];
    }
  }
  return {};
}

}  // namespace rqtl
