/*
 * Sets up the folders of a multi-chain run. readChainInputs reads and checks the folder's
 * parameter file and collects the data files it names. prepareChain uses that to empty chain_k,
 * write the parameter file with chain k's seed and secondary seed put in, and copy the data files
 * beside it. doneMarker hashes the settings text and every data file with the chain seed, and
 * chainFinished compares that marker with the chain's done file, so a chain counts as finished
 * only while its inputs are unchanged. The other functions rely on the settingsText, set and
 * dataFiles that readChainInputs fills.
 */
#include "chains/chain_folder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "chains/seed.h"
#include "formats/extensions.h"
#include "formats/settings_check.h"
#include "formats/tokens.h"

namespace chains {

namespace fs = std::filesystem;
using formats::Status;

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads the settings up to and including the seed; the reader is left just
// past the seed's value.
Status readThroughSeed(formats::TokenReader& tok, formats::AnalysisSettings& set) {
  std::ostringstream cautions;  // the CAUTION lines belong to the engine's own run
  // The three readers take the tokens in file order; the first failure returns before the later
  // parts are read.
  if (Status s = formats::readSettingsHead(tok, set, cautions); !s.ok()) return s;
  if (Status s = formats::readSettingsBody(tok, set); !s.ok()) return s;
  return formats::readSeed(tok, set);
}

// A data file name is usable by a chain when it is relative and stays inside
// the folder, so that the copy in the chain folder resolves the same way.
bool staysInside(const std::string& name) {
  const fs::path p(name);
  if (name.empty() || p.is_absolute()) return false;
  // Any ".." part is refused, even one like "a/../b" that would end inside, so no path
  // normalization is needed.
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

// 64-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the FNV prime. The caller
// passes the running hash, so calls chain across several strings.
std::uint64_t fnv1a(std::uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001B3ULL;
  }
  return h;
}

bool writeText(const fs::path& file, const std::string& text) {
  // Binary mode keeps the text's line ends as they are; trunc replaces an existing file. Returns
  // false if the open, a write or the close fails.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << text;
  f.close();
  return !f.fail();
}

Status readChainInputs(const fs::path& folder, ChainInputs& inputs) {
  const std::string source = formats::kSettingsFile;
  if (!formats::readFileText(folder / source, inputs.settingsText))
    return Status::failure("the parameter file is not found: " + (folder / source).string());
  formats::TokenReader tok(source, inputs.settingsText);
  // Cleared so nothing from an earlier read survives into this one.
  inputs.set = {};
  if (Status s = readThroughSeed(tok, inputs.set); !s.ok()) return s;
  // The extension entries after the seed are checked here and copied to
  // every chain as they stand.
  if (Status s = formats::readSettingsExtensions(tok, inputs.set); !s.ok()) return s;
  // Chains run without a console: the burn-in conditions are errors too.
  formats::SettingsData known;
  known.batch = true;
  const std::vector<formats::SettingsProblem> problems =
      formats::checkAnalysisSettings(inputs.set, known);
  // Only the first problem is reported.
  if (!problems.empty()) return Status::failure(problems.front().message);

  const formats::AnalysisSettings& set = inputs.set;
  inputs.dataFiles.clear();
  std::vector<const std::string*> names = {&set.genomeFile, &set.f1MarkerFile,
                                           &set.progenyMarkerFile, &set.traitFile,
                                           &set.pedigreeFile};
  if (!set.ext.covariateFile.empty()) names.push_back(&set.ext.covariateFile);
  for (const std::string* name : names) {
    if (!staysInside(*name))
      return Status::failure("the data file " + *name + " named in " + source +
                             " is not inside the folder; chains need their data files there");
    if (*name == kConsoleFile || *name == kDoneFile)
      return Status::failure("the data file " + *name + " named in " + source +
                             " has the name of a file that each chain folder keeps for itself");
    std::error_code ec;
    // The error_code form does not throw: an unreadable path counts as missing.
    if (!fs::is_regular_file(folder / *name, ec))
      return Status::failure("the data file " + *name + " named in " + source +
                             " is missing or not a regular file");
    // A file named by two entries, say genome and trait both "data.txt", is listed once, in
    // first-seen order.
    bool seen = false;
    for (const std::string& n : inputs.dataFiles) seen = seen || n == *name;
    if (!seen) inputs.dataFiles.push_back(*name);
  }
  return {};
}

bool replaceSeed(const std::string& settingsText, int seed, std::string& result,
                 std::string& error) {
  formats::TokenReader tok(formats::kSettingsFile, settingsText);
  formats::AnalysisSettings set;
  if (Status s = readThroughSeed(tok, set); !s.ok()) {
    error = s.message;
    return false;
  }
  // After the seed is read, the reader's offset is the end of its value; stepping back to
  // whitespace finds its start. In "seed   -4711\n" only "-4711" is replaced, so the spacing and
  // line end stay.
  const std::size_t end = tok.offsetAfterLast();
  std::size_t start = end;
  while (start > 0 && !isSpace(settingsText[start - 1])) --start;
  result = settingsText;
  result.replace(start, end - start, std::to_string(seed));
  return true;
}

bool withSecondarySeed(const std::string& settingsText, int seed, std::string& result,
                       std::string& error) {
  formats::TokenReader tok(formats::kSettingsFile, settingsText);
  formats::AnalysisSettings set;
  if (Status s = readThroughSeed(tok, set); !s.ok()) {
    error = s.message;
    return false;
  }
  std::vector<formats::ExtensionLine> lines;
  formats::readExtensionLines(tok, lines);
  int target = 0;  // 1-based line of the entry; 0 when absent
  // If the label appears on several lines, the last one is the one replaced.
  for (const formats::ExtensionLine& line : lines)
    if (line.label == formats::kExtSecondarySeed) target = line.line;
  std::string entry = formats::kExtSecondarySeed;
  // The label is padded to 41 columns, then the value follows.
  entry.resize(41, ' ');
  entry += std::to_string(seed);
  if (target == 0) {
    result = settingsText;
    // An absent entry goes on a new last line; a line end is added first if the text lacks one.
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') result += '\n';
    result += entry + "\n";
    return true;
  }
  // Line ends as the reader counts them: \n, \r\n or a lone \r.
  result.clear();
  int line = 1;
  for (std::size_t i = 0; i < settingsText.size();) {
    std::size_t end = i;
    while (end < settingsText.size() && settingsText[end] != '\n' && settingsText[end] != '\r')
      ++end;
    std::size_t next = end;
    if (next < settingsText.size() && settingsText[next] == '\r') ++next;
    // A \n ends a line on its own or joins a \r just before it, so "\r\n" is one line end and
    // "\n\r" is two.
    if (next < settingsText.size() && settingsText[next] == '\n' &&
        (next == end || settingsText[end] == '\r'))
      ++next;
    // Every line is copied unchanged with its own line end, except the target line, whose content
    // becomes the new entry.
    result += line == target ? entry : settingsText.substr(i, end - i);
    result += settingsText.substr(end, next - end);
    ++line;
    i = next;
  }
  return true;
}

fs::path chainFolder(const fs::path& folder, int k) {
  return folder / kChainsFolder / ("chain_" + std::to_string(k));
}

std::string doneMarker(const ChainInputs& inputs, const fs::path& folder, int k) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  h = fnv1a(h, inputs.settingsText);
  for (const std::string& name : inputs.dataFiles) {
    std::string text;
    formats::readFileText(folder / name, text);
    // The name and a newline go in before each file's text, so moving bytes from one file to the
    // next still changes the hash.
    h = fnv1a(fnv1a(h, name + '\n'), text);
  }
  std::ostringstream marker;
  marker << "seed " << chainSeed(inputs.set.seed, k) << "\ninputs " << std::hex << h << "\n";
  return marker.str();
}

