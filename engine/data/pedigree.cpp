#include "engine/data/pedigree.h"

#include <algorithm>

#include "formats/tokens.h"

namespace engine {

using formats::TokenReader;

namespace {

std::string famName(int f) {
  return "Family_" + std::to_string(f + 1);
}

// k^e and m! as exact integers while they fit, rounded once to double.
double exactPower(int k, int e) {
  unsigned __int128 v = 1;
  for (int i = 0; i < e; ++i) {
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
      v = exactPower(2, n - 1) - 1.0;
    } else if (k == n - 1) {
      v = static_cast<double>(static_cast<long long>(n) * (n - 1) / 2);
    } else {
      double sum = 0.0;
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
    for (int p : {ped.parent1[f], ped.parent2[f]}) ped.famOfPar[p][ped.nFamOfPar[p]++] = f;
  }
}

Status parsePedigree(std::string text, const std::string& fileName, Pedigree& ped) {
  TokenReader tok(fileName, std::move(text));
  ped = Pedigree{};
  if (Status s = tok.skip("the cross-type label"); !s.ok()) return s;
  if (Status s = tok.skip("the cross type"); !s.ok()) return s;
  if (Status s = tok.skip("the label of the number of families"); !s.ok()) return s;
  if (Status s = tok.readInt(ped.nFam, "the number of families"); !s.ok()) return s;
  if (ped.nFam < 1) return tok.fail("the number of families must be at least 1");
  if (Status s = tok.skip("the label of the number of founder parents"); !s.ok()) return s;
  if (Status s = tok.readInt(ped.nPar, "the number of founder parents"); !s.ok()) return s;
  if (ped.nPar < 1 || ped.nPar > kMaxFounders)
    return tok.fail("the number of founder parents must be 1 .. " + std::to_string(kMaxFounders) +
                    ", found " + std::to_string(ped.nPar));
  for (int f = 0; f < ped.nFam; ++f) {
    const std::string fam = famName(f);
    int size = 0, p1 = 0, p2 = 0;
    if (Status s = tok.skip("the line of " + fam); !s.ok()) return s;
    if (Status s = tok.readInt(size, "the size of " + fam); !s.ok()) return s;
    if (size < 0) return tok.fail("the size of " + fam + " must be at least 0");
    if (Status s = tok.readInt(p1, "parent1 of " + fam); !s.ok()) return s;
    if (p1 < 0 || p1 >= ped.nPar)
      return tok.fail("parent1 of " + fam + " must be 0 .. " + std::to_string(ped.nPar - 1) +
                      ", found " + std::to_string(p1));
    if (Status s = tok.readInt(p2, "parent2 of " + fam); !s.ok()) return s;
    if (p2 < 0 || p2 >= ped.nPar)
      return tok.fail("parent2 of " + fam + " must be 0 .. " + std::to_string(ped.nPar - 1) +
                      ", found " + std::to_string(p2));
    ped.famSize.push_back(size);
    ped.parent1.push_back(p1);
    ped.parent2.push_back(p2);
  }
  buildParentTables(ped);
  ped.stirling = stirlingRow(ped.nPar);
  return {};
}

}  // namespace engine
