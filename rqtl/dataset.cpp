/*
 * Turns parsed crosses into the engine's DataSet. buildDataSet first checks that every family
 * repeats the first one's marker map. It then derives chromosomes and a sorted marker order from
 * the first family. Next it appends each family's pedigree entry and scaled trait values, adds one
 * common shift to the traits, and finally copies the genotypes in the sorted order. Every step
 * returns an error string that stops the build. Warnings are only appended, in the order the steps
 * run.
 */
#include "rqtl/dataset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "formats/importnames.h"
#include "formats/paramlines.h"
#include "numerics/textfmt.h"

namespace rqtl {

namespace {

// Accepts only a whole non-empty string of digits that fits an int and is not below 0. "-1" parses
// but is rejected by the sign test, and trailing text fails the end-pointer test.
bool parseIndex(const std::string& s, int& v) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && v >= 0;
}

std::string tokenName(const std::string& name, int index) {
  // An unnamed marker gets M and its 1-based csv marker column: index 2 gives "M3".
  if (name.empty()) return std::string("M").append(std::to_string(index + 1));
  return formats::nameToken(name);
}

// Whether two crosses agree on marker k; otherwise what differs.
std::string markerDifference(const CsvMarker& a, const CsvMarker& b, bool bothMaps) {
  // Compares name, then chromosome, then position, and reports only the first difference. b is the
  // reference family ("there") and a the one being checked ("here").
  if (a.name != b.name)
    return "is named " + quoted(b.name) + " there but " + quoted(a.name) + " here";
  if (a.chr != b.chr)
    return "lies on chromosome " + quoted(b.chr) + " there but on " + quoted(a.chr) + " here";
  if (bothMaps && a.pos != b.pos)
    return "lies at " + numerics::fmtG(b.pos) + " cM there but at " + numerics::fmtG(a.pos) +
           " cM here";
  return {};
}

}  // namespace

std::string parseFamilyArg(const std::string& arg, FamilyArg& fam) {
  // c2 is the last colon and c1 the colon before it. When c2 is at 0 there is no room for c1, so
  // the search is skipped.
  const std::size_t c2 = arg.rfind(':');
  const std::size_t c1 =
      c2 == std::string::npos || c2 == 0 ? std::string::npos : arg.rfind(':', c2 - 1);
  // A colon at position 0 would leave an empty file name, so ":0:1" is refused along with a single
  // colon such as "a.csv:1".
  if (c1 == std::string::npos || c1 == 0)
    return "family " + quoted(arg) +
           ": expected FILE.csv:P1:P2 (the founder indices of its two parents)";
  // The file is stored before the indices are checked, so on a later error fam may be partly
  // filled.
  fam.file = arg.substr(0, c1);
  if (!parseIndex(arg.substr(c1 + 1, c2 - c1 - 1), fam.parent1) ||
      !parseIndex(arg.substr(c2 + 1), fam.parent2))
    return "family " + quoted(arg) + ": the founder indices P1 and P2 must be whole numbers from 0";
  if (fam.parent1 == fam.parent2)
    return "family " + quoted(arg) + ": the two parents must be different founders";
  return {};
}

const char* crossToken(int crossType) {
  return formats::crossTypeName(static_cast<formats::CrossType>(crossType));
}

