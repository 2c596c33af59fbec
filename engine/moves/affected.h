// The families a proposal affects: each listed once, in the order they are
// first met, evaluated under a temporary founder-value table, and given their
// new likelihoods when the proposal is accepted. Uses the scratch space of the
// chain, so nothing is allocated.
#pragma once

#include "engine/moves/chain.h"
#include "engine/moves/likelihood.h"

namespace engine {

// Appends the families of founder p (famOfPar order) not yet listed.
inline void addFamiliesOf(const Pedigree& ped, int p, MoveScratch& s, int& nList) {
  const int* list = ped.famOfPar[p];
  for (int k = 0; k < ped.nFamOfPar[p]; ++k) {
    const int f = list[k];
    if (!s.famMark[f]) {
      s.famMark[f] = 1;
      s.famList[nList++] = f;
    }
  }
}

// Evaluates the listed families under parVal into scratch.newLogL and sums
// the new and the cached log likelihoods in list order. Clears the marks.
inline void evalListed(Chain& ch, int nList, const Table<double>& parVal, double& sNew,
                       double& sOld) {
  MoveScratch& s = ch.scratch;
  familyLogLiks(ch.st, ch.fams, s.famList.data(), nList, parVal, s.newLogL.data());
  sNew = 0.0;
  sOld = 0.0;
  for (int k = 0; k < nList; ++k) {
    const int f = s.famList[k];
    s.famMark[f] = 0;
    sNew += s.newLogL[f];
    sOld += ch.fams[f].logL;
  }
}

// Stores the new likelihoods of the listed families (an accepted proposal).
inline void acceptListed(Chain& ch, int nList) {
  for (int k = 0; k < nList; ++k) {
    const int f = ch.scratch.famList[k];
    ch.fams[f].logL = ch.scratch.newLogL[f];
  }
}

}  // namespace engine
