/*
 * Turns the results of all replicates into the study's summary. The true QTL of the first
 * replicate set the rows: each QTL gets one row per method in kMethods, so the rows of one QTL sit
 * next to each other. For each row, matchCall finds the nearest call on the same chromosome within
 * kMatchCM, and the matches give the detection share, the estimated positions, coverage, interval
 * width and, for the Bayesian method, whether the partition was right. falseCalls counts the calls
 * near no true QTL for the per-method rows. Each share carries a Wilson 95% interval from
 * wilsonShare.
 */
#include "study/summary.h"

#include <cmath>

namespace study {

namespace {

constexpr double kNaN = NAN;

// The normal quantile of a two-sided 95% interval.
constexpr double kZ95 = 1.959963984540054;

bool covers(const Call& c, double positionCM) {
  return c.lowCM <= positionCM && positionCM <= c.highCM;  // false for NaN ends
}

}  // namespace

const char* methodName(Method m) {
  // Any method other than bayes is named scan. The names also serve as CSS classes in study.html.
  return m == Method::bayes ? "bayes" : "scan";
}

// Returns the index of the nearest call on the QTL's chromosome within kMatchCM, with the limit
// included, or -1 when there is none. On a tie the earlier call wins: for calls 3 cM below and 3
// cM above the truth, the first is kept. A NaN position never matches.
int matchCall(const TrueQtl& q, const std::vector<Call>& calls) {
  int best = -1;
  double bestDistance = kMatchCM;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].chromosome != q.chromosome) continue;
    const double d = std::fabs(calls[i].positionCM - q.positionCM);
    if (d <= bestDistance) {
      if (best >= 0 && d == bestDistance) continue;  // the first of equally near calls
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// A call is false when no true QTL on its chromosome is within kMatchCM. Unlike matchCall, two
// calls near the same QTL are both not false, even though only one of them is matched.
int falseCalls(const std::vector<TrueQtl>& truth, const std::vector<Call>& calls) {
  int n = 0;
  for (const Call& c : calls) {
    bool near = false;
    for (const TrueQtl& q : truth)
      near = near ||
             (q.chromosome == c.chromosome && std::fabs(c.positionCM - q.positionCM) <= kMatchCM);
    if (!near) ++n;
  }
  return n;
}

double Share::value() const {
  return trials > 0 ? static_cast<double>(hits) / trials : kNaN;
}

Share wilsonShare(int hits, int trials) {
  Share s;
  s.hits = hits;
  s.trials = trials;
  if (trials <= 0) {
    s.low = s.high = kNaN;
    return s;
  }
  const double n = trials;
  const double p = static_cast<double>(hits) / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // The bounds are set to exactly 0 or 1 at 0 hits or all hits, so rounding cannot leave a tiny
  // gap at either end.
  s.low = hits == 0 ? 0.0 : std::fmax(0.0, centre - half);
  s.high = hits == trials ? 1.0 : std::fmin(1.0, centre + half);
  return s;
}

double FalseRow::perReplicate() const {
  return replicates > 0 ? static_cast<double>(falseCalls) / replicates : kNaN;
}

StudySummary summarise(const std::vector<ReplicateResult>& results) {
  StudySummary out;
  out.replicates = static_cast<int>(results.size());
  // With no results there is no truth, so no QTL rows are made.
  const std::vector<TrueQtl> truth = results.empty() ? std::vector<TrueQtl>{} : results[0].truth;
  for (std::size_t q = 0; q < truth.size(); ++q)
    for (Method m : kMethods) {
      QtlMethodRow row;
      row.qtl = static_cast<int>(q) + 1;
      row.chromosome = truth[q].chromosome;
      row.positionCM = truth[q].positionCM;
      row.method = m;
      int detected = 0, covered = 0, partitionRight = 0;
      double widthSum = 0;
      for (const ReplicateResult& r : results) {
        // A replicate with fewer true QTL is skipped here but still counts as a trial in the
        // detection share below.
        if (q >= r.truth.size()) continue;
        const TrueQtl& tq = r.truth[q];
        const std::vector<Call>& calls = r.calls(m);
        const int i = matchCall(tq, calls);
        if (i < 0) continue;
        const Call& c = calls[static_cast<std::size_t>(i)];
        ++detected;
        row.positions.push_back(c.positionCM);
        if (covers(c, tq.positionCM)) ++covered;
        widthSum += c.highCM - c.lowCM;
        // Only Bayesian calls that carry a partition can be right. A scan call never counts here.
        if (m == Method::bayes && !c.partition.empty() && c.partition == partitionOf(tq.allele))
          ++partitionRight;
      }
      // Detection is out of all replicates, coverage out of the detections only, and the scan's
      // partition share has zero trials, so it shows NA.
      row.detected = wilsonShare(detected, out.replicates);
      row.covered = wilsonShare(covered, detected);
      row.partitionRight = wilsonShare(partitionRight, m == Method::bayes ? out.replicates : 0);
      double sum = 0;
      for (double x : row.positions) sum += x;
      row.positionMeanCM = detected > 0 ? sum / detected : kNaN;
      double ss = 0;
      for (double x : row.positions) ss += (x - row.positionMeanCM) * (x - row.positionMeanCM);
      // The sample standard deviation, divided by n - 1, needs at least two detections; with fewer
      // it is NaN.
      row.positionSdCM = detected > 1 ? std::sqrt(ss / (detected - 1)) : kNaN;
      row.widthMeanCM = detected > 0 ? widthSum / detected : kNaN;
      out.rows.push_back(std::move(row));
    }
  for (Method m : kMethods) {
    FalseRow f;
    f.method = m;
    f.replicates = out.replicates;
    int withFalse = 0, nRight = 0;
    for (const ReplicateResult& r : results) {
      const int n = falseCalls(r.truth, r.calls(m));
      f.falseCalls += n;
      if (n > 0) ++withFalse;
      // nQtlMode is the Bayesian estimate, so the count is kept only for bayes. The scan gets zero
      // trials below.
      if (r.nQtlMode == static_cast<int>(r.truth.size())) ++nRight;
    }
    f.anyFalse = wilsonShare(withFalse, out.replicates);
    f.nQtlRight = wilsonShare(nRight, m == Method::bayes ? out.replicates : 0);
    out.falseRows.push_back(f);
  }
  return out;
}

}  // namespace study
