/*
 * Reads the pedigree text into the pedigree record and derives its per-founder tables and the row
 * of Stirling numbers S(nPar, k). Small founder counts use a closed-form recurrence over exact
 * 128-bit powers and factorials. Larger ones use the additive triangle.
 */
#include "engine/data/pedigree.h"

#include <algorithm>

#include "engine/data/datasize.h"
#include "formats/pedigree.h"

namespace engine {

namespace {

// k^e and m! as exact integers while they fit, rounded once to double.
double exactPower(int k, int e) {
  unsigned __int128 v = 1;
  for (int i = 0; i < e; ++i) {
    // The check runs before each multiplication, and once the next product would overflow 128
    // bits, the remaining factors are applied in double.
    if (v > (~static_cast<unsigned __int128>(0)) / static_cast<unsigned>(k)) {
      double d = static_cast<double>(v);
      for (; i < e; ++i) d *= k;
      return d;
    }
    v *= static_cast<unsigned>(k);
  }
  return static_cast<double>(v);
}

double exactFactorial(int m) {
  unsigned __int128 v = 1;
  for (int i = 2; i <= m; ++i) {
    if (v > (~static_cast<unsigned __int128>(0)) / static_cast<unsigned>(i)) {
      double d = static_cast<double>(v);
      for (; i <= m; ++i) d *= i;
      return d;
    }
    v *= static_cast<unsigned>(i);
  }
  return static_cast<double>(v);
}

}  // namespace

std::vector<double> stirlingRow(int n) {
  std::vector<double> s(static_cast<std::size_t>(n), 0.0);
  if (n > kStirlingClosedFormMax) {
    // Triangle S(m,k) = k S(m-1,k) + S(m-1,k-1): positive terms only, no cancellation.
    std::vector<double> prev(static_cast<std::size_t>(n) + 1, 0.0), cur(prev.size(), 0.0);
    // prev[0] = 1 is S(0,0); after round m, prev[k] holds S(m,k), so after n rounds prev[1..n] is
    // the requested row.
    prev[0] = 1.0;
    for (int m = 1; m <= n; ++m) {
      cur[0] = 0.0;
      for (int k = 1; k <= m; ++k) cur[k] = k * prev[k] + prev[k - 1];
      std::swap(prev, cur);
    }
    for (int k = 1; k <= n; ++k) s[k - 1] = prev[k];
    return s;
  }
  for (int k = 1; k <= n; ++k) {
    double v;
    if (k == 1 || k == n) {
      v = 1.0;
    } else if (k == 2) {
      // S(n,2) = 2^(n-1) - 1: for n = 5 this gives 15.
      v = exactPower(2, n - 1) - 1.0;
    } else if (k == n - 1) {
      // S(n,n-1) is n choose 2.
      v = static_cast<double>(static_cast<long long>(n) * (n - 1) / 2);
    } else {
      double sum = 0.0;
      // Earlier entries of s are already final. For S(5,3): sum = S(5,1)/2! + S(5,2)/1! = 0.5 + 15
      // = 15.5, and 3^4/2! - 15.5 = 40.5 - 15.5 = 25.
      for (int i = 1; i <= k - 1; ++i) sum = sum + s[i - 1] / exactFactorial(k - i);
      v = exactPower(k, n - 1) / exactFactorial(k - 1) - sum;
    }
    s[k - 1] = v;
  }
  return s;
}

void buildParentTables(Pedigree& ped) {
  ped.maxFamSize = 0;
  for (int f = 0; f < ped.nFam; ++f) ped.maxFamSize = std::max(ped.maxFamSize, ped.famSize[f]);
  ped.nFamOfPar.assign(ped.nPar, 0);
  ped.famOfPar.assign(ped.nPar, 2 * ped.nFam, -1);
  for (int f = 0; f < ped.nFam; ++f) {
    // Each family is appended once per parent slot, so a family with the same founder twice takes
    // two of that founder's 2 * nFam columns.
    for (int p : {ped.parent1[f], ped.parent2[f]}) ped.famOfPar[p][ped.nFamOfPar[p]++] = f;
  }
}

Status parsePedigree(std::string text, const std::string& fileName, Pedigree& ped) {
  formats::TokenReader tok(fileName, std::move(text));
  formats::PedigreeFile file;
  // ped is reset first, so any failure leaves an empty pedigree.
  ped = Pedigree{};
  if (Status s = formats::readPedigree(tok, file, kMaxFounders); !s.ok()) return s;
  // The table size is checked against the budget before buildParentTables allocates the nPar by 2
  // * nFam table.
  if (!numerics::fitsBudget(pedigreeTableSize(file.nPar, file.nFam))) return tooMuchData();
  ped.nFam = file.nFam;
  ped.nPar = file.nPar;
  ped.famSize = std::move(file.famSize);
  ped.parent1 = std::move(file.parent1);
  ped.parent2 = std::move(file.parent2);
  buildParentTables(ped);
  ped.stirling = stirlingRow(ped.nPar);
  return {};
}

}  // namespace engine