namespace {

// Every family holds the first one's markers: same names, chromosomes and
// positions, in the same column order.
std::string checkSharedMap(const std::vector<Cross>& crosses) {
  // Callers must pass at least one cross, because crosses[0] is read unchecked. buildDataSet
  // refuses an empty list before calling.
  const Cross& first = crosses[0];
  const int nMark = first.nMark();
  for (std::size_t f = 1; f < crosses.size(); ++f) {
    const Cross& c = crosses[f];
    if (c.nMark() != nMark)
      return c.fileName + ": has " + std::to_string(c.nMark()) + " markers, " + first.fileName +
             " has " + std::to_string(nMark) + "; all families must share one marker map";
    // This comparison runs before the marker loop, so the position test below is made only when
    // both families have a map row.
    if (c.hasMap != first.hasMap)
      return c.fileName + ": " + (c.hasMap ? "has" : "has no") + " map row, " + first.fileName +
             (first.hasMap ? " has one" : " has none") + "; all families must share one marker map";
    for (int k = 0; k < nMark; ++k) {
      const std::string d = markerDifference(c.markers[k], first.markers[k], c.hasMap);
      if (!d.empty())
        return c.fileName + ": marker " + std::to_string(k + 1) + " (" + quoted(c.markers[k].name) +
               ") differs from " + first.fileName + ": it " + d;
    }
  }

  return {};
}

// The map of the data set from the first family's markers: chromosomes,
// markers kept (X left out) in their new order, positions and lengths.
// order[j] is the csv column (among the markers) of the data set's marker j.
std::string buildMap(const Cross& first, DataSet& data, std::vector<int>& order,
                     std::vector<std::string>& warnings) {
  const int nMark = first.nMark();
  // Chromosomes in order of first appearance; X left out.
  std::vector<int> chrOf(nMark, -1);  // 0-based chromosome of csv marker k, -1 when left out
  // nX counts the markers on a sex chromosome, which get no chromosome index and stay out of
  // order.
  int nX = 0;
  std::vector<double> autoPos(nMark, 0.0);
  for (int k = 0; k < nMark; ++k) {
    const CsvMarker& m = first.markers[k];
    if (isSexChromosome(m.chr)) {
      ++nX;
      continue;
    }
    auto it = std::find(data.chrName.begin(), data.chrName.end(), m.chr);
    // The index is taken before push_back, so a new chromosome gets the position it is about to
    // occupy, the old size.
    chrOf[k] = static_cast<int>(it - data.chrName.begin());
    if (it == data.chrName.end()) data.chrName.push_back(m.chr);
  }
  if (nX > 0)
    warnings.push_back("Warning: " + std::to_string(nX) + (nX == 1 ? " marker" : " markers") +
                       " on chromosome X left out (the model has no sex chromosomes)");
  const int nChr = static_cast<int>(data.chrName.size());
  // Every marker was on X, so nothing is left to map.
  if (nChr == 0) return first.fileName + ": no marker is left outside chromosome X";
  if (!first.hasMap) {
    std::vector<int> seen(nChr, 0);
    for (int k = 0; k < nMark; ++k)
      if (chrOf[k] >= 0) autoPos[k] = kDefaultSpacing * seen[chrOf[k]]++;
    warnings.push_back("Warning: the files have no map row; the markers are placed " +
                       numerics::fmtG(kDefaultSpacing) +
                       " cM apart in column order. Add a row of positions for a real map.");
  }

  // Markers grouped by chromosome, by position within one (stable: column order on ties).
  order.clear();
  for (int k = 0; k < nMark; ++k)
    if (chrOf[k] >= 0) order.push_back(k);
  auto posOf = [&](int k) { return first.hasMap ? first.markers[k].pos : autoPos[k]; };
  // Chromosomes stay in order of first appearance and markers are sorted by position within each
  // one. stable_sort keeps column order for equal positions, so c and e at 10 cM stay in that
  // order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (chrOf[a] != chrOf[b]) return chrOf[a] < chrOf[b];
    return posOf(a) < posOf(b);
  });
  data.nMarkPerChr.assign(nChr, 0);
  data.chrLen.assign(nChr, 0.0);
  // Each kept marker is appended once, so markName, markChr and markPos line up with order. chrLen
  // becomes the largest position seen on each chromosome.
  for (int k : order) {
    data.markName.push_back(tokenName(first.markers[k].name, k));
    data.markChr.push_back(chrOf[k]);
    data.markPos.push_back(posOf(k));
    ++data.nMarkPerChr[chrOf[k]];
    data.chrLen[chrOf[k]] = std::max(data.chrLen[chrOf[k]], posOf(k));
  }
  for (int ch = 0; ch < nChr; ++ch) {
    // A length that is not above 0, from a single marker at 0 cM or a NaN, is set to 1 cM.
    if (!(data.chrLen[ch] > 0.0)) data.chrLen[ch] = 1.0;
    if (data.chrLen[ch] > kMaxChrLen)
      return first.fileName + ": chromosome " + quoted(data.chrName[ch]) + " reaches " +
             numerics::fmtG(data.chrLen[ch]) + " cM; the engine accepts at most " +
             numerics::fmtG(kMaxChrLen) + " cM";
  }

  return {};
}

