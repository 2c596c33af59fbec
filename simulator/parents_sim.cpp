#include "simulator/parents_sim.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "numerics/textfmt.h"

namespace simulator {

void sizeAlleleTables(const SimulationSettings& s, AlleleTables& t) {
  t.nPar = s.nPar;
  t.width = s.nPar;
  for (int a : s.nAllele) t.width = std::max(t.width, a);
  t.value.assign(static_cast<std::size_t>(s.nQtlTot) * t.width, 0.0);
  t.conf.assign(static_cast<std::size_t>(s.nQtlTot) * s.nPar, 0);
}

void drawAlleleValues(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t) {
  // Every draw is made before any scaling.
  for (int q = 0; q < s.nQtlTot; ++q) {
    for (int a = 0; a < s.nAllele[q]; ++a) t.val(q, a) = numerics::normDraw(rng);
  }
  const double k = s.crossCode == 1 ? 0.25 : 0.5;
  for (int q = 0; q < s.nQtlTot; ++q) {
    const int nAl = s.nAllele[q];
    double sum = 0.0;
    for (int a = 0; a < nAl; ++a) sum += t.val(q, a);
    const double mean = sum / nAl;
    for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) - mean;
    double sumSq = 0.0;
    for (int a = 0; a < nAl; ++a) sumSq += t.val(q, a) * t.val(q, a);
    const double sd = std::sqrt(sumSq / nAl);
    // A single allele (or equal draws) centres to 0 and has nothing to scale.
    if (sd > 0.0) {
      for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) / sd;
    }
    const double scale = std::sqrt(s.qtlVar[q] * k);
    for (int a = 0; a < nAl; ++a) t.val(q, a) = t.val(q, a) * scale;
  }
}

bool readAlleleValues(TokenReader& r, const SimulationSettings& s, AlleleTables& t) {
  for (int q = 0; q < s.nQtlTot; ++q) {
    for (int a = 0; a < s.nAllele[q]; ++a) {
      const std::string what =
          "the value of allele " + std::to_string(a + 1) + " of QTL " + std::to_string(q + 1);
      if (!r.skip("the label of " + what) || !r.readReal(t.val(q, a), what)) return false;
    }
  }
  return true;
}

void drawConfiguration(const SimulationSettings& s, numerics::Rng& rng, AlleleTables& t) {
  const int nPar = s.nPar;
  if (s.sampleAlleles) {
    for (int q = 0; q < s.nQtlTot; ++q) {
      for (int p = 0; p < nPar; ++p) {
        t.cnf(q, p) = static_cast<std::int32_t>(numerics::unifDraw(rng) * s.nAllele[q]);
      }
    }
    return;
  }
  for (int q = 0; q < s.nQtlTot; ++q) {
    const int n = std::min(s.nAllele[q], nPar);
    for (int p = 0; p < nPar; ++p) t.cnf(q, p) = -1;
    // Alleles 0 .. n-1 each go to a founder that has none yet; n <= nPar
    // keeps a free founder within reach of every draw.
    for (int a = 0; a < n; ++a) {
      int p = 0;
      do {
        p = static_cast<int>(numerics::unifDraw(rng) * nPar);
      } while (t.cnf(q, p) != -1);
      t.cnf(q, p) = a;
    }
    for (int p = 0; p < nPar; ++p) {
      if (t.cnf(q, p) == -1) t.cnf(q, p) = static_cast<std::int32_t>(numerics::unifDraw(rng) * n);
    }
  }
}

bool readConfiguration(TokenReader& r, const SimulationSettings& s, AlleleTables& t) {
  for (int p = 0; p < s.nPar; ++p) {
    const std::string founder = "founder parent " + std::to_string(p);
    if (!r.skip("the label of " + founder)) return false;
    for (int q = 0; q < s.nQtlTot; ++q) {
      const std::string what = "the allele of " + founder + " at QTL " + std::to_string(q + 1);
      int index = 0;
      if (!r.readInt(index, what)) return false;
      if (index < 0 || index >= s.nAllele[q]) {
        return reject(r, what + " is " + std::to_string(index) + "; QTL " + std::to_string(q + 1) +
                             " has " + std::to_string(s.nAllele[q]) +
                             " alleles, numbered from 0 to " + std::to_string(s.nAllele[q] - 1) +
                             ".");
      }
      t.cnf(q, p) = index;
    }
  }
  return true;
}

void writeValueLog(std::ostream& file, const SimulationSettings& s, const AlleleTables& t) {
  std::string line;
  for (int q = 1; q <= s.nQtlTot; ++q) {
    for (int a = 1; a <= s.nAllele[q - 1]; ++a) {
      line = numerics::padLeft("QTL_", 6);
      if (q <= 9) line += '0';
      line += std::to_string(q);
      line += "_Al_";
      if (a <= 9) line += '0';
      line += std::to_string(a);
      line += "  ";
      line += numerics::rjustG(numerics::trunc4(t.val(q - 1, a - 1)), 12);
      line += '\n';
      file << line;
    }
    file << '\n';
  }
  file << '\n';
}

void writeConfLog(std::ostream& file, const SimulationSettings& s, const AlleleTables& t) {
  std::string line;
  for (int p = 1; p <= s.nPar; ++p) {
    line = numerics::padLeft("Par_", 6);
    if (p <= 9) line += '0';
    line += std::to_string(p);
    line += "  ";
    for (int q = 0; q < s.nQtlTot; ++q) line += numerics::rjust(t.cnf(q, p - 1), 6);
    line += '\n';
    file << line;
  }
  file << '\n';
}

std::vector<char> founderAlleles(long long nMark, int nPar) {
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
      line += row[s.parent1[f]];
      line += row[s.parent2[f]];
      line += formats::kF1Gap;
    }
    line += '\n';
    file << line;
  }
}

}  // namespace simulator
