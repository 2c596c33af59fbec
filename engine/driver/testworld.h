// A small hand-built data set for the driver's tests: two chromosomes, four
// founders, three families with a few missing marker genotypes.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/model.h"
#include "engine/data/settings.h"

namespace engine::testing {

// A data set whose fields take fixed values; crossType and nInd change the marker codes and the
// family sizes.
struct TestWorld {
  AnalysisSettings set;
  GenomeMap genome;
  Pedigree ped;
  std::vector<FamilyData> fams;

  explicit TestWorld(CrossType crossType = CrossType::DHL, int nInd = 8) {
    set.crossType = crossType;
    set.mcmcType = McmcType::metropolisHastings;
    set.nChr = 2;
    set.chrLen = {60.0, 40.0};
    set.nMarkPerChr = {3, 1};
    set.nQtlPerChr = {1, 1};
    set.nQTL = 2;
    set.qtlChr = {0, 1};
    set.qDist = {25.0, 15.0};
    // qGenPos is the position along the whole genome: chromosome 1 starts at 60, so its QTL at 15
    // cM sits at 75.
    set.qGenPos = {25.0, 75.0};
    set.nAl = {2.0, 4.0};
    set.sigQ = {0.5, 0.3};
    set.qtlModel = 'r';
    set.maxQtlVar = 2.0;
    set.radQtlVar = 0.1;
    set.varQtlNum = 'n';
    set.varAlNum = 'n';
    set.overdisperse = 'n';
    set.singleVar = 'y';
    set.missingMarkers = 'y';
    set.saveMix = 'y';
    set.saveMCerr = 'y';
    set.burnIn = 20;
    // With nIter 200 a Monte-Carlo block is 200 / 100 = 2 iterations long, which at thin 2 is one
    // saved sample per block.
    set.nIter = 200;
    set.thin = 2;
    set.binRes = 2;
    set.maxFamMean = 100.0;
    set.radFamMean = 0.5;
    set.maxFamVar = 100.0;
    set.radFamVar = 0.1;

    genome.nChr = 2;
    genome.chrLen = set.chrLen;
    genome.genomeLen = 100.0;
    // maxChrLen is the longer chromosome, 60 cM, and it sizes the bins: trunc(60 / 2) + 1 = 31 per
    // chromosome.
    genome.maxChrLen = 60.0;
    genome.chrStart = {0.0, 60.0};
    genome.nMarkPerChr = set.nMarkPerChr;
    genome.binRes = 2;

    ped.nFam = 3;
    ped.nPar = 4;
    // Family k crosses founders parent1[k] and parent2[k]: 0×1, 2×3 and 1×2, so founders 1 and 2
    // each appear in two families.
    ped.parent1 = {0, 2, 1};
    ped.parent2 = {1, 3, 2};
    ped.famSize = {nInd, nInd, nInd};
    ped.maxFamSize = nInd;
    // This call comes after the parent lists are set, because setFounders reads them.
    setFounders(4);

    // Marker positions: chromosome 0 at 10, 30, 50; chromosome 1 at 20.
    const int markChr[4] = {0, 0, 0, 1};
    const double markPos[4] = {10.0, 30.0, 50.0, 20.0};
    const char codes[] = {'0', '1', '2'};
    for (int k = 0; k < 3; ++k) {
      FamilyData f;
      f.nInd = nInd;
      f.parent1 = ped.parent1[k];
      f.parent2 = ped.parent2[k];
      f.nMark = 4;
      f.markChr.assign(markChr, markChr + 4);
      f.markPos.assign(markPos, markPos + 4);
      f.nMarkPerChr = {3, 1};
      // markFirst gives the first marker index of each chromosome plus an end entry: markers 0 to
      // 2 on chromosome 0 and marker 3 on chromosome 1.
      f.markFirst = {0, 3, 4};
      f.geno.assign(4, nInd, '0');
      f.qtlGeno.assign(maxQTL, nInd, 0);
      double sum = 0.0;
      for (int i = 0; i < nInd; ++i) {
        for (int m = 0; m < 4; ++m) {
          // A fixed genotype code is taken from the individual, marker and family; mod 5 and then
          // mod 3 gives 0, 1 or 2.
          int code = (i * 7 + m * 3 + k) % 5 % 3;
          // DHL and RIL turn code 1 into 2, BC1 turns 2 into 0, and BC2 turns 0 into 2, so each of
          // these crosses uses only two of the three codes.
          if (crossType == CrossType::DHL || crossType == CrossType::RIL)
            code = code == 1 ? 2 : code;
          if (crossType == CrossType::BC1) code = code == 2 ? 0 : code;
          if (crossType == CrossType::BC2) code = code == 0 ? 2 : code;
          f.geno[m][i] = codes[code];
          // Where i + 2m + k is a multiple of 6, the genotype is replaced by '8' flagged with
          // kMissingInData.
          if ((i + 2 * m + k) % 6 == 0) {
            f.geno[m][i] = '8' | kMissingInData;
          }
        }
        // The phenotype rises by 0.6 per code step of marker 1 through genoCode, and the sine term
        // adds spread within each family.
        const double y =
            10.0 + 2.0 * k + std::sin(1.7 * i + k) + 0.6 * (genoCode(f.geno[1][i]) - '0');
        f.y.push_back(y);
        sum += y;
      }
      f.famMean = sum / nInd;
      double ss = 0.0;
      for (double y : f.y) ss += (y - f.famMean) * (y - f.famMean);
      // This is the sample variance with n - 1, so nInd must be at least 2.
      f.famVar = ss / (nInd - 1);
      fams.push_back(f);
    }
  }

  // Founder tables for nPar founders (the families use founders 0 .. 3).
  void setFounders(int nPar) {
    ped.nPar = nPar;
    ped.nFamOfPar.assign(nPar, 0);
    ped.famOfPar.assign(nPar, ped.nFam, -1);
    // Each founder's family list is filled in family order, and -1 marks the slots left unused.
    for (int f = 0; f < ped.nFam; ++f) {
      for (int p : {ped.parent1[f], ped.parent2[f]}) ped.famOfPar[p][ped.nFamOfPar[p]++] = f;
    }
    // Stirling numbers of the second kind S(nPar, k).
    std::vector<std::vector<double>> S(nPar + 1, std::vector<double>(nPar + 1, 0.0));
    S[0][0] = 1.0;
    // The recurrence is S(n,k) = k·S(n-1,k) + S(n-1,k-1); for nPar 4, stirling holds S(4,1..4) =
    // 1, 7, 6, 1.
    for (int n = 1; n <= nPar; ++n)
      for (int k = 1; k <= n; ++k) S[n][k] = k * S[n - 1][k] + S[n - 1][k - 1];
    ped.stirling.assign(S[nPar].begin() + 1, S[nPar].end());
  }
};

}  // namespace engine::testing
