/*
 * Reads a study case folder and later the truth of each replicate folder. readCase loads the
 * simulation parameter file, takes the founder count from its pedigree, reads the analysis
 * settings section by section, then checks that the two fit together and collects the plain input
 * names that replicates copy. readTruth rereads a replicate's parameter file and the allele value
 * and configuration logs the simulator wrote, and joins them into one TrueQtl per QTL. partitionOf
 * turns a QTL's per-founder allele indices into founder groups. Messages from the format readers
 * have their leading spaces cut.
 */
#include "study/case.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "formats/allelefiles.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"

namespace study {

namespace fs = std::filesystem;
using formats::Status;

namespace {

std::string trimmed(const std::string& message) {
  const std::size_t start = message.find_first_not_of(' ');
  return start == std::string::npos ? message : message.substr(start);
}

Status failure(const std::string& message) {
  return Status::failure(trimmed(message));
}

// Reads dir/name as the simulator reads it: the whole simuAl_in.txt.
Status readSimulation(const fs::path& dir, std::string& text, formats::SimulationParams& p) {
  // A missing or unreadable settings file gives a message with the full path.
  if (!formats::readFileText(dir / formats::kSimuParamFileName, text))
    return Status::failure(std::string("the simulation settings are not found: ") +
                           (dir / formats::kSimuParamFileName).string());
  formats::TokenReader r(formats::kSimuParamFileName, text, formats::MessageStyle::simulation);
  // The params are reset so values from an earlier read cannot survive into this one.
  p = {};
  if (!formats::readSimuParams(r, p, formats::SimuFileKind::run)) return failure(r.error());
  return {};
}

// The pedigree is read and range-checked in full, but only the founder count is kept.
Status readFounders(const fs::path& dir, const std::string& pedigreeFile, int& nPar) {
  std::string text;
  if (!formats::readFileText(dir / pedigreeFile, text))
    return Status::failure("the pedigree file is not found: " + (dir / pedigreeFile).string());
  formats::TokenReader r(pedigreeFile, std::move(text), formats::MessageStyle::simulation);
  formats::PedigreeFile ped;
  if (Status s = formats::readPedigree(r, ped); !s.ok()) return failure(s.message);
  nPar = ped.nPar;
  return {};
}

// No file of the case may take a name that a replicate folder keeps for its
// own files.
Status notOwnName(const std::string& name) {
  // Exact, case-sensitive comparison; an empty name, as for an unset optional file, matches no
  // entry.
  for (const char* own : kReplicateOwnFiles)
    if (name == own)
      return Status::failure("the file " + name +
                             " named by the case has the name of a file that each replicate "
                             "folder keeps for itself");
  return {};
}

}  // namespace

// c is reset first; on failure it holds whatever was read so far. The steps run in file order:
// simulation settings, own-name checks, pedigree, then the analysis head, body, seed and
// extensions, then the checks across them.
Status readCase(const fs::path& folder, StudyCase& c) {
  c = {};
  if (Status s = readSimulation(folder, c.simulationText, c.sim); !s.ok()) return s;
  // All eight names are checked even when their switches are off; empty ones pass.
  for (const std::string* name :
       {&c.sim.genomeFile, &c.sim.f1File, &c.sim.markerFile, &c.sim.traitFile, &c.sim.pedigreeFile,
        &c.sim.valueFile, &c.sim.confFile, &c.sim.ext.covariateFile})
    if (Status s = notOwnName(*name); !s.ok()) return s;
  if (Status s = readFounders(folder, c.sim.pedigreeFile, c.nPar); !s.ok()) return s;

  const std::string source = formats::kSettingsFile;
  if (!formats::readFileText(folder / source, c.analysisText))
    return Status::failure("the analysis settings are not found: " + (folder / source).string());
  formats::TokenReader tok(source, c.analysisText);
  std::ostringstream cautions;  // the CAUTION lines belong to each replicate's own run
  // The analysis settings are read in the order of their sections; each reader continues from
  // where tok stopped.
  if (Status s = formats::readSettingsHead(tok, c.set, cautions); !s.ok())
    return failure(s.message);
  if (Status s = formats::readSettingsBody(tok, c.set); !s.ok()) return failure(s.message);
  if (Status s = formats::readSeed(tok, c.set); !s.ok()) return failure(s.message);
  if (Status s = formats::readSettingsExtensions(tok, c.set); !s.ok()) return failure(s.message);
  if (Status s = formats::checkRunLengths(c.set, "file " + source); !s.ok())
    return failure(s.message);
  if (Status s = formats::checkBurnInForBatch(c.set, source); !s.ok()) return failure(s.message);

  // The replicates' calls need the posterior probabilities of the QTL regions.
  if (c.set.saveMix != 'y' || (c.set.aTypeOn[1] == 0 && c.set.aTypeOn[2] == 0))
    return Status::failure("the analysis of " + source +
                           " must run a QTL analysis (type 1 or 2) and save the Markov chain "
                           "(Save_Markov_chain_values y) for a study");

  // The analysis must read what the simulation writes.
  const struct {
    // References into c, valid while c lives.
    const std::string& analysis;
    const std::string& simulation;
    const char* what;
  } pairs[] = {
      {c.set.genomeFile, c.sim.genomeFile, "genome file"},
      {c.set.f1MarkerFile, c.sim.f1File, "F1 marker file"},
      {c.set.progenyMarkerFile, c.sim.markerFile, "progeny marker file"},
      {c.set.traitFile, c.sim.traitFile, "trait file"},
      {c.set.pedigreeFile, c.sim.pedigreeFile, "pedigree file"},
  };
  // Exact string comparison; the first mismatching pair is the one reported.
  for (const auto& p : pairs)
    if (p.analysis != p.simulation)
      return Status::failure(std::string("the ") + p.what + " of " + source + " (" + p.analysis +
                             ") is not the one " + formats::kSimuParamFileName + " names (" +
                             p.simulation + ")");

  // The analysis covariate file is known only once the analysis extensions are read.
  if (Status s = notOwnName(c.set.ext.covariateFile); !s.ok()) return s;
  // The pedigree is always copied. The value file is copied only when read from file, and the
  // configuration only when read from file without sampling alleles. Each named covariate file is
  // copied too.
  std::vector<std::string> names = {c.sim.pedigreeFile};
  if (c.sim.valuesFromFile) names.push_back(c.sim.valueFile);
  if (c.sim.confFromFile && !c.sim.sampleAlleles) names.push_back(c.sim.confFile);
  if (!c.sim.ext.covariateFile.empty()) names.push_back(c.sim.ext.covariateFile);
  if (!c.set.ext.covariateFile.empty()) names.push_back(c.set.ext.covariateFile);
  for (const std::string& name : names) {
    if (!formats::isPlainFileName(name))
      return Status::failure("the file " + name +
                             " named by the case is not a plain name in its folder");
    // The error_code form returns false instead of throwing on an inaccessible path.
    std::error_code ec;
    if (!fs::is_regular_file(folder / name, ec))
      return Status::failure("the file " + name +
                             " named by the case is missing or not a "
                             "regular file");
    // A name given twice, such as the same covariate file in both settings, is kept once, at its
    // first place.
    if (std::find(c.inputs.begin(), c.inputs.end(), name) == c.inputs.end())
      c.inputs.push_back(name);
  }
  return {};
}

// Groups are created as founders are scanned in increasing order, so they come out ordered by
// their smallest founder. Example {2,0,0,1}: founder 0 opens a group for allele 2, founders 1 and
// 2 share allele 0's, founder 3 opens allele 1's, giving {0}{1,2}{3}. Negative alleles are
// skipped.
std::vector<std::vector<int>> partitionOf(const std::vector<int>& allele) {
  std::vector<std::vector<int>> groups;
  std::vector<int> groupOfAllele;  // allele index -> group, -1 unseen
  for (std::size_t p = 0; p < allele.size(); ++p) {
    const int a = allele[p];
    if (a < 0) continue;
    // The map grows only to the largest allele met so far; new slots are unseen (-1).
    if (static_cast<std::size_t>(a) >= groupOfAllele.size())
      groupOfAllele.resize(static_cast<std::size_t>(a) + 1, -1);
    // Taken after any resize, so the reference stays valid.
    int& g = groupOfAllele[static_cast<std::size_t>(a)];
    if (g < 0) {
      g = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[static_cast<std::size_t>(g)].push_back(static_cast<int>(p));
  }
  return groups;
}

Status readTruth(const fs::path& dir, int nPar, std::vector<TrueQtl>& truth) {
  truth.clear();
  std::string text;
  formats::SimulationParams p;
  if (Status s = readSimulation(dir, text, p); !s.ok()) return s;
  formats::AlleleTables t;
  // Tables are sized from the allele counts and founders before the logs fill them.
  formats::sizeAlleleTables(p.nAllele, nPar, t);
  const struct {
    const char* name;
    bool values;
  } logs[] = {{formats::kValueLogName, true}, {formats::kConfLogName, false}};
  // Value log first, then configuration log; the same text buffer is filled for each.
  for (const auto& log : logs) {
    if (!formats::readFileText(dir / log.name, text))
      return Status::failure(std::string("the simulation's log is not found: ") +
                             (dir / log.name).string());
    formats::TokenReader r(log.name, std::move(text), formats::MessageStyle::simulation);
    const bool ok = log.values ? formats::readAlleleValues(r, p.nAllele, t)
                               : formats::readConfiguration(r, p.nAllele, t);
    if (!ok) return failure(r.error());
  }
  // q counts QTL across chromosomes in order, indexing the flat position and variance lists. With
  // 0, 1 and 1 QTL per chromosome, q 0 lies on chromosome 2 and q 1 on chromosome 3.
  int q = 0;
  for (int chr = 0; chr < p.nChr; ++chr)
    for (int i = 0; i < p.nQtlPerChr[static_cast<std::size_t>(chr)]; ++i, ++q) {
      TrueQtl tq;
      tq.chromosome = chr + 1;
      tq.positionCM = p.qtlPos[static_cast<std::size_t>(q)];
      tq.variance = p.qtlVar[static_cast<std::size_t>(q)];
      for (int f = 0; f < nPar; ++f) {
        tq.allele.push_back(t.cnf(q, f));
        // The effect is the value of the allele founder f carries, looked up through the
        // configuration.
        tq.effect.push_back(t.val(q, t.cnf(q, f)));
      }
      truth.push_back(std::move(tq));
    }
  return {};
}

}  // namespace study
