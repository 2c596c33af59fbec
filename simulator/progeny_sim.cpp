#include "simulator/progeny_sim.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "formats/datafiles.h"
#include "numerics/textfmt.h"

namespace simulator {

void startProgeny(const SimulationSettings& s, numerics::Rng& rng, Progeny& pr) {
  pr.famStart.assign(1, 0);
  for (int f = 0; f < s.nFam; ++f) pr.famStart.push_back(pr.famStart.back() + s.famSize[f]);
  pr.ind.assign(static_cast<std::size_t>(pr.famStart.back()), ProgenyState{});
  const double sd = std::sqrt(s.residualVar);
  double sum = 0.0, sumSq = 0.0;
  for (ProgenyState& p : pr.ind) {
    p.aFromP2 = !(numerics::unifDraw(rng) < 0.5);
    switch (s.crossCode) {
      case 1:
        p.bFromP2 = p.aFromP2;
        break;
      case 2:
        p.bFromP2 = false;
        break;
      case 3:
        p.bFromP2 = true;
        break;
      default:
        p.bFromP2 = !(numerics::unifDraw(rng) < 0.5);
        break;
    }
    p.y = sd * numerics::normDraw(rng);
    sum += p.y;
    sumSq += p.y * p.y;
  }
  const double n = static_cast<double>(pr.ind.size());
  if (pr.ind.empty()) {
    pr.residualVar = 0.0;
  } else {
    const double mean = sum / n;
    pr.residualVar = sumSq / n - mean * mean;
  }
}

std::vector<double> traitValues(const Progeny& pr) {
  std::vector<double> y;
  y.reserve(pr.ind.size());
  for (const ProgenyState& p : pr.ind) y.push_back(p.y);
  return y;
}

std::vector<QtlEvent> placeQtl(const SimulationSettings& s, const MarkerMap& map,
                               const std::vector<int>& qtlChr) {
  // First marker of each chromosome; markers of one chromosome are contiguous.
  std::vector<long long> first(s.nChr + 1, 0);
  for (int c = 0; c < s.nChr; ++c) first[c + 1] = first[c] + s.nMarkPerChr[c];

  std::vector<QtlEvent> events;
  for (int j = 0; j < s.nQtlTot; ++j) {
    const int c = qtlChr[j];
    const double x = s.qtlPos[j];
    const auto begin = map.markPos.begin() + first[c];
    const auto end = map.markPos.begin() + first[c + 1];
    QtlEvent e;
    e.qtl = j;
    if (x <= *begin) {
      e.marker = first[c];
      e.atStart = true;
    } else {
      // The last marker before x: a QTL at a marker belongs to the interval
      // that ends there.
      e.marker = (std::lower_bound(begin, end, x) - map.markPos.begin()) - 1;
    }
    events.push_back(e);
  }
  std::sort(events.begin(), events.end(), [&](const QtlEvent& a, const QtlEvent& b) {
    if (a.marker != b.marker) return a.marker < b.marker;
    if (a.atStart != b.atStart) return a.atStart;
    if (!a.atStart && s.qtlPos[a.qtl] != s.qtlPos[b.qtl]) return s.qtlPos[a.qtl] < s.qtlPos[b.qtl];
    return a.qtl < b.qtl;
  });
  return events;
}

namespace {

// "  ==>QTL_ 3 at   0cM linked to a marker is at   0cM on chr1"
void reportLinked(std::ostream& out, int j, double qpos, double mpos, int chr) {
  out << "\n  ==>QTL_" << numerics::rjust(j, 2) << " at " << numerics::rjustG(qpos, 3)
      << "cM linked to a marker is at " << numerics::rjustG(mpos, 3) << "cM on chr" << chr;
}

// "  ==>QTL__3 at 35cM flanked by markers at  30cM and  40cM on chr1"
void reportFlanked(std::ostream& out, int j, double qpos, double left, double right, int chr) {
  out << "\n  ==>QTL_" << (j <= 9 ? "_" : "") << j << " at" << numerics::rjustG(qpos, 3)
      << "cM flanked by markers at " << numerics::rjustG(left, 3) << "cM and "
      << numerics::rjustG(right, 3) << "cM on chr" << chr;
}

// One progeny's walk through one marker step.
struct Walker {
  const SimulationSettings& s;
  const AlleleTables& t;

  // Both gametes may recombine with fraction r; only an F2's second gamete
  // draws on its own, and double haploid lines keep both gametes alike. The
  // uniforms come from a run held over a whole marker step: the same values
  // as unifDraw, with the generator's state kept in registers.
  void recombine(ProgenyState& p, double r, numerics::UnifRun& run) const {
    if (run.next() < r) p.aFromP2 = !p.aFromP2;
    if (s.crossCode == 1) {
      p.bFromP2 = p.aFromP2;
    } else if (s.crossCode == 4) {
      if (run.next() < r) p.bFromP2 = !p.bFromP2;
    }
  }

