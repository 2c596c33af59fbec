// The four navigation buttons of the dialogs, "|<<", "<<", ">>" and ">>|".
#pragma once

enum class Nav { first, previous, next, last };

// The item a button makes current among 1 .. total: the first, one down
// unless at 1, one up unless at total, the last.
inline int navigate(int current, int total, Nav nav) {
  switch (nav) {
    case Nav::first:
      return 1;
    case Nav::previous:
      return current > 1 ? current - 1 : current;
    case Nav::next:
      return current < total ? current + 1 : current;
    case Nav::last:
      return total;
  }
  return current;
}
