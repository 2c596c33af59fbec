/*
 * Turns the rows of a posterior file into curve tables for drawing. readPosteriorRows and
 * posteriorFileName pass through to the formats helpers. buildCurves spreads each bin's value over
 * its whole cM positions and appends an average row. axisTop, rowTop and smoothedValue then derive
 * axis tops and drawn values from those tables. Each table row has L+2 entries, and the zero guard
 * at L+1 keeps smoothedValue's reads in range when L is 1 or 2.
 */
#include "PosteriorData.h"

#include <algorithm>
#include <cmath>

#include "formats/resultnames.h"

QString readPosteriorRows(std::istream& in, PosteriorRows& rows) {
  return QString::fromStdString(formats::readBinRows(in, rows));
}

QString posteriorFileName(int chr, bool variance) {
  return QString::fromStdString(variance ? formats::varianceFileName(chr)
                                         : formats::intensityFileName(chr));
}

// The first top not below largest wins, so 46 gives 60 and 15 stays 15; anything above 75 gives
// 100.
int axisTop(int largest) {
  for (int top : {15, 30, 45, 60, 75})
    if (largest <= top) return top;
  return 100;
}

namespace {

// Values of magnitude 1e9 or more, infinities and NaN never reach the int cast: positive ones
// become 1e9, and negative ones and NaN become 0 (NaN > 0 is false).
int truncInt(double v) {
  if (!(std::fabs(v) < 1e9)) return v > 0 ? 1000000000 : 0;  // inf/nan stay drawable
  return static_cast<int>(std::trunc(v));
}

}  // namespace

PosteriorCurves buildCurves(const PosteriorRows& rows, int length, int binWidth, bool variance) {
  PosteriorCurves c;
  // Length and bin width are floored at 1, so the division by b and the table size stay valid for
  // zero or negative input.
  c.length = std::max(length, 1);
  const int b = std::max(binWidth, 1);
  const size_t width = static_cast<size_t>(c.length) + 2;
  std::vector<const std::vector<double>*> reps;
  // Only rows whose type equals the first row's type count as replications; with no rows the loop
  // never calls front().
  for (size_t i = 0; i < rows.values.size(); ++i)
    if (rows.type[i] == rows.type.front()) reps.push_back(&rows.values[i]);
  c.nRep = static_cast<int>(reps.size());
  c.value.assign(reps.size() + 1, std::vector<double>(width, 0.0));
  std::vector<double>& avg = c.value.back();
  // The largest value starts at 5 and scans every bin of each replication, including bins past L,
  // after the ×100 for variance.
  int allMax = 5;
  for (size_t r = 0; r < reps.size(); ++r) {
    const std::vector<double>& bins = *reps[r];
    for (double v : bins) allMax = std::max(allMax, truncInt(variance ? v * 100 : v));
    for (int x = 1; x <= c.length; ++x) {
      // Position x falls in bin (x-1)/b: with b = 2, positions 3 and 4 read bin 1; a short row
      // stops the loop, leaving the later positions at 0.
      const size_t j = static_cast<size_t>((x - 1) / b);
      if (j >= bins.size()) break;
      const double v = variance ? bins[j] * 100 : bins[j];
      c.value[r][static_cast<size_t>(x)] = v;
      // nRep is at least 1 inside this loop, so the division is defined.
      avg[static_cast<size_t>(x)] += v / c.nRep;
    }
  }
  int avgMax = 5;
  for (int x = 1; x <= c.length; ++x)
    avgMax = std::max(avgMax, truncInt(avg[static_cast<size_t>(x)]));
  c.allTop = axisTop(allMax);
  c.avgTop = axisTop(avgMax);
  return c;
}

// A row index outside the table leaves largest at 5, which gives a top of 15.
int rowTop(const PosteriorCurves& curves, int row) {
  int largest = 5;
  if (row >= 0 && row < static_cast<int>(curves.value.size()))
    for (int x = 1; x <= curves.length; ++x)
      largest = std::max(largest,
                         truncInt(curves.value[static_cast<size_t>(row)][static_cast<size_t>(x)]));
  return axisTop(largest);
}

// Needs x in 1 .. length and v with at least length+2 entries; for example v[3]=1, v[4]=1, v[5]=2
// at x=4 gives 4/3.
double smoothedValue(const std::vector<double>& v, int x, int length) {
  const size_t i = static_cast<size_t>(x);
  if (x <= 2) return (v[i] + v[i + 1]) / 2;
  if (x >= length - 1) return (v[i - 1] + v[i]) / 2;
  return (v[i - 1] + v[i] + v[i + 1]) / 3;
}
