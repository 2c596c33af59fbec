// The analysis driver: one Markov chain from its start to its result lines.
//
// Each iteration runs the sweep of moves in a fixed order (each move only
// when the analysis type and settings call for it), then the posterior
// bookkeeping: bin counts on every post-burn-in iteration, the likelihood
// offset on the thinned burn-in samples, and the saved samples (chain file,
// founder value sums, Monte-Carlo error blocks) every thin-th iteration
// afterwards.
#include "engine/driver/driver.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>

#include "engine/driver/chaininit.h"
#include "engine/driver/posterior.h"
#include "engine/driver/resultlines.h"
#include "engine/moves/chain.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "engine/moves/sweep.h"
#include "formats/resultnames.h"
#include "numerics/textfmt.h"

namespace engine {

using formats::chainFileName;
using formats::intensityFileName;
using formats::mcErrFileName;
using formats::varianceFileName;

namespace {

// A result file the driver appends to; a failed write is reported once per
// analysis on the console and the run goes on.
struct ResultSink {
  std::string name;
  bool warned = false;

  void check(bool ok, std::ostream& out) {
    if (ok || warned) return;
    warned = true;
    out << "\n  WARNING: a line could not be written to " << name << "\n";
  }
};

// Appends text to a file in dir, opening and closing it around the write.
bool appendTo(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::ofstream f(dir / name, std::ios::out | std::ios::app | std::ios::binary);
  if (!f) return false;
  f << text;
  f.close();
  return !f.fail();
}

double totalLogL(const std::vector<FamilyData>& fams) {
  double L = 0.0;
  for (const FamilyData& f : fams) L = L + f.logL;
  return L;
}

// Rebuilds the compact configuration from the allele tables: founder p of
// the k-th label in use gets k.
void rebuildConfiguration(int nPar, SamplerState& st) {
  for (int q = 0; q < st.nQTL; ++q) {
    if (st.nAl[q] == nPar) continue;
    const AlleleTable& t = st.alleles[q];
    for (int k = 0; k < static_cast<int>(st.nAl[q]); ++k) {
      const int a = t.alInUse[k];
      for (int j = 0; j < t.nParOfAl[a]; ++j) st.alCnf[q][t.parOfAl[j][a]] = k;
    }
  }
}

// Sums of one saved sample: the centred founder values of every QTL into
// avpSum and, when asked, into the block sums.
void addFounderValues(int nPar, bool blocks, SamplerState& st, Posterior& post) {
  for (int q = 0; q < st.nQTL; ++q) {
    double sum = 0.0;
    for (int p = 0; p < nPar; ++p) sum = sum + st.parVal[q][p];
    const double mean = sum / nPar;
    for (int p = 0; p < nPar; ++p) {
      const double v = st.parVal[q][p] - mean;
      st.alleles[q].avpSum[p] += v;
      if (blocks) post.blockAvp[q][p] += v;
    }
  }
}

}  // namespace

AnalysisResult runAnalysis(const AnalysisSettings& set, AnalysisType aType, int meta,
                           const GenomeMap& genome, const Pedigree& ped,
                           std::vector<FamilyData>& fams, numerics::Rng& rng, std::ostream& out,
                           const std::filesystem::path& dir, const ProgressHook* progress,
                           CovariateModel* cov, const CheckpointHook* checkpoints,
                           ResumePoint* resume) {
  AnalysisResult result;
  const int nPar = ped.nPar;
  const int nFam = static_cast<int>(fams.size());
  const bool saveMix = set.saveMix == 'y';
  const bool saveMCerr = set.saveMCerr == 'y';

  SamplerState st;
  Posterior post;
  ResultSink mixSink{chainFileName(meta, aType)};
  ResultSink mcSink{mcErrFileName(meta)};
  std::ofstream mix;
  int first = 0;
  if (resume != nullptr) {
    st = std::move(resume->st);
    post = std::move(resume->post);
    first = resume->sweep;
    mix.open(dir / mixSink.name, std::ios::out | std::ios::app | std::ios::binary);
    mixSink.check(static_cast<bool>(mix), out);
  } else {
    initChain(set, aType, genome, ped, fams, st, rng);
    result.error = checkWalkStarts(set, aType, fams, st);
    if (!result.error.empty()) return result;

    // Chain file: created (empty) for every analysis, filled when asked.
    mix.open(dir / mixSink.name, std::ios::out | std::ios::trunc | std::ios::binary);
    mixSink.check(static_cast<bool>(mix), out);
    if (saveMix && mix) {
      mix << chainHeader(set, aType, nPar, nFam, cov);
      mixSink.check(static_cast<bool>(mix), out);
    }

    resetPosterior(post, set, genome, nPar);
    if (saveMCerr) mcSink.check(appendTo(dir, mcSink.name, mcErrHeader(aType, nPar)), out);
  }
  const int nb = set.thin > 0 ? post.blockLen / set.thin : 0;

  MoveScratch scratch;
  sizeScratch(scratch, ped, genome, fams);
  Chain chain{set, genome, ped, fams, st, scratch, rng, out, aType};
  chain.cov = cov;
  // The mixing aids only when the settings ask for them: without them every
  // draw is the same as before.
  MixingAids aids;
  if (set.ext.betterMixing) {
    if (resume != nullptr)
      aids = resume->aids;
    else
      initMixingAids(aids, set, genome);
    chain.aids = &aids;
  }

  const int burnIn = set.burnIn;
  const int thin = set.thin;
  const int nTotal = burnIn + set.nIter;
  bool saveFailed = false;
  auto lastSave = std::chrono::steady_clock::now();
  for (int it = first; it < nTotal; ++it) {
    runSweep(chain);
    if (chain.fatal != nullptr) {
      result.error = std::string("  Error: ") + chain.fatal;
      return result;
    }

    if (progress != nullptr && progress->tick != nullptr)
      progress->tick(progress->context, it + 1, nTotal);

    if (it >= burnIn) addToBins(post, set, aType, st, fams);

    if (isBurnInSample(it, burnIn, thin)) {
      out << numerics::rjust(meta, 5) << std::flush;
      if (it > 0) post.likeOffset += totalLogL(fams) / (burnIn / thin - 1);
    }

    if (isSavedSample(it, burnIn, thin)) {
      const int s = it - burnIn;
      if (s % 500 == 0) out << numerics::rjust(s / thin, 5) << std::flush;
      st.burnDone = true;
      const double d = clampLogRatio(totalLogL(fams) - post.likeOffset);
      addExp(post.likeSum, d);
      if (saveMCerr) {
        addExp(post.blockLike, d);
        if (st.sharedVar) post.blockAllSig += st.allSig;
        if (aType != kNoQtl) {
          for (int q = 0; q < st.nQTL; ++q) {
            post.blockPos[q] += st.qGenPos[q];
            if (set.variableAlNum()) post.blockNAl[q] += st.nAl[q];
            if (set.randomModel()) post.blockSigQ[q] += st.sigQ[q];
          }
        }
      }
      if (aType == kMultiAllelic) rebuildConfiguration(nPar, st);
      if (saveMix && mix) {
        mix << chainRows(set, aType, it, nPar, st, fams, cov);
        mixSink.check(static_cast<bool>(mix), out);
      }
      if (aType != kNoQtl) addFounderValues(nPar, saveMCerr, st, post);
      if (saveMCerr && it >= post.checkpoint) {
        mcSink.check(appendTo(dir, mcSink.name, mcErrBlock(set, aType, nPar, st.nQTL, post, nb)),
                     out);
        clearBlockSums(post);
        post.checkpoint += post.blockLen;
      }
    }

    if (checkpoints != nullptr && checkpoints->save != nullptr) {
      const bool stop = checkpoints->stop != nullptr && *checkpoints->stop != 0;
      bool due = stop || (checkpoints->every > 0 && (it + 1) % checkpoints->every == 0);
      if (!due && checkpoints->everySeconds > 0) {
        const auto now = std::chrono::steady_clock::now();
        due = now - lastSave >= std::chrono::seconds(checkpoints->everySeconds);
      }
      if (due) {
        lastSave = std::chrono::steady_clock::now();
        if (mix.is_open()) mix.flush();
        const SweepPoint point{it + 1, &st, &post, &rng, chain.aids, cov};
        const std::string err = checkpoints->save(checkpoints->context, point);
        if (!err.empty() && stop) {
          result.error = "  Error: the run could not be stopped resumably: " + err;
          return result;
        }
        if (!err.empty() && !saveFailed) {
          saveFailed = true;
          out << "\n  WARNING: no checkpoint was written: " << err << "\n";
        }
        if (stop) {
          result.stopped = true;
          return result;
        }
      }
    }
  }

  mix.close();
  if (saveMix) mixSink.check(!mix.fail(), out);
  result.acc = st.acc;
  const int nSaved = set.nIter / thin;
  if (aType != kNoQtl) {
    for (int q = 0; q < st.nQTL; ++q)
      for (int p = 0; p < nPar; ++p) st.alleles[q].avpSum[p] /= nSaved;
  }
  result.likeMu = logMeanExp(post.likeSum, nSaved) + post.likeOffset;
  if (aType != kNoQtl) {
    for (int c = 0; c < genome.nChr; ++c) {
      const std::string iName = intensityFileName(c + 1);
      ResultSink iSink{iName};
      iSink.check(appendTo(dir, iName,
                           intensityLine(aType, post, c, genome.chrLen[c], set.binRes, set.nIter)),
                  out);
      if (set.randomModel()) {
        const std::string vName = varianceFileName(c + 1);
        ResultSink vSink{vName};
        vSink.check(
            appendTo(dir, vName, varianceLine(aType, post, c, genome.chrLen[c], set.binRes)), out);
      }
    }
  }
  return result;
}

}  // namespace engine
