// Allele bookkeeping of one QTL slot: building the table from a compact
// configuration, and the small list operations the allele moves share.
#pragma once

#include "engine/data/model.h"

namespace engine {

// Gives the table its sizes for nPar founders ([nPar+1] lists, an
// [nPar+1][nPar+1] founder table, [nPar] value sums), every cell -1 (sums 0).
// Done once per meta-run; the moves never resize a table.
void sizeAlleleTable(AlleleTable& t, int nPar);

// Builds the allele lists of one QTL from its configuration: cnf[p] is the
// label (0 .. nAl-1) of founder p. Each label's founders are listed in
// increasing founder order; labels carried by no founder are dropped, so nAl
// becomes the number of labels in use. alInUse holds the labels in use in
// increasing order, alFree the other labels 0 .. nPar-1 in increasing order;
// nShared counts the labels carried by two founders or more. avpSum is left
// as it is. REQUIRES: t sized for nPar; 0 <= cnf[p] < nAl <= nPar.
void buildAlleleTable(int nPar, const int* cnf, AlleleTable& t, double& nAl, double& nShared);

// The label of the (k+1)-th allele, in increasing label order, carried by two
// founders or more; -1 when there are not that many.
int nthSharedLabel(const AlleleTable& t, int nPar, int k);

// Removes entry m from the founder list of label a (length n); the entries
// after it move one place forward and the freed cell becomes -1. The count
// nParOfAl is not changed.
void removeFromList(AlleleTable& t, int a, int n, int m);

}  // namespace engine