bool chainFinished(const fs::path& chainDir, const std::string& marker) {
  std::string text;
  // Finished only when the done file can be read and matches the marker byte for byte.
  return formats::readFileText(chainDir / kDoneFile, text) && text == marker;
}

Status prepareChain(const fs::path& folder, const ChainInputs& inputs, int k) {
  const fs::path dir = chainFolder(folder, k);
  std::error_code ec;
  // remove_all clears any earlier chain output; a folder that does not exist is not an error.
  fs::remove_all(dir, ec);
  if (ec) return Status::failure("cannot empty " + dir.string() + ": " + ec.message());
  fs::create_directories(dir, ec);
  if (ec) return Status::failure("cannot create " + dir.string() + ": " + ec.message());

  std::string settings, error;
  std::string withSeed;
  // The secondary seed is put into the text that already has the new seed; both steps read the
  // settings again and report failures through error.
  if (!replaceSeed(inputs.settingsText, chainSeed(inputs.set.seed, k), withSeed, error) ||
      !withSecondarySeed(withSeed, chainSecondarySeed(inputs.set.seed, k), settings, error))
    return Status::failure(error);
  if (!writeText(dir / formats::kSettingsFile, settings))
    return Status::failure("cannot write " + (dir / formats::kSettingsFile).string());
  for (const std::string& name : inputs.dataFiles) {
    const fs::path target = dir / name;
    // Data files in subfolders need their parent folder created first; staysInside keeps every
    // name relative.
    fs::create_directories(target.parent_path(), ec);
    if (!ec) fs::copy_file(folder / name, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
      return Status::failure("cannot copy " + name + " to " + dir.string() + ": " + ec.message());
  }
  return {};
}

}  // namespace chains
