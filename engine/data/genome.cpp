#include "engine/data/genome.h"

#include <algorithm>

#include "formats/tokens.h"

namespace engine {

using formats::fileError;
using formats::readFileText;
using formats::resolveIn;
using formats::TokenReader;

void setGenomeLayout(const AnalysisSettings& set, GenomeMap& genome) {
  genome.nChr = set.nChr;
  genome.chrLen = set.chrLen;
  genome.nMarkPerChr = set.nMarkPerChr;
  genome.chrStart.assign(set.nChr, 0.0);
  genome.genomeLen = 0.0;
  genome.maxChrLen = 0.0;
  genome.nMarkTot = 0;
  for (int c = 0; c < set.nChr; ++c) {
    genome.chrStart[c] = genome.genomeLen;
    genome.genomeLen = genome.genomeLen + set.chrLen[c];
    genome.maxChrLen = c == 0 ? set.chrLen[c] : std::max(genome.maxChrLen, set.chrLen[c]);
    genome.nMarkTot += set.nMarkPerChr[c];
  }
  genome.binRes = set.binRes;
  genome.markChr.clear();
  genome.markPos.clear();
  genome.markName.clear();
}

Status parseGenome(std::string text, const std::string& fileName, GenomeMap& genome) {
  TokenReader tok(fileName, std::move(text));
  genome.markChr.clear();
  genome.markPos.clear();
  genome.markName.clear();
  std::vector<int> labels;  // chromosome label of each chromosome met so far
  int chr = 0;              // chromosome of the next marker
  int inChr = 0;            // markers already read on chromosome chr
  int prevChr = -1;         // chromosome of the last marker read
  for (int j = 0; j < genome.nMarkTot; ++j) {
    // The declared layout tells which chromosome marker j belongs to.
    while (inChr == genome.nMarkPerChr[chr]) {
      ++chr;
      inChr = 0;
    }
    const std::string what = "marker line " + std::to_string(j + 1);
    int label = 0;
    std::string name;
    double pos = 0.0;
    if (Status s = tok.skip("the marker number of " + what); !s.ok()) return s;
    if (Status s = tok.readInt(label, "the chromosome of " + what); !s.ok()) return s;
    if (Status s = tok.readWord(name, "the marker name of " + what); !s.ok()) return s;
    if (Status s = tok.readReal(pos, "the position of " + what); !s.ok()) return s;
    const int line = tok.line();
    if (!tok.restOfLineEnds())
      return fileError(fileName, line,
                       "the line of marker " + name + " must end after its position");
    if (pos < 0.0)
      return fileError(fileName, line, "the position of marker " + name + " must be at least 0");
    if (inChr == 0 && !labels.empty() && label == labels.back()) {
      return fileError(fileName, line,
                       "chromosome " + std::to_string(prevChr + 1) + " of the parameter file has " +
                           std::to_string(genome.nMarkPerChr[prevChr]) +
                           " markers, but the file has more on chromosome " +
                           std::to_string(label));
    } else if (inChr == 0) {
      if (std::find(labels.begin(), labels.end(), label) != labels.end())
        return fileError(
            fileName, line,
            "chromosome " + std::to_string(label) +
                " appears again after other chromosomes; its markers must be contiguous");
      labels.push_back(label);
    } else if (label != labels.back()) {
      return fileError(fileName, line,
                       "chromosome " + std::to_string(chr + 1) + " of the parameter file has " +
                           std::to_string(genome.nMarkPerChr[chr]) +
                           " markers, but the file gives " + std::to_string(inChr) +
                           " before chromosome " + std::to_string(label));
    } else if (pos < genome.markPos.back()) {
      return fileError(fileName, line,
                       "marker " + name +
                           " lies before the marker above it; markers must be ordered by position");
    }
    genome.markChr.push_back(chr);
    genome.markPos.push_back(pos);
    genome.markName.push_back(std::move(name));
    ++inChr;
    prevChr = chr;
  }
  return {};
}

Status readGenome(const std::filesystem::path& dir, const std::string& fileName,
                  GenomeMap& genome) {
  std::string text;
  if (!readFileText(resolveIn(dir, fileName), text))
    return Status::failure("  The genome file is not found: " + fileName);
  return parseGenome(std::move(text), fileName, genome);
}

}  // namespace engine
