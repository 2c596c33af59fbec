/*
 * Writes and reads the names file of an import folder: a trait name, scale and shift, then
 * founders numbered from 0 and chromosomes numbered from 1, one labelled entry per line.
 * readImportNames checks the text strictly and resets the record first. folderNames loads the file
 * from a folder; when it is absent it returns found false, and when it is unreadable or invalid it
 * also returns a problem text. The label helpers give "trait" or the plain number when no name is
 * recorded.
 */
#include "formats/importnames.h"

#include <filesystem>
#include <system_error>

#include "formats/paramlines.h"
#include "formats/textline.h"
#include "formats/tokens.h"

namespace formats {

std::string nameToken(const std::string& name) {
  // An empty name is written as "_" so its line still has a value token.
  if (name.empty()) return "_";
  std::string s = name;
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Blanks, control bytes and DEL become '_', keeping the name one token: "New York" gives
    // "New_York".
    if (u <= 0x20 || u == 0x7f) c = '_';
  }
  return s;
}

std::string importNamesText(const ImportNames& names) {
  std::string s;
  auto line = [&s](const char* label, const std::string& value) {
    s += scalarLine(label, 12, value);
  };
  line(kNamesTrait, nameToken(names.trait));
  line(kNamesScale, exactReal(names.scale));
  line(kNamesShift, exactReal(names.shift));
  for (std::size_t p = 0; p < names.founders.size(); ++p)
    line(kNamesFounder, std::to_string(p) + "  " + nameToken(names.founders[p]));
  for (std::size_t c = 0; c < names.chromosomes.size(); ++c)
    line(kNamesChromosome, std::to_string(c + 1) + "  " + nameToken(names.chromosomes[c]));
  return s;
}

Status readImportNames(const std::string& fileName, const std::string& text, ImportNames& names) {
  // Reset first, so a failed read leaves no entries from an earlier record.
  names = ImportNames{};
  bool seenTrait = false, seenScale = false, seenShift = false;
  int lineNo = 0;
  std::size_t start = 0;
  auto fail = [&](const std::string& what) {
    return Status::failure(fileName + ", line " + std::to_string(lineNo) + ": " + what);
  };
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(start, end - start);
    // "\r\n" counts as one line end, and a lone '\r' or '\n' ends a line too. At the end of the
    // text, start passes text.size() and the loop stops.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++lineNo;
    const std::vector<std::string> tok = splitTokens(raw);
    // Blank lines are skipped but still counted for the line numbers.
    if (tok.empty()) continue;
    const std::string& label = tok[0];
    if (label == kNamesTrait || label == kNamesScale || label == kNamesShift) {
      bool& seen = label == kNamesTrait ? seenTrait : label == kNamesScale ? seenScale : seenShift;
      // The repeat check comes before the value count, so a second entry with this label reports
      // "given twice" even when its values are malformed.
      if (seen) return fail(label + " is given twice");
      seen = true;
      if (tok.size() != 2) return fail(label + " needs one value");
      if (label == kNamesTrait) {
        names.trait = tok[1];
      } else {
        double& v = label == kNamesScale ? names.scale : names.shift;
        // The scale must be above 0; the shift may be any number.
        if (!parseReal(tok[1], v) || (label == kNamesScale && !(v > 0.0)))
          return fail(label + " must be a" + (label == kNamesScale ? " positive" : "") +
                      " number, found \"" + shownToken(tok[1]) + "\"");
      }
    } else if (label == kNamesFounder || label == kNamesChromosome) {
      const bool founder = label == kNamesFounder;
      std::vector<std::string>& list = founder ? names.founders : names.chromosomes;
      // The next number must follow on: after founders 0 and 1 the next must be 2, and the first
      // chromosome must be 1.
      const int expected = static_cast<int>(list.size()) + (founder ? 0 : 1);
      int n = 0;
      if (tok.size() != 3 || !parseInt(tok[1], n) || n != expected)
        return fail(label + " " + std::to_string(expected) + " and its name expected");
      list.push_back(tok[2]);
    } else {
      return fail("unknown entry \"" + shownToken(label) + "\"");
    }
  }
  // The three single entries are required; founders and chromosomes may be absent.
  if (!seenTrait || !seenScale || !seenShift)
    return Status::failure(fileName + ": needs the entries " + kNamesTrait + ", " + kNamesScale +
                           " and " + kNamesShift);
  return {};
}

FolderNames folderNames(const std::string& folder) {
  FolderNames out;
  const std::filesystem::path file = std::filesystem::path(folder) / kImportNamesFile;
  std::error_code ec;
  // A missing file, or an error while checking for it, is not a problem: found stays false and
  // problem stays empty.
  if (!std::filesystem::exists(file, ec)) return out;
  std::string text;
  if (!readFileText(file, text)) {
    out.problem = "The names file " + file.string() +
                  " cannot be read; the engine's labels and scale are used.";
    return out;
  }
  ImportNames names;
  if (Status s = readImportNames(file.string(), text, names); !s.ok()) {
    // The reader's message is kept, and the fallback is added to it.
    out.problem = s.message + " (the engine's labels and scale are used)";
    return out;
  }
  out.names = std::move(names);
  out.found = true;
  return out;
}

std::string traitLabel(const ImportNames& names) {
  return names.trait.empty() ? std::string("trait") : names.trait;
}

std::string traitLabel(const std::string& folder) {
  return traitLabel(folderNames(folder).names);
}

std::string founderLabel(const ImportNames& names, int founder) {
  // A founder with no name, or one out of range, is shown by its number.
  if (founder >= 0 && static_cast<std::size_t>(founder) < names.founders.size())
    return names.founders[static_cast<std::size_t>(founder)];
  return std::to_string(founder);
}

std::string chromosomeLabel(const ImportNames& names, int chromosome) {
  // Chromosomes are 1-based here: chromosome 1 takes chromosomes[0].
  if (chromosome >= 1 && static_cast<std::size_t>(chromosome) <= names.chromosomes.size())
    return names.chromosomes[static_cast<std::size_t>(chromosome) - 1];
  return std::to_string(chromosome);
}

}  // namespace formats
