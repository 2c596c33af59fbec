/*
 * Writes and reads the text of marker lines and of trait values. readGenomeMarkers checks a marker
 * file against the per-chromosome counts that the parameter file declares. readGenomeLayout
 * derives those counts from the file itself, stopping at a negative marker number. Both use
 * readMarkerFields and require each chromosome's markers to be contiguous and not to decrease in
 * position. traitFileText and readTraits write and read trait values family by family in pedigree
 * order.
 */
#include "formats/datafiles.h"

#include <algorithm>
#include <string_view>

#include "formats/paramlines.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"
#include "numerics/textfmt.h"

namespace formats {

// n is a 0-based index written 1-based. The chromosome is written twice, then "M" with the marker
// number padded by underscores, then the position after numerics::trunc2.
std::string genomeLine(long long n, int chr, int num, double pos) {
  std::string line = numerics::rjust(n + 1, 4);
  line += numerics::rjust(chr, 4);
  line += numerics::rjust(chr, 4);
  line += "M";
  line += underscoreField(num, 3);
  line += "    ";
  line += numerics::rjustG(numerics::trunc2(pos), 4);
  line += '\n';
  return line;
}

namespace {

// One marker line after its marker number: the chromosome label, the name
// and the position; the line must end there and the position be at least 0.
Status readMarkerFields(TokenReader& tok, const std::string& what, int& label, std::string& name,
                        double& pos) {
  if (Status s = tok.readInt(label, "the chromosome of " + what); !s.ok()) return s;
  if (Status s = tok.readWord(name, "the marker name of " + what); !s.ok()) return s;
  if (Status s = tok.readReal(pos, "the position of " + what); !s.ok()) return s;
  const int line = tok.line();
  const std::string shown = shownToken(name);
  // A line with tokens after the position is refused, so a misaligned column cannot run on into
  // the next marker.
  if (!tok.restOfLineEnds())
    return fileError(tok.fileName(), line,
                     "the line of marker " + shown + " must end after its position");
  if (pos < 0.0)
    return fileError(tok.fileName(), line,
                     "the position of marker " + shown + " must be at least 0");
  return {};
}

Status notContiguous(const std::string& fileName, int line, int label) {
  return fileError(fileName, line,
                   "chromosome " + std::to_string(label) +
                       " appears again after other chromosomes; its markers must be contiguous");
}

Status notOrdered(const std::string& fileName, int line, const std::string& name) {
  return fileError(fileName, line,
                   "marker " + shownToken(name) +
                       " lies before the marker above it; markers must be ordered by position");
}

}  // namespace

Status readGenomeMarkers(std::string text, const std::string& fileName,
                         const std::vector<int>& nMarkPerChr, GenomeMarkers& out) {
  TokenReader tok(fileName, std::move(text));
  out = GenomeMarkers{};
  long long nMarkTot = 0;
  for (int n : nMarkPerChr) nMarkTot += n;
  std::vector<int> labels;  // chromosome label of each chromosome met so far
  int chr = 0;              // chromosome of the next marker
  int inChr = 0;            // markers already read on chromosome chr
  int prevChr = -1;         // chromosome of the last marker read
  for (long long j = 0; j < nMarkTot; ++j) {
    // The declared layout tells which chromosome marker j belongs to.
    while (inChr == nMarkPerChr[chr]) {
      ++chr;
      inChr = 0;
    }
    const std::string what = "marker line " + std::to_string(j + 1);
    int label = 0;
    std::string name;
    double pos = 0.0;
    // The leading marker number is consumed without being checked.
    if (Status s = tok.skip("the marker number of " + what); !s.ok()) return s;
    if (Status s = readMarkerFields(tok, what, label, name, pos); !s.ok()) return s;
    const int line = tok.line();
    // A chromosome's first marker still carries the previous label, so the previous chromosome has
    // more markers in the file than the parameter file declares.
    if (inChr == 0 && !labels.empty() && label == labels.back()) {
      return fileError(fileName, line,
                       "chromosome " + std::to_string(prevChr + 1) + " of the parameter file has " +
                           std::to_string(nMarkPerChr[prevChr]) +
                           " markers, but the file has more on chromosome " +
                           std::to_string(label));
    } else if (inChr == 0) {
      // A label already met on an earlier chromosome breaks contiguity.
      if (std::find(labels.begin(), labels.end(), label) != labels.end())
        return notContiguous(fileName, line, label);
      labels.push_back(label);
    } else if (label != labels.back()) {
      return fileError(fileName, line,
                       "chromosome " + std::to_string(chr + 1) + " of the parameter file has " +
                           std::to_string(nMarkPerChr[chr]) + " markers, but the file gives " +
                           std::to_string(inChr) + " before chromosome " + std::to_string(label));
    } else if (pos < out.markPos.back()) {
      return notOrdered(fileName, line, name);
    }
    // markChr holds the 0-based declared chromosome index, not the file's chromosome label.
    out.markChr.push_back(chr);
    out.markPos.push_back(pos);
    out.markName.push_back(std::move(name));
    ++inChr;
    prevChr = chr;
  }
  return {};
}

Status readGenomeLayout(std::string text, const std::string& fileName, GenomeLayout& out) {
  TokenReader tok(fileName, std::move(text));
  out = GenomeLayout{};
  std::vector<int> labels;  // chromosome label of each chromosome met so far
  std::string_view first;
  // tok.next consumes each line's first token, the marker number. The text may also simply end,
  // with no end record.
  for (long long j = 0; tok.next(first); ++j) {
    int number = 0;
    // A first token that is not an integer is not refused here; its line is still read as a
    // marker.
    if (parseInt(first, number) && number < 0) break;  // the end record
    const std::string what = "marker line " + std::to_string(j + 1);
    int label = 0;
    std::string name;
    double pos = 0.0;
    if (Status s = readMarkerFields(tok, what, label, name, pos); !s.ok()) return s;
    const int line = tok.line();
    // Each change of label starts a chromosome, numbered in order of appearance: labels 7 then 3
    // become chromosomes 0 and 1.
    if (labels.empty() || label != labels.back()) {
      if (std::find(labels.begin(), labels.end(), label) != labels.end())
        return notContiguous(fileName, line, label);
      labels.push_back(label);
      out.nMarkPerChr.push_back(0);
    } else if (pos < out.markers.markPos.back()) {
      return notOrdered(fileName, line, name);
    }
    out.markers.markChr.push_back(static_cast<int>(labels.size()) - 1);
    out.markers.markPos.push_back(pos);
    out.markers.markName.push_back(std::move(name));
    ++out.nMarkPerChr.back();
  }
  if (labels.empty()) return fileError(fileName, 0, "the file holds no marker line");
  return {};
}

// Pads on the left with underscores up to width w, and a longer number stays whole: (5, 3) gives
// "__5" and (1234, 3) gives "1234".
std::string underscoreField(long long n, int w) {
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < w) text.insert(0, w - text.size(), '_');
  return text;
}

