// Founder effects along the chromosomes: in every posterior bin (the bins of
// the intensity), each founder's posterior mean allele value over the sampled
// QTL that lie in the bin. Where the intensity says where QTL are, this says
// which founders' alleles raise or lower the trait there, bin by bin.
#pragma once

#include <string>
#include <vector>

#include "formats/chainfile.h"
#include "report/figures.h"

namespace report {

struct Report;

// Bins holding fewer sampled QTL than this are left out: their means rest on
// too few draws to be worth a line.
inline constexpr int kMinAlongDraws = 10;

// One bin of one chromosome.
struct AlongBin {
  int chromosome = 0;        // from 1, as in the result file names
  double positionCM = 0;     // centre of the bin, cM from the chromosome's start
  int nDraws = 0;            // sampled QTL in the bin (a sample with two there adds both)
  std::vector<double> mean;  // [founder] posterior mean of the founder's centred allele
                             // value over those QTL, engine scale
};

// The bins of every chromosome (lengths chrLen, cM; bins of binCM, the last
// one shorter when the length is no multiple) that hold at least minDraws
// sampled QTL with a value for each of nPar founders, in chromosome and
// position order. One pass over the samples of the chains.
std::vector<AlongBin> effectsAlong(const std::vector<const ChainFile*>& chains,
                                   const std::vector<double>& chrLen, double binCM, int nPar,
                                   int minDraws = kMinAlongDraws);

// effects_along.tsv: chromosome position_cM founder mean n_draws, one row per
// kept bin and founder, engine scale and indices; empty when there are no
// kept bins.
std::string effectsAlongTable(const Report& r);

// The values the figure of one chromosome spans, in the trait's units, 0
// included; a figure whose values fail drawableRange (plotgeom.h) is left
// empty with a line saying so.
std::vector<double> effectsAlongSeries(const Report& r, int chromosome);

// The figure of one chromosome: one line per founder through the kept bins
// (broken where a bin is left out), in the trait's units, founders named;
// empty when the chromosome has no kept bin.
std::string effectsAlongSvg(const Report& r, int chromosome);

// The page's section: a heading, a line saying how to read it and one figure
// per chromosome with kept bins; empty when there are none.
std::string effectsAlongHtml(const Report& r, std::vector<Figure>* files = nullptr);

}  // namespace report
