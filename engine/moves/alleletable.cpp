/*
 * Keeps the founder lists of one QTL's alleles, with labels as the columns of parOfAl and list
 * positions as its rows. sizeAlleleTable sizes the table once, buildAlleleTable fills it from a
 * configuration, and nthSharedLabel and removeFromList read and edit the lists.
 */
#include "engine/moves/alleletable.h"

namespace engine {

void sizeAlleleTable(AlleleTable& t, int nPar) {
  t.alInUse.assign(nPar + 1, -1);
  t.alFree.assign(nPar + 1, -1);
  t.nParOfAl.assign(nPar + 1, 0);
  t.parOfAl.assign(nPar + 1, nPar + 1, -1);
  t.avpSum.assign(nPar, 0.0);
}

void buildAlleleTable(int nPar, const int* cnf, AlleleTable& t, double& nAl, double& nShared) {
  const int nLabel = static_cast<int>(nAl);
  int inUse = 0;
  int nFree = 0;
  int shared = 0;
  // Label nPar is only cleared, never listed. For example, nPar 3, cnf {0,0,2} and nAl 3 give
  // alInUse {0,2}, alFree {1}, nAl 2 and nShared 1.
  for (int a = 0; a <= nPar; ++a) {
    int n = 0;
    if (a < nLabel) {
      for (int p = 0; p < nPar; ++p) {
        if (cnf[p] == a) t.parOfAl[n++][a] = p;
      }
    }
    t.nParOfAl[a] = n;
    for (int j = n; j <= nPar; ++j) t.parOfAl[j][a] = -1;
    if (a == nPar) break;
    if (n > 0) {
      t.alInUse[inUse++] = a;
      if (n > 1) ++shared;
    } else {
      t.alFree[nFree++] = a;
    }
  }
  // Cells past the filled part are reset to -1, so entries left from a previous build do not stay
  // behind.
  for (int i = inUse; i <= nPar; ++i) t.alInUse[i] = -1;
  for (int i = nFree; i <= nPar; ++i) t.alFree[i] = -1;
  nAl = inUse;
  nShared = shared;
}

int nthSharedLabel(const AlleleTable& t, int nPar, int k) {
  for (int a = 0; a < nPar; ++a) {
    if (t.nParOfAl[a] >= 2) {
      if (k == 0) return a;
      --k;
    }
  }
  return -1;
}

void removeFromList(AlleleTable& t, int a, int n, int m) {
  for (int s = m; s + 1 < n; ++s) t.parOfAl[s][a] = t.parOfAl[s + 1][a];
  t.parOfAl[n - 1][a] = -1;
}

}  // namespace engine
