// The front end's QTL prior record, kept in tables of up to 100 by the
// parameter dialogs.
#pragma once

class QTL {
 public:
  double variance() const { return addVar; }
  void setVariance(double v) { addVar = v; }
  double position() const { return posCM; }
  void setPosition(double v) { posCM = v; }
  int nAllele() const { return nAl; }
  void setNAllele(int v) { nAl = v; }
  int number() const { return qtlNo; }
  void setNumber(int v) { qtlNo = v; }
  int chr() const { return chrNo; }
  void setChr(int v) { chrNo = v; }

 private:
  double addVar = 0.1;  // additive variance
  double posCM = 75;    // position in cM from the start of its chromosome
  int nAl = 10;         // number of alleles
  int qtlNo = 1;        // QTL number, from 1
  int chrNo = 1;        // chromosome number, from 1
};

// The most QTL a dialog's table holds.
inline constexpr int kMaxQtl = 100;
