/*
 * Keeps the Markov chain viewer's choices in a plain MarkovState value that free functions read
 * and update. markovOpening builds the first state from the analysis settings, the import names
 * file and the folder's chain files. markovLoad reads a chain file and then puts the parameter and
 * chain back within what the file holds. Before a successful load, the enabling rules and chain
 * counts come from the settings, and afterwards from chainCount on the loaded file. markovTrace,
 * markovChainLabel and markovCaption derive what is drawn. They square Sig(q) into a variance and,
 * when a names file was read, undo the import's shift and scale.
 */
#include "MarkovState.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <fstream>

#include "AnalysisSummary.h"

namespace {

// The order in which markovLoad looks for a replacement when the chosen parameter is missing from
// a loaded file.
const ChainParam kParams[] = {ChainParam::familyMean,   ChainParam::qtlPosition,
                              ChainParam::qtlVariance,  ChainParam::alleleNumber,
                              ChainParam::alleleEffect, ChainParam::residualVariance};

}  // namespace

MarkovState markovOpening(const QString& dir) {
  MarkovState s;
  // An empty error string from the reader means the settings were read. Otherwise settings keep
  // their defaults.
  s.haveSummary = readAnalysisSummaryFile(dir, s.settings).isEmpty();
  const formats::FolderNames names = formats::folderNames(dir.toStdString());
  s.haveNames = names.found;
  s.names = names.names;
  s.namesProblem = QString::fromStdString(names.problem);
  // loaded is still false here, so the count comes from the settings.
  s.nChains = markovChains(s, s.param);
  // Capture 1 is the base name and capture 2 the single digit after M. A name with anything
  // between that digit and .txt, such as mix_00M0_long.txt, does not match.
  static const QRegularExpression chainFile(QStringLiteral(R"(^(mix_\d+M(\d))\.txt$)"));
  QString first;
  // Entries come sorted by name. The first M1 name ends the search, and otherwise the first
  // matching name of any kind is kept.
  for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
    const QRegularExpressionMatch m = chainFile.match(name);
    if (!m.hasMatch()) continue;
    if (m.captured(2) == QLatin1String("1")) {
      first = m.captured(1);
      break;
    }
    if (first.isEmpty()) first = m.captured(1);
  }
  // With no matching file the default mix_00M1 stays.
  if (!first.isEmpty()) s.fileName = first;
  return s;
}

bool markovParamEnabled(const MarkovState& s, ChainParam param) {
  // Once a file is loaded, a parameter is enabled exactly when the file holds at least one chain
  // of it.
  if (s.loaded) return chainCount(s.file, param) > 0;
  switch (param) {
    case ChainParam::qtlVariance:
      return !s.haveSummary || s.settings.randomModel();
    case ChainParam::alleleNumber:
      return s.haveSummary && s.settings.variableAlNum();
    default:
      return true;
  }
}

int markovChains(const MarkovState& s, ChainParam param) {
  if (s.loaded) return chainCount(s.file, param);
  switch (param) {
    case ChainParam::qtlPosition:
    case ChainParam::qtlVariance:
      return s.settings.nQTL;
    case ChainParam::residualVariance:
      return 1;
    default:
      // Before loading, the family mean, allele number and allele effect are given 30 chains.
      return 30;
  }
}

bool markovNavEnabled(const MarkovState& s) {
  return s.nChains > 1;
}

void markovChoose(MarkovState& s, ChainParam param) {
  s.param = param;
  s.nChains = markovChains(s, param);
  // Any parameter change restarts at chain 1.
  s.chain = 1;
}

void markovNavigate(MarkovState& s, Nav nav) {
  // With no chains the position is left alone, so Nav::last cannot set chain to 0.
  if (s.nChains >= 1) s.chain = navigate(s.chain, s.nChains, nav);
}

bool markovSetChain(MarkovState& s, int chain) {
  if (chain < 1 || chain > s.nChains) return false;
  s.chain = chain;
  return true;
}