// Pedigree entry and trait values (times scale) of family f, checked so
// that the engine can start from them; the family's mean and standard
// deviation go to mean and sd.
std::string addFamily(const Cross& c, int f, const FamilyArg& arg, const std::string& trait,
                      const CodeOptions& codes, double scale, DataSet& data, double& mean,
                      double& sd) {
  // The pedigree entry is appended before the trait is checked. An error leaves it in data, but
  // buildDataSet then returns the error.
  data.famSize.push_back(c.nInd());
  data.parent1.push_back(arg.parent1);
  data.parent2.push_back(arg.parent2);
  // nPar is one more than the largest founder index seen so far, so unused lower indices still
  // count as founders.
  data.nPar = std::max({data.nPar, arg.parent1 + 1, arg.parent2 + 1});
  int column = 0;
  if (std::string e = findTrait(c, trait, column); !e.empty()) return e;
  if (f == 0) data.traitName = c.phenoNames[column];
  std::vector<double> y;
  std::vector<bool> miss;
  if (std::string e = traitValues(c, column, codes, y, miss); !e.empty()) return e;
  int nObs = 0;
  double sum = 0.0;
  for (int i = 0; i < c.nInd(); ++i) {
    if (miss[i]) continue;
    // Only observed values are scaled. Missing slots keep whatever traitValues left in y.
    y[i] = y[i] * scale;
    ++nObs;
    sum += y[i];
  }
  const std::string fam = c.fileName + " (Family_" + std::to_string(f + 1) + ")";
  // Fewer than two observations leave no sample standard deviation, and this check also keeps nObs
  // - 1 from being 0.
  if (nObs < 2)
    return fam + ": has " + std::to_string(nObs) + " observed values of trait " +
           quoted(c.phenoNames[column]) + "; at least two are needed";
  double ss = 0.0;
  mean = sum / nObs;
  for (int i = 0; i < c.nInd(); ++i)
    if (!miss[i]) ss += (y[i] - mean) * (y[i] - mean);
  // The sum can stay finite while the squares overflow: 1e300 and -1e300 sum to 0, but ss is
  // infinite.
  if (!std::isfinite(sum) || !std::isfinite(ss))
    return fam + ": the values of trait " + quoted(c.phenoNames[column]) +
           " are too large for their mean and variance to be computed";
  // The negated test also refuses an ss that is NaN.
  if (!(ss > 0.0))
    return fam + ": all observed values of trait " + quoted(c.phenoNames[column]) + " are equal";
  // This is the sample standard deviation with divisor nObs - 1. The values 1 and 3 give mean 2,
  // ss 2 and sd of about 1.414.
  sd = std::sqrt(ss / (nObs - 1));
  // Missing slots are appended too, so trait and traitMissing hold one entry for every individual,
  // family after family.
  data.trait.insert(data.trait.end(), y.begin(), y.end());
  data.traitMissing.insert(data.traitMissing.end(), miss.begin(), miss.end());
  return {};
}

// Adds the shift to every observed value; a value that would then read as
// the engine's missing code is refused.
std::string shiftTraits(const std::vector<Cross>& crosses, DataSet& data) {
  // j walks every individual of every family in the same order addFamily appended them, indexing
  // trait and traitMissing.
  long long j = 0;
  for (const Cross& c : crosses) {
    for (int i = 0; i < c.nInd(); ++i, ++j) {
      if (data.traitMissing[j]) continue;
      data.trait[j] = data.trait[j] + data.traitShift;
      // Exact equality is tested after the shift. A family of 999, 998 and 1000 has mean 999 above
      // its sd of 1, so it gets no shift and is refused here.
      if (data.trait[j] == 999.0)
        return c.fileName + individualPlace(c, i) +
               ": a trait value of 999 would be read as missing by the engine; rescale the "
               "trait (--scale)";
      if (!std::isfinite(data.trait[j]))
        return c.fileName + individualPlace(c, i) +
               ": the trait value is too large for the engine after scaling";
    }
  }
  return {};
}

// Genotypes, marker by marker in the map's order, all individuals of all
// families; genotypes the cross type cannot have are counted in a warning.
void addGenotypes(const std::vector<Cross>& crosses, const std::vector<int>& order, int crossType,
                  DataSet& data, std::vector<std::string>& warnings) {
  const int nMark = crosses[0].nMark();
  long long nProgTot = 0;
  for (const Cross& c : crosses) nProgTot += c.nInd();
  long long impossible = 0;
  data.geno.reserve(order.size() * static_cast<std::size_t>(nProgTot));
  for (int k : order) {
    for (const Cross& c : crosses) {
      for (int i = 0; i < c.nInd(); ++i) {
        // A cross stores its genotypes individual by individual: csv marker k of individual i is
        // at i * nMark + k.
        const signed char g = c.geno[static_cast<std::size_t>(i) * nMark + k];
        // AB is impossible in DHL and RIL, BB in BC1 and AA in BC2. Such codes are stored as read
        // but counted, and they make missingGeno true.
        const bool bad = (g == kGenoAB && (crossType == kDHL || crossType == kRIL)) ||
                         (g == kGenoBB && crossType == kBC1) || (g == kGenoAA && crossType == kBC2);
        impossible += bad;
        data.missingGeno = data.missingGeno || bad || g == kGenoMissing;
        // The output runs marker by marker in map order, then family, then individual, so marker j
        // of individual p is at j * nProgTot + p.
        data.geno.push_back(g);
      }
    }
  }
  if (impossible > 0)
    warnings.push_back("Warning: " + std::to_string(impossible) + " genotypes that a " +
                       crossToken(crossType) +
                       " family cannot have are read as missing by the engine");
}

}  // namespace

