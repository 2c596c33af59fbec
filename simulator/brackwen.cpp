/*
 * Runs the simulator's console session: it reads the parameter file, the pedigree and the
 * remaining parameter items, checks the data size, then writes the genome, F1 marker, progeny
 * marker and trait files in that order, plus logs when asked. Every failure goes through fatal,
 * which prints the message, asks the quit question unless the console is in batch mode, and
 * returns 1. The parameter file is read in two passes from one TokenReader: the run items first,
 * the genome and extension items after the pedigree and cross type. One Rng, seeded from the
 * settings, is passed to allele drawing, to the progeny start and to the marker walk. runBrackwen
 * wraps run so that allocation failures end with the same message as the budget check.
 */
#include "simulator/brackwen.h"

#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "formats/allelefiles.h"
#include "formats/pedigree.h"
#include "formats/simuparams.h"
#include "formats/tokens.h"
#include "numerics/console_mode.h"
#include "numerics/random.h"
#include "simulator/covariate_sim.h"
#include "simulator/genome_sim.h"
#include "simulator/parents_sim.h"
#include "simulator/progeny_sim.h"
#include "simulator/sim_progress.h"
#include "simulator/sim_settings.h"
#include "simulator/sim_size.h"

namespace simulator {

namespace fs = std::filesystem;

namespace {

// Ends a run that cannot go on: the message, then the quit prompt. The
// answer does not matter; "n" is followed by one more character. End of
// input counts as an answer.
int fatal(std::istream& in, std::ostream& out, const std::string& message) {
  out << "\n  " << message << "\n";
  if (numerics::isBatchConsole(out)) return 1;  // no question nobody reads
  out << "\n  Quit the program now? " << std::flush;
  char answer = 0;
  // At end of input the extraction fails and answer stays 0, so the second read is skipped; the
  // result is 1 in every case.
  if (in >> answer && answer == 'n') in >> answer;
  return 1;
}

// Creates `name` in `dir` and lets `write` fill it. Returns an empty string,
// or the message when the file cannot be created or written completely.
template <class Write>
std::string writeFile(const fs::path& dir, const std::string& name, const std::string& what,
                      Write write) {
  // trunc replaces any earlier file of the same name, and binary mode writes line ends as given.
  std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
  if (!file) return "The " + what + " cannot be created: " + name;
  write(file);
  // Write errors may surface only when close() flushes, so the state is checked after it.
  file.close();
  if (!file) return "The " + what + " could not be written completely: " + name;
  return {};
}

// The cross type from the pedigree token, or from the single re-entry
// prompt when the token names none. Returns an empty string or the message.
std::string resolveCross(std::istream& in, std::ostream& out, SimulationSettings& s, bool batch) {
  // A nonzero code means the token was recognised, and the token itself is then used as the shown
  // cross name.
  s.crossCode = crossCodeFromToken(s.crossToken);
  if (s.crossCode != 0) {
    s.crossName = s.crossToken;
    return {};
  }
  if (batch)
    return std::string(formats::kPedCrossLabel) + " in " + s.pedigreeFile + " is not recognised (" +
           "\"" + formats::shownToken(s.crossToken) + "\"); batch mode cannot ask for a code";
  out << "\n\n"
      << "  The type of inbred crosses is not corect.\n"
      << "    1 = double haploid lines;\n"
      << "    2 = back crosses from F1 X parent 1\n"
      << "    3 = back crosses from F1 X parent 2\n"
      << "    4 = crosses from selfing of F1 hybrids\n"
      << "  Please re-enter a code for type of inbred-crosses:  " << std::flush;
  std::string token;
  int code = 0;
  // There is one prompt and no retry: end of input or a non-number such as "x" ends the run.
  if (!(in >> token) || !parseInt(token, code)) {
    return "The code for the type of inbred crosses is missing or not a number.";
  }
  // The accepted range matches the four menu entries above.
  if (code < 1 || code > 4) return "The code for the type of inbred crosses must be 1, 2, 3 or 4.";
  s.crossCode = code;
  s.crossName = crossNameOfCode(code);
  out << "\n\n";
  return {};
}

// Allele values and configuration, with their logs.
std::string setUpAlleles(const fs::path& dir, const SimulationSettings& s, numerics::Rng& rng,
                         AlleleTables& t) {
  // The tables are sized from the settings before either source, file or draw, fills them.
  sizeAlleleTables(s, t);
  if (s.valuesFromFile) {
    std::string text;
    if (!readFileText(dir / s.valueFile, text)) {
      return "The file of allele values is not found: " + s.valueFile;
    }
    TokenReader r(s.valueFile, std::move(text), formats::MessageStyle::simulation);
    if (!formats::readAlleleValues(r, s.nAllele, t)) return r.error();
  } else {
    drawAlleleValues(s, rng, t);
  }
  if (s.saveLogs) {
    std::string err = writeFile(dir, kValueLogName, "log of allele values",
                                [&](std::ostream& f) { formats::writeValueLog(f, s.nAllele, t); });
    if (!err.empty()) return err;
  }
  // The configuration is drawn whenever sampling is asked for, even if a file is named; the file
  // is read only when sampling is off and confFromFile is set.
  if (s.sampleAlleles || !s.confFromFile) {
    drawConfiguration(s, rng, t);
  } else {
    std::string text;
    if (!readFileText(dir / s.confFile, text)) {
      return "The file of allele configuration is not found: " + s.confFile;
    }
    TokenReader r(s.confFile, std::move(text), formats::MessageStyle::simulation);
    if (!formats::readConfiguration(r, s.nAllele, t)) return r.error();
  }
  if (s.saveLogs) {
    std::string err = writeFile(dir, kConfLogName, "log of the allele configuration",
                                [&](std::ostream& f) { formats::writeConfLog(f, s.nQtlTot, t); });
    if (!err.empty()) return err;
  }
  return {};
}

int run(std::istream& in, std::ostream& out, const fs::path& dir, bool batch,
        SimProgress* progress) {
  out << "\n\n                 Simulating marker, QTL and trait values\n\n"
      << "          ===================================================\n\n\n";

  std::string text;
  if (!readFileText(dir / kParamFileName, text)) {
    return fatal(in, out, std::string("The input file is not found: ") + kParamFileName);
  }
  TokenReader param(kParamFileName, std::move(text), formats::MessageStyle::simulation);
  SimulationSettings s;
  // Only the run items are read now; the same reader continues with the genome and extension items
  // once the pedigree and the cross are known.
  if (!formats::readSimuRunItems(param, s, formats::SimuFileKind::run))
    return fatal(in, out, param.error());
  if (std::string err = checkOutputNames(s); !err.empty()) return fatal(in, out, err);
  numerics::Rng rng;
  // The seed comes from the parameter file, so the same inputs repeat a run.
  rng.seed = s.seed;

  if (!readFileText(dir / s.pedigreeFile, text)) {
    return fatal(in, out, "The pedigree file is not found: " + s.pedigreeFile);
  }
  TokenReader pedigree(s.pedigreeFile, std::move(text), formats::MessageStyle::simulation);
  if (!readPedigree(pedigree, s)) return fatal(in, out, pedigree.error());
  if (std::string err = resolveCross(in, out, s, batch); !err.empty()) return fatal(in, out, err);

  if (!formats::readSimuGenomeItems(param, s) || !formats::readSimuExtensions(param, s))
    return fatal(in, out, param.error());
  // Sized before anything is made or written, so that every build refuses
  // the same data sets with the same message.
  if (!numerics::fitsBudget(simulationDataSize(s)))
    return fatal(in, out, numerics::kTooMuchDataMessage);
  MarkerMap map;
  if (std::string err = layMarkers(s, map); !err.empty()) return fatal(in, out, err);

  AlleleTables alleles;
  if (std::string err = setUpAlleles(dir, s, rng, alleles); !err.empty()) {
    return fatal(in, out, err);
  }

  out << "\n  Type of simulated inbred crosses:  " << s.crossName << "\n\n";

  out << "\n  Simulating Genome with markers and QTLs...\n";
  if (std::string err = writeFile(dir, s.genomeFile, "genome file",
                                  [&](std::ostream& f) { writeGenomeFile(f, map); });
      !err.empty()) {
    return fatal(in, out, err);
  }
  reportChromosomes(out, s);
  // Computed once and shared by placeQtl and walkMarkers.
  const std::vector<int> qtlChr = qtlChromosomes(s);

  out << "\n  Simulating founder parents and F1 parents...\n";
  // The founder alleles depend only on the marker and parent counts; no random numbers are used.
  const std::vector<char> founder = founderAlleles(s.nMarkTot, s.nPar);
  if (std::string err = writeFile(dir, s.f1File, "F1 marker file",
                                  [&](std::ostream& f) { writeF1File(f, s, map, founder); });
      !err.empty()) {
    return fatal(in, out, err);
  }

  out << "\n  Simulating markers and trait values for progeny individuals...\n";
  Progeny progeny;
  startProgeny(s, rng, progeny);
  if (s.saveLogs) {
    if (std::string err = writeFile(dir, kResidualLogName, "log of residuals",
                                    [&](std::ostream& f) {
                                      // The residual log takes the trait values right after
                                      // startProgeny, before the marker walk and the covariate
                                      // step.
                                      formats::writeResidualLog(f, s.famSize, traitValues(progeny));
                                    });
        !err.empty()) {
      return fatal(in, out, err);
    }
  }
  const std::vector<QtlEvent> events = placeQtl(s, map, qtlChr);
  // Without progress the tick stays default-constructed, and walkMarkers gets it either way.
  WalkTick tick;
  if (progress != nullptr) {
    startSimProgress(*progress);
    tick = WalkTick{simProgressTick, progress};
  }
  if (std::string err = writeFile(dir, s.markerFile, "progeny marker file",
                                  [&](std::ostream& f) {
                                    walkMarkers(s, map, qtlChr, events, alleles, founder, rng,
                                                progeny, f, out, tick);
                                  });
      !err.empty()) {
    return fatal(in, out, err);
  }
  // Reached only when the marker file was written; after an error the progress line is never
  // ended.
  if (progress != nullptr) endSimProgress(*progress);
  // Covariate effects are added after the walk and before the trait file is written.
  if (std::string err = addCovariateEffects(dir, s, progeny); !err.empty())
    return fatal(in, out, err);
  double totalVar = 0.0;
  if (std::string err =
          writeFile(dir, s.traitFile, "trait file",
                    [&](std::ostream& f) { totalVar = writeTraitFile(f, s, progeny); });
      !err.empty()) {
    return fatal(in, out, err);
  }
  writeSummary(out, s, totalVar, progeny.residualVar, static_cast<long long>(progeny.ind.size()));

  if (numerics::isBatchConsole(out)) {
    out << "\n\nSimulation done.\n" << std::flush;
    return 0;
  }
  // Any character ends the program, and so does the end of input.
  out << "\n\nSimulation done. Press 'y' to end: " << std::flush;
  char key = 0;
  in >> key;
  return 0;
}

}  // namespace

int runBrackwen(std::istream& in, std::ostream& out, const fs::path& dir, bool batch,
                SimProgress* progress) {
  // The batch flag is set on the stream before run, so fatal sees it both inside run and in the
  // catch handlers below.
  numerics::setBatchConsole(out, batch);
  // A data set within the budget that the machine still cannot hold.
  try {
    return run(in, out, dir, batch, progress);
  } catch (const std::bad_alloc&) {
    // Both bad_alloc and length_error end the run with the message the budget check uses.
    return fatal(in, out, numerics::kTooMuchDataMessage);
  } catch (const std::length_error&) {
    return fatal(in, out, numerics::kTooMuchDataMessage);
  }
}

}  // namespace simulator
