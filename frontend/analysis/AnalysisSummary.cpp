#include "AnalysisSummary.h"

#include <QDir>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/analysis_settings.h"

namespace {

const QString kBadFormat =
    QStringLiteral("The analysis parameter file is not in correct format: multAl_in.txt!");

}  // namespace

// The file is read by the engine's own reader, so that the summary sees
// exactly the entries the engine sees; a file the engine refuses is refused.
QString readAnalysisSummary(std::istream& in, formats::AnalysisSettings& out) {
  std::ostringstream text;
  text << in.rdbuf();
  formats::TokenReader tok(formats::kSettingsFile, std::move(text).str());
  formats::AnalysisSettings set;
  std::ostringstream caution;  // the engine's console note, not shown here
  if (!formats::readSettingsHead(tok, set, caution) || !formats::readSettingsBody(tok, set))
    return kBadFormat;
  if (set.nChr > 100) return kBadFormat;
  for (double len : set.chrLen)
    if (len > 100000) return kBadFormat;
  if (set.nMeta < 1) return kBadFormat;
  out = std::move(set);
  return {};
}

QString readAnalysisSummaryFile(const QString& dir, formats::AnalysisSettings& out) {
  std::ifstream in(QDir(dir).filePath(QStringLiteral("multAl_in.txt")).toLocal8Bit().toStdString());
  if (!in) return QStringLiteral("The analysis parameter file is not found: multAl_in.txt!");
  return readAnalysisSummary(in, out);
}

bool hasVarianceFiles(const formats::AnalysisSettings& set) {
  return set.qtlModel != 'f' && set.qtlModel != 'F';
}

int wholeCM(double length) {
  const double up = std::ceil(length);
  return up < 1 ? 1 : static_cast<int>(up);
}
