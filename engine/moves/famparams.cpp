// Family means and residual variances.
//
// Metropolis-Hastings: each value takes a bounded random-walk step (a uniform
// step of the given radius, redrawn until it lands in the allowed range) and
// is accepted with the likelihood ratio times the ratio of the window widths,
// which corrects for the truncation of the walk at the bounds. A rejected
// proposal leaves the value and the cached likelihoods exactly as they were.
//
// Gibbs: the mean is drawn from its normal full conditional given the QTL
// effects, a variance as the sum of squared residuals over a chi-square
// deviate; the variance draws leave every cached likelihood fresh.
#include "engine/moves/famparams.h"

#include <algorithm>
#include <cmath>

#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

double walkWidth(double x, double r, double M) {
  return std::min(M - x, r) + std::min(x, r);
}

bool walkCanReach(double x, double r, double M) {
  return x - r < M && x + r > 0.0;
}

namespace {

// Sum of squared residuals of one family around its mean and QTL effects.
double sumSquares(const FamilyData& f, int nQTL, const Table<double>& parVal) {
  double ss = 0.0;
  for (int i = 0; i < f.nInd; ++i) {
    const double e = subtractQtlEffects(f.y[i] - f.famMean, f, i, nQTL, parVal);
    ss = ss + e * e;
  }
  return ss;
}

// A proposal for a variance s on its window (0, M]: uniform steps on
// [s - r, s + r] until one lands inside.
double proposeVariance(numerics::Rng& rng, double s, double r, double M) {
  double prop;
  do {
    prop = (numerics::unifDraw(rng) - 0.5) * 2.0 * r + s;
  } while (!(prop > 0.0 && prop <= M));
  return prop;
}

}  // namespace

void updMeans(Chain& chain) {
  SamplerState& st = chain.st;
  const double M = chain.set.maxFamMean;
  const double r = aidRadius(chain.aids, kRadFamMean, chain.set.radFamMean);
  const int nFam = static_cast<int>(chain.fams.size());
  for (FamilyData& f : chain.fams) {
    // A mean below the range (the data keep the sign of a clamped mean)
    // starts from the lower bound.
    if (f.famMean < 0.0) {
      f.famMean = 0.0;
      f.logL = familyLogLik(st, f, st.parVal);
    }
    const double mu = f.famMean;
    if (!walkCanReach(mu, r, M)) continue;  // refused before the run starts
    const double wOld = walkWidth(mu, r, M);
    double prop;
    do {
      prop = (2.0 * numerics::unifDraw(chain.rng) - 1.0) * r + mu;
    } while (!(prop >= 0.0 && prop <= M));
    const double wNew = walkWidth(prop, r, M);
    f.famMean = prop;
    const double newL = familyLogLik(st, f, st.parVal);
    const double d = clampLogRatio(newL - f.logL);
    const double a = std::min(1.0, std::exp(d) * wOld / wNew);
    if (st.burnDone) st.acc[kAccFamMean] = st.acc[kAccFamMean] + a / nFam;
    noteAcceptance(chain.aids, st, kRadFamMean, a);
    if (numerics::unifDraw(chain.rng) >= a) {
      f.famMean = mu;
    } else {
      f.logL = newL;
    }
  }
}

void updfVar(Chain& chain) {
  SamplerState& st = chain.st;
  const double M = chain.set.maxFamVar;
  const double r = aidRadius(chain.aids, kRadFamVar, chain.set.radFamVar);
  const double s = st.allSig;
  if (!walkCanReach(s, r, M)) return;  // refused before the run starts
  const double wOld = walkWidth(s, r, M);
  const double prop = proposeVariance(chain.rng, s, r, M);
  const double wNew = walkWidth(prop, r, M);
  st.allSig = prop;
  std::vector<double>& newL = chain.scratch.newLogL;
  familyLogLiks(st, chain.fams, nullptr, static_cast<int>(chain.fams.size()), st.parVal,
                newL.data(), &prop);
  double sOld = 0.0, sNew = 0.0;
  for (std::size_t k = 0; k < chain.fams.size(); ++k) {
    sOld = sOld + chain.fams[k].logL;
    sNew = sNew + newL[k];
  }
  const double d = clampLogRatio(sNew - sOld);
  const double a = std::min(1.0, std::exp(d) * wOld / wNew);
  if (st.burnDone) st.acc[kAccResVar] = st.acc[kAccResVar] + a;
  noteAcceptance(chain.aids, st, kRadFamVar, a);
  if (numerics::unifDraw(chain.rng) >= a) {
    st.allSig = s;
  } else {
    for (std::size_t k = 0; k < chain.fams.size(); ++k) chain.fams[k].logL = newL[k];
  }
}

void updfVars(Chain& chain) {
  SamplerState& st = chain.st;
  const double M = chain.set.maxFamVar;
  const double r = aidRadius(chain.aids, kRadFamVar, chain.set.radFamVar);
  const int nFam = static_cast<int>(chain.fams.size());
  for (FamilyData& f : chain.fams) {
    const double s = f.famVar;
    if (!walkCanReach(s, r, M)) continue;  // refused before the run starts
    const double wOld = walkWidth(s, r, M);
    const double prop = proposeVariance(chain.rng, s, r, M);
    const double wNew = walkWidth(prop, r, M);
    f.famVar = prop;
    const double newL = famLogLik(st.nQTL, f.famVar, f, st.parVal);
    const double d = clampLogRatio(newL - f.logL);
    const double a = std::min(1.0, std::exp(d) * wOld / wNew);
    if (st.burnDone) st.acc[kAccResVar] = st.acc[kAccResVar] + a / nFam;
    noteAcceptance(chain.aids, st, kRadFamVar, a);
    if (numerics::unifDraw(chain.rng) >= a) {
      f.famVar = s;
    } else {
      f.logL = newL;
    }
  }
}

// With one variance per family the draw uses the family's own famVar.
void gibbsMeans(Chain& chain) {
  const SamplerState& st = chain.st;
  for (FamilyData& f : chain.fams) {
    const double n = f.nInd;
    double m = 0.0;
    for (int i = 0; i < f.nInd; ++i)
      m = m + subtractQtlEffects(f.y[i], f, i, st.nQTL, st.parVal) / n;
    const double v = residualVariance(st, f);
    f.famMean = m + numerics::normDraw(chain.rng) * std::sqrt(v / n);
  }
}

void gibbsfVar(Chain& chain) {
  SamplerState& st = chain.st;
  double ss = 0.0;
  int nTot = 0;
  for (const FamilyData& f : chain.fams) {
    for (int i = 0; i < f.nInd; ++i) {
      const double e = subtractQtlEffects(f.y[i] - f.famMean, f, i, st.nQTL, st.parVal);
      ss = ss + e * e;
    }
    nTot += f.nInd;
  }
  st.allSig = ss / numerics::genchi(chain.rng, nTot - 2);
  for (FamilyData& f : chain.fams) f.logL = familyLogLik(st, f, st.parVal);
}

void gibbsfVars(Chain& chain) {
  const SamplerState& st = chain.st;
  for (FamilyData& f : chain.fams) {
    f.famVar = sumSquares(f, st.nQTL, st.parVal) / numerics::genchi(chain.rng, f.nInd - 2);
  }
  for (FamilyData& f : chain.fams) f.logL = famLogLik(st.nQTL, f.famVar, f, st.parVal);
}

}  // namespace engine
