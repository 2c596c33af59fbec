#include "formats/markerfiles.h"

#include <cstdint>

#include "formats/pedigree.h"
#include "formats/tokens.h"

namespace formats {

namespace {

// The separators of the token reader as bits of their byte values.
constexpr std::uint64_t kSeparatorBits = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                         (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\r') |
                                         (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\v');

inline bool separator(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= ' ' && ((kSeparatorBits >> b) & 1) != 0;
}

// Tokens of a block source taken at a glance: a label skipped whole, a code
// of an optional sign and one to nine digits. Anything else is left to the
// token reader.
class CodeScanner {
 public:
  explicit CodeScanner(BlockSource& src) : src_(src) {}

  // Skips one token of any form; false at the end of the text.
  bool skipToken() {
    if (!toToken()) return false;
    while (p_ < end_ && !separator(*p_)) ++p_;
    return true;
  }

  // The next token as a code; false at the end of the text or when the
  // token is not a sign and one to nine digits.
  bool code(int& value) {
    if (!toToken()) return false;
    const bool negative = *p_ == '-';
    if (negative || *p_ == '+') ++p_;
    const char* digits = p_;
    // Ten digits are read to tell a code of nine from a longer number; they
    // fit 64 bits, so no token can overflow the sum.
    long long v = 0;
    while (p_ < end_ && p_ - digits < 10 && static_cast<unsigned>(*p_ - '0') < 10u) {
      v = v * 10 + (*p_ - '0');
      ++p_;
    }
    const long long n = p_ - digits;
    if (n == 0 || n > 9 || (p_ < end_ && !separator(*p_))) return false;
    value = static_cast<int>(negative ? -v : v);
    return true;
  }

  // n codes lo .. 99 into out; false as code() is, or for a code out of range.
  // The common form, two digits and a separator, is taken first; the block
  // position is kept in locals, as the stores of codes could otherwise alias
  // it.
  bool codes(signed char* out, int n, int lo) {
    const char* p = p_;
    const char* end = end_;
    for (int i = 0; i < n; ++i) {
      while (p < end && separator(*p)) ++p;
      if (end - p >= 3) {
        const auto d0 = static_cast<unsigned>(p[0] - '0');
        const auto d1 = static_cast<unsigned>(p[1] - '0');
        if (d0 < 10u && d1 < 10u && separator(p[2])) {
          out[i] = static_cast<signed char>(d0 * 10 + d1);
          p += 3;
          continue;
        }
      }
      p_ = p;
      int value = 0;
      if (!code(value) || value < lo || value > 99) return false;
      out[i] = static_cast<signed char>(value);
      p = p_;
      end = end_;
    }
    p_ = p;
    return true;
  }

 private:
  // Moves to the first byte of the next token; false at the end of the text.
  bool toToken() {
    for (;;) {
      while (p_ < end_ && separator(*p_)) ++p_;
      if (p_ < end_) return true;
      std::string_view block;
      if (!src_.next(block)) return false;
      p_ = block.data();
      end_ = p_ + block.size();
    }
  }

  BlockSource& src_;
  const char* p_ = nullptr;    // next byte of the current block
  const char* end_ = nullptr;  // end of the current block
};

void sizeCodes(int nMarkTot, const std::vector<int>& famSize, MarkerCodes& codes) {
  const std::size_t nFam = famSize.size();
  codes.f1Code.assign(static_cast<std::size_t>(nMarkTot) * nFam, 0);
  codes.progCode.resize(nFam);
  for (std::size_t f = 0; f < nFam; ++f) {
    // Released first, so that the old codes and the new never coexist.
    codes.progCode[f] = std::vector<signed char>();
    codes.progCode[f].resize(static_cast<std::size_t>(nMarkTot) * famSize[f]);
  }
}

// The quick pass: true when both files were read whole at a glance.
bool scanCodes(BlockSource& f1, BlockSource& prog, int nMarkTot, const std::vector<int>& famSize,
               MarkerCodes& codes) {
  const int nFam = static_cast<int>(famSize.size());
  CodeScanner f1Scan(f1);
  int* f1Out = codes.f1Code.data();
  for (int k = 0; k < nMarkTot; ++k) {
    if (!f1Scan.skipToken()) return false;
    for (int f = 0; f < nFam; ++f) {
      int code = 0;
      if (!f1Scan.code(code) || code < 0 || code > 99) return false;
      *f1Out++ = code;
    }
  }
  CodeScanner progScan(prog);
  for (int k = 0; k < nMarkTot; ++k) {
    if (!progScan.skipToken()) return false;
    for (int f = 0; f < nFam; ++f) {
      const int n = famSize[f];
      if (!progScan.codes(codes.progCode[f].data() + static_cast<std::size_t>(k) * n, n, -1))
        return false;
    }
  }
  return true;
}

// The careful pass through the token reader: every token parsed as the
// settings files are, the first fault named with its file, line and item.
Status readCodes(std::string f1Text, const std::string& f1Name, std::string progText,
                 const std::string& progName, int nMarkTot, const std::vector<int>& famSize,
                 MarkerCodes& codes) {
  TokenReader f1Tok(f1Name, std::move(f1Text));
  TokenReader progTok(progName, std::move(progText));
  const int nFam = static_cast<int>(famSize.size());
  for (int k = 0; k < nMarkTot; ++k) {
    const std::string marker = "marker " + std::to_string(k + 1);
    if (Status s = f1Tok.skip("the label of " + marker); !s.ok()) return s;
    for (int f = 0; f < nFam; ++f) {
      int code = 0;
      auto what = [&] { return "the F1 code of " + famName(f) + " at " + marker; };
      if (Status s = f1Tok.readInt(code, what); !s.ok()) return s;
      if (code < 0 || code > 99) return f1Tok.fail(what() + " must be 0 .. 99");
      codes.f1Code[static_cast<std::size_t>(k) * nFam + f] = code;
    }
    if (Status s = progTok.skip("the label of " + marker); !s.ok()) return s;
    for (int f = 0; f < nFam; ++f) {
      signed char* out = codes.progCode[f].data() + static_cast<std::size_t>(k) * famSize[f];
      for (int i = 0; i < famSize[f]; ++i) {
        int code = 0;
        // The item's name is made only for a message.
        auto what = [&] {
          return "the genotype of progeny " + std::to_string(i + 1) + " of " + famName(f) + " at " +
                 marker;
        };
        if (Status s = progTok.readInt(code, what); !s.ok()) return s;
        if (code < -1 || code > 99) return progTok.fail(what() + " must be -1 .. 99");
        out[i] = static_cast<signed char>(code);
      }
    }
  }
  return {};
}

}  // namespace

Status readMarkerFiles(BlockSource& f1, const std::string& f1Name, BlockSource& prog,
                       const std::string& progName, int nMarkTot, const std::vector<int>& famSize,
                       MarkerCodes& codes) {
  sizeCodes(nMarkTot, famSize, codes);
  if (scanCodes(f1, prog, nMarkTot, famSize, codes)) return {};
  std::string f1Text, progText;
  if (!f1.wholeText(f1Text)) return fileError(f1Name, 0, "the file cannot be read to its end");
  if (!prog.wholeText(progText))
    return fileError(progName, 0, "the file cannot be read to its end");
  return readCodes(std::move(f1Text), f1Name, std::move(progText), progName, nMarkTot, famSize,
                   codes);
}

Status readMarkerTexts(std::string_view f1Text, const std::string& f1Name,
                       std::string_view progText, const std::string& progName, int nMarkTot,
                       const std::vector<int>& famSize, MarkerCodes& codes) {
  BlockSource f1(f1Text), prog(progText);
  return readMarkerFiles(f1, f1Name, prog, progName, nMarkTot, famSize, codes);
}

}  // namespace formats
