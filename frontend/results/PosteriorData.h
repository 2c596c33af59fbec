// The graphs dialog's view of the engine's per-chromosome posterior files,
// "qtI100_nn.txt" (QTL intensity) and "qtlVar_nn.txt" (QTL variance share):
// the file layout and its reader live in formats/binfile.h; this file builds
// the curves drawn from the rows read.
#pragma once

#include <QString>
#include <istream>
#include <vector>

#include "formats/binfile.h"

// The rows of one posterior file.
using PosteriorRows = formats::BinRows;

// Reads a posterior file; an empty string on success, else the message.
QString readPosteriorRows(std::istream& in, PosteriorRows& rows);

// File name of the posterior file of chromosome chr (from 1): variance true
// for "qtlVar_nn.txt", false for "qtI100_nn.txt".
QString posteriorFileName(int chr, bool variance);

// Curve tables of one chromosome, indexed by whole cM position x = 0 .. L+1
// (the curve uses 1 .. L; 0 and L+1 are zero guards).
struct PosteriorCurves {
  int length = 0;                          // L, the chromosome's whole cM
  int nRep = 0;                            // replications read from the file
  std::vector<std::vector<double>> value;  // rows 0 .. nRep-1, then the average row
  int allTop = 15;                         // axis top for all rows together
  int avgTop = 15;                         // axis top for the average row
};

// Replications are the rows of the first analysis type in the file (with
// more than one type with QTL, the others are left out). Each bin's value is
// held at every whole cM position in the bin (x from j*b+1 to (j+1)*b);
// positions beyond the last value hold 0. Variance shares are multiplied by
// 100. The average row is the mean of the replications read.
PosteriorCurves buildCurves(const PosteriorRows& rows, int length, int binWidth, bool variance);

// Rounds a largest value up to an axis top: 15, 30, 45, 60, 75 (bounds
// included), and 100 above 75.
int axisTop(int largest);

// Axis top of one row: its largest trunc(value) over positions 1 .. L,
// starting from 5, rounded up.
int rowTop(const PosteriorCurves& curves, int row);

// The drawn value of a row at position x: the mean of x and its neighbours
// (x and x+1 at x <= 2, x-1 and x at x >= L-1).
double smoothedValue(const std::vector<double>& v, int x, int length);
