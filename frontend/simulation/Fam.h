// One mapping family of a pedigree file, as the simulation dialog reads it
// before rewriting the file.
#pragma once

class Fam {
 public:
  int nProgeny() const { return size; }
  void setNProgeny(int v) { size = v; }
  int parent1() const { return par1; }
  void setParent1(int v) { par1 = v; }
  int parent2() const { return par2; }
  void setParent2(int v) { par2 = v; }

 private:
  int size = 0;  // number of progeny, including those whose trait is missing
  int par1 = 0;  // founder index of the F1's first parent, from 0
  int par2 = 0;  // founder index of the F1's second parent, from 0
};
