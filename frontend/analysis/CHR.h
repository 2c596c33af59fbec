// The front end's chromosome record, kept in tables of up to 100 by the
// parameter dialogs.
#pragma once

class CHR {
 public:
  int number() const { return chrNo; }
  void setNumber(int v) { chrNo = v; }
  int nMark() const { return nMarker; }
  void setNMark(int v) { nMarker = v; }
  int nQtl() const { return nQtlOn; }
  void setNQtl(int v) { nQtlOn = v; }
  double length() const { return lengthCM; }
  void setLength(double v) { lengthCM = v; }

 private:
  int chrNo = 1;          // chromosome number, from 1
  int nMarker = 16;       // markers on the chromosome
  int nQtlOn = 0;         // QTL placed on it; filled when a parameter file is written or read
  double lengthCM = 150;  // length in cM
};

// The most chromosomes a dialog's table holds.
inline constexpr int kMaxChr = 100;
