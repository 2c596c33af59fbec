// Number and text formatting shared by every writer of the console programs.
//
// Files and console lines use the stream's default general format with six
// significant digits (the same as printf "%g"), right-justified in fixed
// fields, and values truncated toward zero to a fixed number of decimals.
// These helpers build text explicitly so that no writer depends on stream
// state left behind by other code.
#pragma once

#include <string>
#include <string_view>

namespace numerics {

// x in general format with 6 significant digits, exactly as a default
// std::ostream prints a double (1.5, 12.25, 1e+06, -0.5, inf).
std::string fmtG(double x);

// Truncation toward zero to 2 or 4 decimals: trunc(100 x) * 0.01 and
// trunc(10000 x) * 0.0001. A result of zero is +0, never -0.
double trunc2(double x);
double trunc4(double x);

// Text right-justified in a field of w characters; longer text is not cut.
std::string padLeft(std::string_view text, int w);
// Text left-justified (blanks appended) in a field of w characters.
std::string padRight(std::string_view text, int w);

// Shorthands: an integer or a double (general format) right-justified in w.
std::string rjust(long long value, int w);
std::string rjustG(double value, int w);

// Two decimal digits of n (0..99): "07", "12".
std::string twoDigits(int n);

}  // namespace numerics
