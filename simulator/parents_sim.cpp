/*
 * Sets up the founder parents. It sizes the allele tables, draws QTL allele values and assigns
 * alleles to founders. It also builds each founder's marker alleles and writes the F1 file from
 * them. Every random draw comes from the Rng passed in, in a fixed order, so reordering draws
 * changes all results for a given seed.
 */
#include "simulator/parents_sim.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "numerics/textfmt.h"

namespace simulator {

void sizeAlleleTables(const SimulationSettings& s, AlleleTables& t) {
  formats::sizeAlleleTables(s.nAllele, s.nPar, t);
}

void drawAlleleValues(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t) {
  // Every draw is made before any scaling.
  for (int q = 0; q < s.nQtlTot; ++q) {
    for (int a = 0; a < s.nAllele[q]; ++a) t.val(q, a) = numerics::normDraw(rng);
  }
  // After centring and dividing by sd, the values at a QTL have mean 0 and population variance 1;
  // the scale then sets that variance to qtlVar × k. For example, qtlVar 0.3 with k = 0.5 gives a
  // scale of about 0.387.
  const double k = s.crossCode == 1 ? 0.25 : 0.5;
  for (int q = 0; q < s.nQtlTot; ++q) {
    const int nAl = s.nAllele[q];
    double sum = 0.0;
    for (int a = 0; a < nAl; ++a) sum += t.val(q, a);
    const double mean = sum / nAl;
    for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) - mean;
    double sumSq = 0.0;
    for (int a = 0; a < nAl; ++a) sumSq += t.val(q, a) * t.val(q, a);
    // The sd divides by the allele count, not by count minus one.
    const double sd = std::sqrt(sumSq / nAl);
    // A single allele (or equal draws) centres to 0 and has nothing to scale.
    if (sd > 0.0) {
      for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) / sd;
    }
    const double scale = std::sqrt(s.qtlVar[q] * k);
    for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) * scale;
  }
}

void drawConfiguration(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t) {
  const int nPar = s.nPar;
  // Each founder independently gets allele index floor(u × nAllele[q]).
  if (s.sampleAlleles) {
    for (int q = 0; q < s.nQtlTot; ++q) {
      for (int p = 0; p < nPar; ++p) {
        t.cnf(q, p) = static_cast<std::int32_t>(numerics::unifDraw(rng) * s.nAllele[q]);
      }
    }
    return;
  }
  for (int q = 0; q < s.nQtlTot; ++q) {
    // Only alleles 0 to n−1 are handed out. With more alleles than founders, the higher ones never
    // occur.
    const int n = std::min(s.nAllele[q], nPar);
    for (int p = 0; p < nPar; ++p) t.cnf(q, p) = -1;
    // Alleles 0 .. n-1 each go to a founder that has none yet; n <= nPar
    // keeps a free founder within reach of every draw.
    for (int a = 0; a < n; ++a) {
      int p = 0;
      do {
        // Draws a founder again until it finds one with no allele yet.
        p = static_cast<int>(numerics::unifDraw(rng) * nPar);
      } while (t.cnf(q, p) != -1);
      t.cnf(q, p) = a;
    }
    for (int p = 0; p < nPar; ++p) {
      // Every remaining founder gets one of the n alleles at random, so each of 0 to n−1 is
      // carried by at least one founder.
      if (t.cnf(q, p) == -1) t.cnf(q, p) = static_cast<std::int32_t>(numerics::unifDraw(rng) * n);
    }
  }
}

std::vector<char> founderAlleles(long long nMark, int nPar) {
  // Row k holds nPar characters. Founder p carries the digit of p % 10 at every marker, so
  // founders 0 and 10 share '0'.
  std::vector<char> alleles(static_cast<std::size_t>(nMark) * nPar);
  for (long long k = 0; k < nMark; ++k) {
    for (int p = 0; p < nPar; ++p) {
      alleles[static_cast<std::size_t>(k) * nPar + p] = static_cast<char>('0' + p % 10);
    }
  }
  return alleles;
}

void writeF1File(std::ostream& file, const SimulationSettings& s, const MarkerMap& map,
                 const std::vector<char>& alleles) {
  std::string line;
  for (std::size_t k = 0; k < map.markPos.size(); ++k) {
    const char* row = alleles.data() + k * s.nPar;
    line = markerLabel(map.markChr[k], map.markNum[k]);
    line += formats::kF1Gap;
    for (int f = 0; f < s.nFam; ++f) {
      // Two characters per family, one from each parent's founder, followed by the gap.
      line += row[s.parent1[f]];
      line += row[s.parent2[f]];
      line += formats::kF1Gap;
    }
    line += '\n';
    file << line;
  }
}

}  // namespace simulator
