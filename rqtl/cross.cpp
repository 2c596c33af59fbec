/*
 * Reads an R/qtl csv cross from an already parsed table of fields and pulls trait values out of
 * it. readCross splits the columns at the first non-empty chromosome field into phenotypes and
 * markers, and takes row 3 as the map when its phenotype fields are empty. It then codes each
 * genotype field, using CodeOptions, into the flat geno array. findTrait and traitValues work on
 * the Cross it fills, while checkCodes and splitList serve option handling. Every failure is
 * returned as a message string, which is empty on success.
 */
#include "rqtl/cross.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace rqtl {

namespace {

bool parseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars rejects a leading '+', so it is skipped here; "+1e3" reads as 1000.
  if (*b == '+') ++b;
  auto [ptr, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // The whole field must be consumed and the value must be finite, so "1.5x", "nan" and "inf" are
  // all refused.
  return ec == std::errc() && ptr == e && std::isfinite(v);
}

bool isNa(const std::string& s, const CodeOptions& codes) {
  return s.empty() ||
         std::find(codes.naStrings.begin(), codes.naStrings.end(), s) != codes.naStrings.end();
}

}  // namespace

bool isSexChromosome(const std::string& chr) {
  return chr == "X" || chr == "x";
}

bool isDominantCode(const std::string& field, const CodeOptions& codes) {
  if (field == codes.genotypes[3] || field == codes.genotypes[4]) return true;
  // The textual form needs at least five characters: "not", a blank or dash, and at least one
  // more.
  if (field.size() < 5) return false;
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  // No blank may follow index 4, so "not CC" and "NOT-BB" pass, while "not C C" and "notCC" fail.
  return lower(field[0]) == 'n' && lower(field[1]) == 'o' && lower(field[2]) == 't' &&
         (field[3] == ' ' || field[3] == '-') && field.find(' ', 4) == std::string::npos;
}

std::string individualPlace(const Cross& cross, int i) {
  if (!cross.indId.empty()) return ", individual " + quoted(cross.indId[i]);
  return ", line " + std::to_string(cross.indLine[i]);
}

std::vector<std::string> splitList(const std::string& value) {
  std::vector<std::string> items;
  if (value.empty()) return items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    // When no comma remains, comma - start is huge and substr takes the rest of the string, so a
    // trailing comma yields a final empty item.
    items.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

std::string checkCodes(const CodeOptions& codes) {
  const std::array<std::string, 5>& g = codes.genotypes;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].empty()) return "genotype code " + std::to_string(i + 1) + " is empty";
    // Each code is compared only with the earlier ones, so the message names the first repeat.
    for (std::size_t j = 0; j < i; ++j)
      if (g[i] == g[j]) return "genotype code " + quoted(g[i]) + " is given twice";
    if (isNa(g[i], codes)) return "genotype code " + quoted(g[i]) + " is also a missing value";
  }
  return {};
}