std::string markerLabel(int chr, int num) {
  return numerics::rjust(chr, 3) + "M" + underscoreField(num, 3);
}

// The exact form uses exactReal and the other uses numerics::fmtG. The text is padded to 6 on the
// left and followed by two blanks.
std::string traitField(double value, RealForm form) {
  const std::string text = form == RealForm::exact ? exactReal(value) : numerics::fmtG(value);
  return numerics::padLeft(text, 6) + "  ";
}

// Breaks the line after every kTraitsPerLine values within a family and closes each family with
// two line breaks. values must hold as many entries as famSize adds up to.
std::string traitFileText(const std::vector<int>& famSize, const std::vector<double>& values,
                          RealForm form) {
  std::string text;
  std::size_t j = 0;
  for (int size : famSize) {
    for (int i = 0; i < size; ++i) {
      text += traitField(values[j++], form);
      if (i % kTraitsPerLine == kTraitsPerLine - 1) text += '\n';
    }
    text += "\n\n";
  }
  return text;
}

// Reads the values as a stream of tokens, so the line breaks that traitFileText writes are not
// checked, and text after the last expected value is not checked either.
Status readTraits(std::string text, const std::string& fileName, const std::vector<int>& famSize,
                  std::vector<double>& traits) {
  TokenReader tok(fileName, std::move(text));
  traits.clear();
  for (std::size_t f = 0; f < famSize.size(); ++f) {
    for (int i = 0; i < famSize[f]; ++i) {
      double y = 0.0;
      auto what = [&] {
        return "the trait value of progeny " + std::to_string(i + 1) + " of " +
               famName(static_cast<int>(f));
      };
      if (Status s = tok.readReal(y, what); !s.ok()) return s;
      traits.push_back(y);
    }
  }
  return {};
}

}  // namespace formats
