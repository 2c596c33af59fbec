// The per-chromosome posterior files of the engine, as the graphs dialog
// reads them: "qtI100_nn.txt" (QTL intensity) and "qtlVar_nn.txt" (QTL
// variance share). Each has a header line ("aType" and one label per bin)
// and one line per analysis with QTL: the analysis type, then one value per
// bin of binWidth cM, bin j covering [j*binWidth, (j+1)*binWidth). A row holds
// as many values as the engine wrote; the reader does not expect them to
// match the header.
#pragma once

#include <QString>
#include <istream>
#include <vector>

// The rows of one posterior file.
struct PosteriorRows {
  int nLabels = 0;                          // bin labels of the header
  std::vector<int> type;                    // analysis type of each row
  std::vector<std::vector<double>> values;  // the bin values of each row
};

// Reads a posterior file; an empty string on success, else the message.
QString readPosteriorRows(std::istream& in, PosteriorRows& rows);

// File name of the posterior file of chromosome chr (from 1): variance true
// for "qtlVar_nn.txt", false for "qtI100_nn.txt".
QString posteriorFileName(int chr, bool variance);

// Curve tables of one chromosome, indexed by whole cM position x = 0 .. L+1
// (the curve uses 1 .. L; 0 and L+1 are zero guards).
struct PosteriorCurves {
  int length = 0;                           // L, the chromosome's whole cM
  int nRep = 0;                             // replications read from the file
  std::vector<std::vector<double>> value;   // rows 0 .. nRep-1, then the average row
  int allTop = 15;                          // axis top for all rows together
  int avgTop = 15;                          // axis top for the average row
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
