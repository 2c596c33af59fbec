/*
 * Finds result files in a folder that do not fit the rest of its results. The per-chromosome
 * intensity and variance files are checked against multAl_in.txt: chromosome, effect model, bin
 * header, analysis types and row count. The numbered mix and MCerr files are checked against the
 * meta-run count and the run types. Every timed file is also compared with the time most of the
 * run's files share. oddResults keeps the first reason found for each file, sorted by file name,
 * and mixedResultsWarning turns that list into a single message.
 */
#include "ResultSet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <fstream>
#include <map>

#include "AnalysisSummary.h"
#include "RunMonitor.h"
#include "formats/binfile.h"

namespace {

// The header line and the rows of an intensity or variance file; false when
// it cannot be read.
bool readBinFile(const QString& path, std::string& header, formats::BinRows& rows) {
  // The first line is taken as the header, with trailing CR and spaces cut. The whole file is then
  // parsed from the start, and an empty return from readBinRows counts as success.
  std::ifstream in(path.toLocal8Bit().toStdString());
  if (!in || !std::getline(in, header)) return false;
  while (!header.empty() && (header.back() == '\r' || header.back() == ' ')) header.pop_back();
  // A file of only one line leaves the stream at end of file, and clearing its flags lets the seek
  // back to the start work.
  in.clear();
  in.seekg(0);
  return formats::readBinRows(in, rows).empty();
}

QString checkBinFile(const QString& path, int chr, bool variance, const AnalysisSummary& s,
                     int& nRows) {
  // nRows starts at 0, so each early return, such as a chromosome out of range, reports a file
  // with no rows.
  nRows = 0;
  if (chr < 1 || chr > s.nChr)
    return QStringLiteral("chromosome %1, but multAl_in.txt has %2").arg(chr).arg(s.nChr);
  if (variance && !s.varianceModel()) return QStringLiteral("multAl_in.txt has fixed QTL effects");
  std::string header;
  formats::BinRows rows;
  if (!readBinFile(path, header, rows)) return QStringLiteral("it cannot be read");
  nRows = static_cast<int>(rows.type.size());
  std::string want;
  // With a bin width below 1, the header is not checked at all.
  if (s.binWidth >= 1)
    want = formats::binHeaderLine(s.chrLen[static_cast<size_t>(chr - 1)], s.binWidth);
  while (!want.empty() && (want.back() == '\n' || want.back() == '\r' || want.back() == ' '))
    want.pop_back();
  if (s.binWidth >= 1 && header != want)
    return QStringLiteral("its bins do not fit chromosome %1 and the bin width of multAl_in.txt")
        .arg(chr);
  // qtlTypes counts which of analysis types 1 and 2 are switched on. With nMeta 3 and both on, the
  // file must hold 6 rows.
  const int qtlTypes = (s.aTypeOn[1] != 0) + (s.aTypeOn[2] != 0);
  for (formats::AnalysisType t : rows.type)
    if (!formats::hasQtl(t) || s.aTypeOn[t] == 0)
      return QStringLiteral("it holds analysis type %1, which multAl_in.txt does not run").arg(t);
  if (nRows != s.nMeta * qtlTypes)
    return QStringLiteral("%1 rows where multAl_in.txt gives %2")
        .arg(nRows)
        .arg(s.nMeta * qtlTypes);
  return {};
}

}  // namespace

QList<OddResult> oddResults(const QString& dir) {
  static const QRegularExpression numbered(
      QStringLiteral(R"(^(qtI100|qtlVar|mix|MCerr)_(\d+)(?:M(\d+))?\.txt$)"));
  AnalysisSummary s;
  // Without readable settings, only acceptRate.txt and the timing of intensity and variance files
  // are checked.
  const bool haveSettings = readAnalysisSummaryFile(dir, s).isEmpty();
  const QDir work(dir);
  std::map<QString, QString> odd;  // file -> first reason
  QList<QPair<QString, QDateTime>> timed;
  for (const QString& name : existingResults(dir)) {
    const QDateTime mtime = QFileInfo(work.filePath(name)).lastModified();
    if (name == QLatin1String("acceptRate.txt")) {
      timed.append({name, mtime});
      continue;
    }
    const QRegularExpressionMatch m = numbered.match(name);
    if (!m.hasMatch()) continue;
    const QString kind = m.captured(1);
    const int n = m.captured(2).toInt();
    if (kind == QLatin1String("qtI100") || kind == QLatin1String("qtlVar")) {
      // nRows starts at 1, so without settings each intensity or variance file still takes part in
      // the timing check.
      int nRows = 1;
      if (haveSettings) {
        const QString why =
            checkBinFile(work.filePath(name), n, kind == QLatin1String("qtlVar"), s, nRows);
        // emplace keeps the first reason, and a timing reason found later for the same file is
        // dropped.
        if (!why.isEmpty()) odd.emplace(name, why);
      }
      if (nRows > 0) timed.append({name, mtime});
    } else if (haveSettings && n >= s.nMeta) {
      odd.emplace(name,
                  QStringLiteral("meta-run %1, but multAl_in.txt has %2").arg(n + 1).arg(s.nMeta));
    } else if (haveSettings && kind == QLatin1String("mix")) {
      const int t = m.captured(3).toInt();
      // A type above 2 is rejected before aTypeOn is indexed.
      if (t > 2 || s.aTypeOn[t] == 0)
        odd.emplace(name,
                    QStringLiteral("analysis type %1, which multAl_in.txt does not run").arg(t));
    }
  }
  // The run's end: the time that most of the end-of-run files share
  // (acceptRate.txt's on a tie).
  int best = -1, bestCount = 0;
  // For each timed file, count the files within kRunEndSpreadSeconds of it, itself included. The
  // largest group wins; acceptRate.txt wins a tie, otherwise the earlier file in the list keeps
  // it.
  for (int i = 0; i < timed.size(); ++i) {
    int count = 0;
    for (const auto& other : timed)
      if (qAbs(timed[i].second.secsTo(other.second)) <= kRunEndSpreadSeconds) ++count;
    const bool accept = timed[i].first == QLatin1String("acceptRate.txt");
    if (count > bestCount || (count == bestCount && accept)) {
      best = i;
      bestCount = count;
    }
  }
  if (best >= 0)
    for (const auto& [name, mtime] : timed) {
      const qint64 apart = timed[best].second.secsTo(mtime);
      // A file outside the spread around the chosen time is marked as written before or after,
      // unless it already has a reason.
      if (qAbs(apart) > kRunEndSpreadSeconds)
        odd.emplace(name, apart < 0 ? QStringLiteral("written before the rest of the run's files")
                                    : QStringLiteral("written after the rest of the run's files"));
    }
  QList<OddResult> out;
  // The map is ordered by file name, so the list comes out sorted by name.
  for (const auto& [file, reason] : odd) out.append({file, reason});
  return out;
}

QString mixedResultsWarning(const QList<OddResult>& odd) {
  if (odd.isEmpty()) return {};
  QStringList parts;
  // Each odd file becomes "file (reason)", and these are joined with "; " into one warning.
  for (const OddResult& o : odd) parts << QStringLiteral("%1 (%2)").arg(o.file, o.reason);
  return QStringLiteral(
             "These result files do not belong with the rest of the folder's results and may "
             "come from another run: %1. Run the analysis again, or move the odd files "
             "away, before trusting what is shown.")
      .arg(parts.join(QStringLiteral("; ")));
}