double traitShiftFor(double minMean, double sd) {
  // A mean at least one sd above 0 gets no shift.
  if (minMean >= sd) return 0.0;
  const double need = 5.0 * sd - minMean;
  // step is the largest power of ten not above need, and the loop takes the first of 1, 2, 5 or 10
  // steps that reaches it. minMean -3 with sd 1.414 needs 10.07, so step is 10 and the shift is
  // 20.
  double step = std::pow(10.0, std::floor(std::log10(need)));
  for (double k : {1.0, 2.0, 5.0, 10.0}) {
    if (k * step >= need) return k * step;
  }
  return 10.0 * step;
}

std::string buildDataSet(const std::vector<Cross>& crosses, const std::vector<FamilyArg>& famArgs,
                         int crossType, const std::string& trait, const CodeOptions& codes,
                         DataSet& data, std::vector<std::string>& warnings, double traitScale) {
  // The data set is reset first, so on any error it holds only the pieces built before it.
  data = DataSet{};
  data.crossType = crossType;
  data.traitScale = traitScale;
  // The negated test also refuses NaN.
  if (!(traitScale > 0.0) || !std::isfinite(traitScale)) return "the trait scale must be above 0";
  if (crosses.empty()) return "no family given";
  if (std::string e = checkSharedMap(crosses); !e.empty()) return e;
  std::vector<int> order;
  if (std::string e = buildMap(crosses[0], data, order, warnings); !e.empty()) return e;
  double minMean = 0.0, maxSd = 0.0;
  for (std::size_t f = 0; f < crosses.size(); ++f) {
    double mean = 0.0, sd = 0.0;
    if (std::string e = addFamily(crosses[f], static_cast<int>(f), famArgs[f], trait, codes,
                                  traitScale, data, mean, sd);
        !e.empty())
      return e;
    // minMean starts from the first family's mean rather than 0, so positive means are compared
    // among themselves.
    minMean = f == 0 ? mean : std::min(minMean, mean);
    maxSd = std::max(maxSd, sd);
  }
  // One shift, chosen from the smallest family mean and the largest sd, is applied to all
  // families.
  data.traitShift = traitShiftFor(minMean, maxSd);
  if (std::string e = shiftTraits(crosses, data); !e.empty()) return e;
  if (data.traitShift != 0.0)
    warnings.push_back("Warning: the smallest family mean of trait " + quoted(data.traitName) +
                       " is " + numerics::fmtG(minMean) + " (standard deviation up to " +
                       numerics::fmtG(maxSd) + "); the engine's family means lie above 0, so " +
                       formats::exactReal(data.traitShift) +
                       " is added to every value (recorded in " + formats::kImportNamesFile + ")");
  // Founders from 0 to nPar - 1 that no family names are reported. Families (4,1) and (1,3) give
  // nPar 5 and leave "0, 2".
  std::vector<bool> used(data.nPar, false);
  for (std::size_t f = 0; f < famArgs.size(); ++f)
    used[famArgs[f].parent1] = used[famArgs[f].parent2] = true;
  std::string unused;
  for (int p = 0; p < data.nPar; ++p)
    if (!used[p]) unused += (unused.empty() ? "" : ", ") + std::to_string(p);
  if (!unused.empty())
    warnings.push_back("Warning: founders " + unused +
                       " have no family; the founders are numbered 0 .. " +
                       std::to_string(data.nPar - 1) + " from the largest index given");
  long long nDominant = 0;
  for (const Cross& c : crosses) nDominant += c.nDominant;
  if (nDominant > 0)
    warnings.push_back("Warning: " + std::to_string(nDominant) +
                       (nDominant == 1 ? " dominant genotype (not-AA or not-BB) is"
                                       : " dominant genotypes (not-AA or not-BB) are") +
                       " read as missing");
  // Genotypes come last, so the impossible-genotype warning follows every other warning.
  addGenotypes(crosses, order, crossType, data, warnings);
  return {};
}

}  // namespace rqtl
