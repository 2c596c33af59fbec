/*
 * Reads and writes the simulator's allele tables. sizeAlleleTables must run first: it sets the row
 * widths that val and cnf index by and zeroes both tables. readAlleleValues and readConfiguration
 * then fill the tables from a TokenReader and stop at the first bad token, leaving a message in
 * the reader. The three writers format values, configuration and residuals as fixed-width logs,
 * and the two table logs can be read back as input.
 */
#include "formats/allelefiles.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "formats/paramlines.h"
#include "formats/simuparams.h"
#include "numerics/textfmt.h"

namespace formats {

namespace {

// Records text as r's failure about its last token; always false.
bool reject(TokenReader& r, const std::string& text) {
  r.fail(text);
  return false;
}

}  // namespace

void sizeAlleleTables(const std::vector<int>& nAllele, int nPar, AlleleTables& t) {
  t.nPar = nPar;
  // For example, nAllele {3, 1} with nPar 3 gives width 3, so value holds 6 entries and conf holds
  // 6.
  t.width = nPar;
  for (int a : nAllele) t.width = std::max(t.width, a);
  t.value.assign(nAllele.size() * t.width, 0.0);
  t.conf.assign(nAllele.size() * nPar, 0);
}

bool readAlleleValues(TokenReader& r, const std::vector<int>& nAllele, AlleleTables& t) {
  const int nQtl = static_cast<int>(nAllele.size());
  for (int q = 0; q < nQtl; ++q) {
    for (int a = 0; a < nAllele[q]; ++a) {
      const std::string what =
          "the value of allele " + std::to_string(a + 1) + " of QTL " + std::to_string(q + 1);
      // The label token is skipped without being checked, so the "QTL_01_Al_01" labels that
      // writeValueLog produces are accepted when a log is read back.
      if (!r.skip("the label of " + what) || !r.readReal(t.val(q, a), what)) return false;
      // The comparison is strict, so a value exactly at the bound passes: 1e100 is accepted and
      // 1e101 is refused.
      if (std::fabs(t.val(q, a)) > kSimuMaxAlleleValue) {
        return reject(r, what + " must lie within -" + fmtReal(kSimuMaxAlleleValue) + " .. " +
                             fmtReal(kSimuMaxAlleleValue) + ".");
      }
    }
  }
  return true;
}

bool readConfiguration(TokenReader& r, const std::vector<int>& nAllele, AlleleTables& t) {
  const int nQtl = static_cast<int>(nAllele.size());
  for (int p = 0; p < t.nPar; ++p) {
    // Founders are numbered from 0 in messages, while QTL and alleles are numbered from 1.
    const std::string founder = "founder parent " + std::to_string(p);
    if (!r.skip("the label of " + founder)) return false;
    for (int q = 0; q < nQtl; ++q) {
      const std::string what = "the allele of " + founder + " at QTL " + std::to_string(q + 1);
      int index = 0;
      if (!r.readInt(index, what)) return false;
      // Indices are 0-based: a QTL with 3 alleles accepts 0, 1 and 2, and refuses 3.
      if (index < 0 || index >= nAllele[q]) {
        return reject(r, what + " is " + std::to_string(index) + "; QTL " + std::to_string(q + 1) +
                             " has " + std::to_string(nAllele[q]) +
                             " alleles, numbered from 0 to " + std::to_string(nAllele[q] - 1) +
                             ".");
      }
      t.cnf(q, p) = index;
    }
  }
  return true;
}

void writeValueLog(std::ostream& file, const std::vector<int>& nAllele, const AlleleTables& t) {
  const int nQtl = static_cast<int>(nAllele.size());
  std::string line;
  for (int q = 1; q <= nQtl; ++q) {
    for (int a = 1; a <= nAllele[q - 1]; ++a) {
      // padLeft to 6 puts two spaces before "QTL_". Numbers below 10 get a leading zero, so q = 1,
      // a = 1 gives "  QTL_01_Al_01". From 100 upward the label grows wider.
      line = numerics::padLeft("QTL_", 6);
      if (q <= 9) line += '0';
      line += std::to_string(q);
      line += "_Al_";
      if (a <= 9) line += '0';
      line += std::to_string(a);
      line += "  ";
      // Truncation, not rounding: 0.123456 is written 0.1234, and -0.00004 is written 0.
      line += numerics::rjustG(numerics::trunc4(t.val(q - 1, a - 1)), 12);
      line += '\n';
      file << line;
    }
    file << '\n';
  }
  file << '\n';
}

void writeConfLog(std::ostream& file, int nQtl, const AlleleTables& t) {
  std::string line;
  for (int p = 1; p <= t.nPar; ++p) {
    line = numerics::padLeft("Par_", 6);
    if (p <= 9) line += '0';
    line += std::to_string(p);
    line += "  ";
    // p counts from 1 for the label, so the table is read at p - 1.
    for (int q = 0; q < nQtl; ++q) line += numerics::rjust(t.cnf(q, p - 1), 6);
    line += '\n';
    file << line;
  }
  file << '\n';
}

void writeResidualLog(std::ostream& file, const std::vector<int>& famSize,
                      const std::vector<double>& residual) {
  std::string text = "\n";
  std::size_t k = 0;
  for (int size : famSize) {
    // k runs on across families while i restarts at 0 for each one. A family of 12 therefore
    // breaks after its tenth value and leaves two values for the next family to continue. residual
    // must hold at least the sum of famSize entries.
    for (long long i = 0; i < size; ++i, ++k) {
      text += numerics::rjustG(numerics::trunc4(residual[k]), 10);
      if (i % 10 == 9) text += '\n';
    }
  }
  file << text;
}

}  // namespace formats
