#include "numerics/console_mode.h"

#include <ostream>

namespace numerics {

namespace {

// The stream's private word that holds the mark.
int batchWord() {
  static const int index = std::ios_base::xalloc();
  return index;
}

}  // namespace

void setBatchConsole(std::ostream& out, bool batch) {
  out.iword(batchWord()) = batch ? 1 : 0;
}

bool isBatchConsole(std::ostream& out) {
  return out.iword(batchWord()) != 0;
}

}  // namespace numerics
