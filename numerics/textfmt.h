// Number and text formatting shared by every writer of the console programs.
//
// Files and console lines use the stream's default general format with six
// significant digits (the same as printf "%g"), right-justified in fixed
// fields, and values truncated toward zero to a fixed number of decimals.
// These helpers build text explicitly so that no writer depends on stream
// state left behind by other code, nor on the process's locale: every number
// the programs and the front end write or read goes through fmtG, fmtFixed,
// fmtShortest and parseNumber, which use the C locale's spelling (a decimal
// point, never a comma) whatever LC_NUMERIC says.
#pragma once

#include <string>
#include <string_view>

namespace numerics {

// x in general format with `digits` significant digits, the same bytes as
// printf "%.<digits>g" in the C locale; with 6 digits exactly as a default
// std::ostream prints a double (1.5, 12.25, 1e+06, -0.5, inf).
std::string fmtG(double x, int digits = 6);
// x with `decimals` digits after the point, the same bytes as printf
// "%.<decimals>f" in the C locale (0.50, -1.3, inf).
std::string fmtFixed(double x, int decimals);
// The shortest text that reads back as exactly x (0.1, 6.925125549360334,
// 1e+300).
std::string fmtShortest(double x);

// A whole token as a double: an optional sign ('+' too), then a decimal
// number with optional exponent, or inf, infinity or nan in any case; false
// otherwise (value unchanged). The decimal mark is always '.'. A number
// beyond the range of a double reads as +-inf (1e400) or a zero (1e-400).
bool parseNumber(std::string_view token, double& value);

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