  void addEffect(ProgenyState& p, int j, int par1, int par2) const {
    const int g1 = p.aFromP2 ? par2 : par1;
    const int g2 = p.bFromP2 ? par2 : par1;
    p.y = p.y + t.val(j, t.cnf(j, g1)) + t.val(j, t.cnf(j, g2));
  }
};

}  // namespace

void walkMarkers(const SimulationSettings& s, const MarkerMap& map, const std::vector<int>& qtlChr,
                 const std::vector<QtlEvent>& events, const AlleleTables& t,
                 const std::vector<char>& founderAllele, numerics::Rng& rng, Progeny& pr,
                 std::ostream& markerFile, std::ostream& out, WalkTick tick) {
  const Walker walker{s, t};
  const long long nMark = static_cast<long long>(map.markPos.size());
  std::vector<int> atStart, inInterval;  // QTL of the current marker, in acting order
  // Recombination fractions of the current marker's step, the same for every
  // progeny: one per QTL at the start; one per QTL in the interval (from the
  // previous locus) and a last one to the next marker.
  std::vector<double> startR, stepR;
  std::string line;
  std::size_t e = 0;
  for (long long k = 0; k < nMark; ++k) {
    const int chr = map.markChr[k];
    const double pos = map.markPos[k];
    const bool last = k + 1 == nMark || map.markChr[k + 1] != chr;

    atStart.clear();
    inInterval.clear();
    for (; e < events.size() && events[e].marker == k; ++e) {
      const int j = events[e].qtl;
      if (events[e].atStart) {
        atStart.push_back(j);
        reportLinked(out, j, s.qtlPos[j], pos, qtlChr[j]);
      } else {
        inInterval.push_back(j);
        // Beyond the chromosome's last marker there is no right flank.
        if (last) {
          reportLinked(out, j, s.qtlPos[j], pos, qtlChr[j]);
        } else {
          reportFlanked(out, j, s.qtlPos[j], pos, map.markPos[k + 1], qtlChr[j]);
        }
      }
    }

    startR.clear();
    stepR.clear();
    for (int j : atStart) startR.push_back(haldane(pos - s.qtlPos[j]));
    double from = pos;
    for (int j : inInterval) {
      stepR.push_back(haldane(s.qtlPos[j] - from));
      from = s.qtlPos[j];
    }
    // The end of a chromosome makes the next one start independently.
    stepR.push_back(last ? 0.5 : haldane(map.markPos[k + 1] - from));

    line.clear();  // keeps its capacity: a dense map's lines are long
    line += markerLabel(chr, map.markNum[k]);
    line += ' ';
    const char* allele = founderAllele.data() + static_cast<std::size_t>(k) * s.nPar;
    {
      // No other draw from rng while the run lives (it ends with the families).
      numerics::UnifRun run(rng);
      for (int f = 0; f < s.nFam; ++f) {
        const int par1 = s.parent1[f];
        const int par2 = s.parent2[f];
        auto writeGenotype = [&](const ProgenyState& p) {
          line += allele[p.bFromP2 ? par2 : par1];  // second gamete first
          line += allele[p.aFromP2 ? par2 : par1];
          line += ' ';
        };
        for (long long i = 0; i < s.famSize[f]; ++i) {
          ProgenyState& p = pr.ind[pr.famStart[f] + i];
          if (atStart.empty()) writeGenotype(p);
          if (i % formats::kGenotypesPerLine == formats::kGenotypesPerLine - 1)
            line += formats::kGenotypeContinuation;
          if (!atStart.empty()) {
            for (std::size_t q = 0; q < atStart.size(); ++q) {
              walker.addEffect(p, atStart[q], par1, par2);
              walker.recombine(p, startR[q], run);
            }
            writeGenotype(p);
          }
          for (std::size_t q = 0; q < inInterval.size(); ++q) {
            walker.recombine(p, stepR[q], run);
            walker.addEffect(p, inInterval[q], par1, par2);
          }
          walker.recombine(p, stepR.back(), run);
        }
        line += '\n';
        if (f + 1 < s.nFam) line += formats::kFamilyIndent;
      }
    }
    markerFile << line;
    if (tick.fn != nullptr) tick.fn(tick.context, k + 1, nMark);
  }
}

double writeTraitFile(std::ostream& file, const SimulationSettings& s, const Progeny& pr) {
  std::vector<double> written;
  written.reserve(pr.ind.size());
  double sum = 0.0, sumSq = 0.0;
  for (int f = 0; f < s.nFam; ++f) {
    for (long long i = 0; i < s.famSize[f]; ++i) {
      const double y = pr.ind[pr.famStart[f] + i].y;
      sum += y;
      sumSq += y * y;
      written.push_back(numerics::trunc2(numerics::trunc2(y) + 10));
    }
  }
  file << formats::traitFileText(s.famSize, written, formats::RealForm::sixDigits);
  if (pr.ind.empty()) return 0.0;
  const double n = static_cast<double>(pr.ind.size());
  const double mean = sum / n;
  return sumSq / n - mean * mean;
}

void writeSummary(std::ostream& out, const SimulationSettings& s, double totalVar,
                  double residualVar, long long nProgeny) {
  double qtlShare = 0.0, residualShare = 1.0;
  if (totalVar > 0.0) {
    qtlShare = (totalVar - residualVar) / totalVar;
    residualShare = residualVar / totalVar;
  }
  out << "\n  ==>Percent total QTL variance_:" << numerics::rjustG(numerics::trunc2(qtlShare), 8)
      << "\n  ==>Percent residual vaiance___:"
      << numerics::rjustG(numerics::trunc2(residualShare), 8)
      << "\n  ==>Number of founder parents__:" << numerics::rjust(s.nPar, 8)
      << "\n  ==>Number of mapping families_:" << numerics::rjust(s.nFam, 8)
      << "\n  ==>Total number of progenies__:" << numerics::rjust(nProgeny, 8);
}

}  // namespace simulator