void markovLoad(MarkovState& s, const QString& dir) {
  // Clearing before reading means a failed read leaves no contents from an earlier file.
  s.loaded = false;
  s.file = ChainFile{};
  const QString name = s.fileName.trimmed() + QStringLiteral(".txt");
  // The path goes through the local 8-bit encoding for std::ifstream.
  std::ifstream in(QDir(dir).filePath(name).toLocal8Bit().toStdString());
  if (!in) {
    s.loadError = QStringLiteral("Unable to open the chain file ") + name + QLatin1Char('.');
  } else {
    const std::string err = readChainFile(in, s.file);
    s.loadError = QString::fromStdString(err);
    s.loaded = err.empty();
  }
  // When the chosen parameter is missing from the file, markovChoose takes the first enabled one
  // in kParams order and resets the chain to 1. If none is enabled, the code falls through with
  // the old choice.
  if (s.loaded && !markovParamEnabled(s, s.param)) {
    for (ChainParam p : kParams)
      if (markovParamEnabled(s, p)) {
        markovChoose(s, p);
        return;
      }
  }
  s.nChains = markovChains(s, s.param);
  // The upper bound is kept at least 1 because std::clamp needs lo ≤ hi. A chain still in range is
  // kept, and with 0 chains the chain becomes 1.
  s.chain = std::clamp(s.chain, 1, std::max(s.nChains, 1));
}

ChainTrace markovTrace(const MarkovState& s) {
  if (!s.loaded) return {};
  // Squaring is done before the unit conversion, so Sig(q) = 0.5 becomes 0.25 and is then scaled
  // like any variance.
  ChainTrace t = chainTrace(s.file, s.param, s.chain);
  // The file holds the QTL's standard deviation Sig(q); the choice is the variance.
  if (s.param == ChainParam::qtlVariance)
    for (double& v : t.value) v *= v;
  if (!s.haveNames) return t;
  for (double& v : t.value) {
    switch (s.param) {
      case ChainParam::familyMean:
        v = s.names.traitValue(v);
        break;
      case ChainParam::alleleEffect:
        v = s.names.traitEffect(v);
        break;
      case ChainParam::qtlVariance:
      case ChainParam::residualVariance:
        // A variance scales with the square of the scale, so traitEffect is applied twice. With
        // scale 2, 0.5 becomes 0.125.
        v = s.names.traitEffect(s.names.traitEffect(v));
        break;
      default:
        break;
    }
  }
  return t;
}

namespace {

// Whether the chosen parameter is a value in the trait's units.
bool inTraitUnits(ChainParam p) {
  return p == ChainParam::familyMean || p == ChainParam::alleleEffect ||
         p == ChainParam::qtlVariance || p == ChainParam::residualVariance;
}

}  // namespace

QString markovChainLabel(const MarkovState& s) {
  // With nothing loaded, or no chain of the parameter, the label is empty.
  if (!s.loaded || s.nChains < 1) return {};
  QString label =
      s.param == ChainParam::qtlVariance
          ? QStringLiteral("QTL %1 allele-effect variance (Sig(q) squared)").arg(s.chain)
          : QString::fromStdString(chainLabel(s.file, s.param, s.chain));
  if (s.param == ChainParam::qtlPosition)
    label += QStringLiteral(" (on whichever chromosome the QTL lies at each sample)");
  if (!s.haveNames || !inTraitUnits(s.param)) return label;
  const bool squared =
      s.param == ChainParam::qtlVariance || s.param == ChainParam::residualVariance;
  return label +
         (squared ? QStringLiteral(", in squared units of %1") : QStringLiteral(", in units of %1"))
             .arg(QString::fromStdString(formats::traitLabel(s.names)));
}

QString markovCaption(const MarkovState& s) {
  // Without a loaded file the caption is the load error alone, so a names problem is not shown
  // then.
  if (!s.loaded) return s.loadError;
  if (s.nChains < 1) return QStringLiteral("The chain file holds no values of this parameter.");
  // The sample count is the number of saved rows read from the file.
  QString c = markovChainLabel(s) + QStringLiteral(" in %1.txt (%2 saved samples)")
                                        .arg(s.fileName.trimmed())
                                        .arg(s.file.samples.size());
  if (!s.namesProblem.isEmpty()) c += QStringLiteral("\n") + s.namesProblem;
  return c;
}
