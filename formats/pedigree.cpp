/*
 * Reads and writes the pedigree file. readPedigree takes tokens in file order from a TokenReader,
 * checks each count and index as it arrives and stops at the first failure. pedigreeText lays the
 * same fields out in fixed columns so that its text reads back through readPedigree.
 * readPedigreeHead leniently picks out only the head numbers. Messages are worded according to the
 * reader's MessageStyle.
 */
#include "formats/pedigree.h"

#include <algorithm>
#include <utility>

namespace formats {

std::string famName(int f) {
  return "Family_" + std::to_string(f + 1);
}

std::string pedigreeFamilyLabel(int f) {
  std::string label = "Family";
  // Families 1 to 9 get an underscore and family 10 onwards does not, so "Family_9_structures" and
  // "Family10_structures" both have 19 characters.
  if (f + 1 <= 9) label += '_';
  label += std::to_string(f + 1);
  label += "_structures";
  return label;
}

namespace {

std::string left(std::string text, int width) {
  // Text at or beyond width is returned uncut.
  if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
  return text;
}

// Right-justified in width, and always after at least one blank so that a
// value that fills its field stays a token of its own.
std::string right(const std::string& text, int width) {
  // "11" in width 6 gets 4 blanks; "123456789" in width 8 gets max(1, -1) = 1 blank.
  const int pad = std::max(1, width - static_cast<int>(text.size()));
  return std::string(pad, ' ') + text;
}

}  // namespace

// The engine and the simulator name the same items in their own words; the
// reader's style picks one.
Status readPedigree(TokenReader& tok, PedigreeFile& ped, int maxPar) {
  const bool analysis = tok.style() == MessageStyle::analysis;
  // Both wordings are built on every call; only the one matching the style is returned.
  auto pick = [analysis](std::string a, std::string s) { return analysis ? a : s; };
  // The reset keeps vectors from accumulating across calls. On failure ped keeps whatever was read
  // before the bad token.
  ped = PedigreeFile{};
  if (Status s = tok.skip(pick("the cross-type label", "the label of the cross type")); !s)
    return s;
  if (Status s = tok.readWord(ped.crossToken, "the cross type"); !s) return s;
  if (Status s = tok.skip("the label of the number of families"); !s) return s;
  if (Status s = tok.readInt(ped.nFam, "the number of families"); !s) return s;
  if (ped.nFam < 1)
    return tok.fail(pick("the number of families must be at least 1",
                         "the number of families must be at least 1."));
  if (Status s = tok.skip("the label of the number of founder parents"); !s) return s;
  if (Status s = tok.readInt(ped.nPar, "the number of founder parents"); !s) return s;
  // With the default maxPar of INT_MAX, only the lower bound can fail.
  if (ped.nPar < 1 || ped.nPar > maxPar)
    return tok.fail(pick("the number of founder parents must be 1 .. " + std::to_string(maxPar) +
                             ", found " + std::to_string(ped.nPar),
                         "the number of founder parents must be at least 1."));
  // The highest valid founder index, for messages: "1" when nPar is 2.
  const std::string lastPar = std::to_string(ped.nPar - 1);
  for (int f = 0; f < ped.nFam; ++f) {
    const std::string fam = pick(famName(f), "family " + std::to_string(f + 1));
    const std::string first = pick("parent1 of ", "the first parent of ") + fam;
    const std::string second = pick("parent2 of ", "the second parent of ") + fam;
    int size = 0, p1 = 0, p2 = 0;
    if (Status s = tok.skip(pick("the line of ", "the label of ") + fam); !s) return s;
    if (Status s = tok.readInt(size, "the size of " + fam); !s) return s;
    if (size < 0)
      return tok.fail("the size of " + fam + pick(" must be at least 0", " must be at least 0."));
    // Both parents go through one read-and-check path by pairing each target with its message
    // name. The first bad parent ends reading.
    for (auto [parent, what] : {std::pair<int*, const std::string*>{&p1, &first}, {&p2, &second}}) {
      if (Status s = tok.readInt(*parent, *what); !s) return s;
      if (*parent < 0 || *parent >= ped.nPar)
        return tok.fail(*what +
                        pick(" must be 0 .. " + lastPar + ", found " + std::to_string(*parent),
                             " must be a founder index from 0 to " + lastPar + "."));
    }
    // A family is appended only after all three of its numbers pass, so the three vectors always
    // have equal length.
    ped.famSize.push_back(size);
    ped.parent1.push_back(p1);
    ped.parent2.push_back(p2);
  }
  return {};
}

std::string pedigreeText(const PedigreeFile& ped) {
  std::string t;
  t += left(kPedCrossLabel, kPedHeadLabelWidth) + ped.crossToken + "\n\n";
  t += left(kPedFamiliesLabel, kPedHeadLabelWidth) + std::to_string(ped.nFam) + "\n";
  t += left(kPedFoundersLabel, kPedHeadLabelWidth) + std::to_string(ped.nPar) + "\n\n";
  // The loop runs over famSize, not nFam, and indexes parent1 and parent2 by the same f, so they
  // must be at least as long.
  for (std::size_t f = 0; f < ped.famSize.size(); ++f) {
    t += left(pedigreeFamilyLabel(static_cast<int>(f)), kPedFamilyLabelWidth) +
         right(std::to_string(ped.famSize[f]), kPedSizeWidth) +
         right(std::to_string(ped.parent1[f]), kPedParentWidth) +
         right(std::to_string(ped.parent2[f]), kPedParentWidth) + "\n";
  }
  return t;
}

PedigreeHead readPedigreeHead(std::string_view text) {
  // The empty file name is only used in messages, which this function never reports.
  TokenReader tok("", std::string(text));
  PedigreeHead head;
  std::string_view token;
  // Token 1 is a label and token 2 the cross type; if either is missing, every field stays at its
  // default.
  if (!tok.next(token) || !tok.next(token)) return head;
  head.crossToken = std::string(token);
  // A missing or non-integer nFam stops reading here, so nPar stays 0 even when a valid count
  // follows.
  if (!tok.next(token) || !tok.next(token) || !parseInt(token, head.nFam)) return head;
  if (tok.next(token) && tok.next(token)) parseInt(token, head.nPar);
  return head;
}

}  // namespace formats