std::string readCross(const CsvTable& table, const std::string& fileName, const CodeOptions& codes,
                      Cross& cross) {
  // The output is reset first; on failure it holds only what was read before the error.
  cross = Cross{};
  cross.fileName = fileName;
  // A line of 0 leaves the line number out of the message, for faults of the whole file.
  auto fail = [&](int line, const std::string& text) {
    return fileName + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + text;
  };
  if (table.rows.size() < 2) return fail(0, "needs a row of column names and a row of chromosomes");
  const std::vector<std::string>& names = table.rows[0];
  const std::vector<std::string>& chrRow = table.rows[1];
  const std::size_t nCol = names.size();
  // Row 2 may be shorter than row 1 only if it is cut where R leaves trailing empties.
  if (chrRow.size() != nCol)
    return fail(table.line[1], "has " + std::to_string(chrRow.size()) + " fields, the first row " +
                                   std::to_string(nCol));
  std::size_t firstMarker = 0;
  while (firstMarker < nCol && chrRow[firstMarker].empty()) ++firstMarker;
  if (firstMarker == 0)
    return fail(table.line[1],
                "the first column must be a phenotype (its field in the chromosome row empty)");
  if (firstMarker == nCol)
    return fail(table.line[1], "no marker column: the chromosome row is empty");
  // Every column from the first marker on needs a chromosome; an empty one there is an error, not
  // another phenotype.
  for (std::size_t c = firstMarker; c < nCol; ++c) {
    if (chrRow[c].empty())
      return fail(table.line[1], "marker " + quoted(names[c]) + " has no chromosome");
    cross.markers.push_back(CsvMarker{names[c], chrRow[c], 0.0});
  }
  cross.phenoNames.assign(names.begin(), names.begin() + firstMarker);
  const int nMark = cross.nMark();

  std::size_t r = 2;
  if (r < table.rows.size()) {
    const std::vector<std::string>& row = table.rows[r];
    // A row of the wrong length is never taken as the map; it falls through to the individual
    // loop, which reports its length.
    bool phenoEmpty = row.size() == nCol;
    for (std::size_t c = 0; c < firstMarker && phenoEmpty; ++c) phenoEmpty = row[c].empty();
    if (phenoEmpty) {
      for (int k = 0; k < nMark; ++k) {
        const std::string& f = row[firstMarker + k];
        if (!parseNumber(f, cross.markers[k].pos))
          return fail(table.line[r], "the map position of marker " + quoted(cross.markers[k].name) +
                                         " is not a number: " + quoted(f));
        if (cross.markers[k].pos < 0.0)
          return fail(table.line[r], "the map position of marker " + quoted(cross.markers[k].name) +
                                         " is negative");
      }
      cross.hasMap = true;
      ++r;
    }
  }

  const std::string& aa = codes.genotypes[0];
  const std::string& ab = codes.genotypes[1];
  const std::string& bb = codes.genotypes[2];
  // X markers are flagged once, so each individual's field there stays missing whatever it holds,
  // even an unknown code.
  std::vector<bool> leftOut(nMark);
  for (int k = 0; k < nMark; ++k) leftOut[k] = isSexChromosome(cross.markers[k].chr);
  for (; r < table.rows.size(); ++r) {
    const std::vector<std::string>& row = table.rows[r];
    const int line = table.line[r];
    // The parsed table gives a blank line as one empty field.
    if (row.size() == 1 && row[0].empty()) continue;  // a blank line, as R skips it
    if (row.size() != nCol)
      return fail(line, "has " + std::to_string(row.size()) + " fields, the first row " +
                            std::to_string(nCol));
    cross.indLine.push_back(line);
    cross.pheno.emplace_back(row.begin(), row.begin() + firstMarker);
    for (int k = 0; k < nMark; ++k) {
      const std::string& f = row[firstMarker + k];
      // The genotype starts as missing, so a dominant code leaves it missing and is only counted.
      signed char g = kGenoMissing;
      if (leftOut[k] || isNa(f, codes)) {
        g = kGenoMissing;
      } else if (f == aa) {
        g = kGenoAA;
      } else if (f == ab) {
        g = kGenoAB;
      } else if (f == bb) {
        g = kGenoBB;
      } else if (isDominantCode(f, codes)) {
        ++cross.nDominant;
      } else {
        std::string na;
        for (const std::string& s : codes.naStrings) na += " " + quoted(s);
        return fail(line, "marker " + quoted(cross.markers[k].name) + " has the unknown code " +
                              quoted(f) + "; the genotype codes are " + quoted(aa) + " " +
                              quoted(ab) + " " + quoted(bb) + " (dominant " +
                              quoted(codes.genotypes[3]) + " " + quoted(codes.genotypes[4]) +
                              ", read as missing), missing values are empty or" +
                              (na.empty() ? std::string(" (none)") : na) +
                              " (--genotypes and --na-strings change them)");
      }
      // Pushing in row order, then marker order, puts individual i's marker k at i * nMark + k.
      cross.geno.push_back(g);
    }
  }
  if (cross.nInd() == 0) return fail(0, "holds no individual");
  return {};
}

std::string findTrait(const Cross& cross, const std::string& trait, int& column) {
  const int n = static_cast<int>(cross.phenoNames.size());
  // An empty trait picks the first column without any lookup.
  if (trait.empty()) {
    column = 0;
    return {};
  }
  for (int c = 0; c < n; ++c) {
    if (cross.phenoNames[c] == trait) {
      column = c;
      return {};
    }
  }
  // Names are tried before numbers. from_chars takes no leading '+' or blank, so "+2" falls
  // through to the name message, while "-1" parses and is reported as out of range.
  int index = 0;
  auto [ptr, ec] = std::from_chars(trait.data(), trait.data() + trait.size(), index);
  if (ec == std::errc() && ptr == trait.data() + trait.size()) {
    if (index >= 1 && index <= n) {
      column = index - 1;
      return {};
    }
    return cross.fileName + ": trait column " + trait + " does not exist; the file has " +
           std::to_string(n) + " phenotype columns";
  }
  return cross.fileName + ": no phenotype column is named " + quoted(trait);
}

std::string traitValues(const Cross& cross, int column, const CodeOptions& codes,
                        std::vector<double>& value, std::vector<bool>& missing) {
  // Both outputs are sized to nInd first. A missing individual keeps value 0, and on error the
  // entries after the bad one keep their defaults.
  value.assign(cross.nInd(), 0.0);
  missing.assign(cross.nInd(), false);
  for (int i = 0; i < cross.nInd(); ++i) {
    const std::string& f = cross.pheno[i][column];
    if (isNa(f, codes)) {
      missing[i] = true;
    } else if (!parseNumber(f, value[i])) {
      return cross.fileName + individualPlace(cross, i) + ": the trait " +
             quoted(cross.phenoNames[column]) + " is not a number: " + quoted(f);
    }
  }
  return {};
}

}  // namespace rqtl
