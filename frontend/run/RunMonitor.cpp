/*
 * Turns a program's console output into progress figures and into the status texts the window
 * shows. runPlan derives the length of a run from the analysis settings. RunTracker splits the
 * streamed text into words and advances the meta-run, analysis and iteration counters from marker
 * word pairs and numeric ticks; readProgressLine parses the engine's own progress line instead.
 * Fractions from either feed the bar and timeLeftText. promptAnswers, fatalMessage and
 * exitStatusText read the transcript. The remaining functions list, move aside or remove result
 * and checkpoint files in a working folder.
 */
#include "RunMonitor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "AnalysisSummary.h"
#include "formats/resultnames.h"

RunPlan runPlan(const formats::AnalysisSettings& s) {
  RunPlan p;
  // The plan counts as known only with at least one meta-run and a positive thinning. thin is
  // raised to at least 1 because token divides by it. types holds the indices whose flag is
  // nonzero, so flags 1, 0, 1 give {0, 2}.
  p.known = s.nMeta > 0 && s.thin > 0;
  p.nMeta = s.nMeta;
  p.burnIn = s.burnIn;
  p.nIter = s.nIter;
  p.thin = std::max(s.thin, 1);
  for (int t = 0; t < 3; ++t)
    if (s.aTypeOn[t] != 0) p.types.push_back(t);
  return p;
}

namespace {

bool isWhole(const QString& t, long long& v) {
  bool ok = false;
  v = t.toLongLong(&ok);
  // toLongLong accepts a leading '+', which is refused here. Words such as "done." or "3." fail
  // the conversion and so are never ticks.
  return ok && !t.startsWith(QLatin1Char('+'));
}

}  // namespace

void RunTracker::feed(const QString& text) {
  // A word cut off at the end of a chunk waits in pending. feed("12 3") yields the token "12" and
  // keeps "3"; a later feed("4\n") then yields "34".
  QString all = pending + text;
  pending.clear();
  int start = -1;
  for (int i = 0; i < all.size(); ++i) {
    if (all[i].isSpace()) {
      if (start >= 0) token(all.mid(start, i - start));
      start = -1;
    } else if (start < 0) {
      start = i;
    }
  }
  if (start >= 0) pending = all.mid(start);
}

void RunTracker::token(const QString& t) {
  RunProgress& p = progress_;
  const QString prev = lastWord;
  lastWord = t;
  // Each word is read together with the word before it. "Input data" opens the next meta-run, and
  // typeIndex -1 marks that the data are still being read.
  if (prev == QLatin1String("Input") && t == QLatin1String("data")) {
    ++p.meta;
    p.typeIndex = -1;
    p.aType = -1;
    p.done = 0;
    p.burnIn = true;
    ticks = 0;
    return;
  }
  if (prev == QLatin1String("iterations") && t == QLatin1String("done.")) {
    p.finished = true;
    return;
  }
  long long v = 0;
  // "aType= 2" opens the next analysis type of the current meta-run, and its tick count starts
  // again from zero.
  if (prev == QLatin1String("aType=") && isWhole(t, v)) {
    ++p.typeIndex;
    p.aType = static_cast<int>(v);
    p.done = 0;
    p.burnIn = true;
    ticks = 0;
    lastWord = QStringLiteral("aType-value");
    return;
  }
  // Ticks are counted only inside an analysis type and before the end; any whole number there
  // counts as one.
  if (p.typeIndex < 0 || p.finished || !isWhole(t, v)) return;
  // A progress tick of the running analysis.
  ++ticks;
  const long long thin = std::max(plan_.thin, 1);
  // burnTicks is the rounded-up number of burn-in ticks: burnIn 100 with thin 10 gives 10. Ticks 1
  // to 10 give done 1, 11, …, 91. After those, a printed value of 5 gives 100 + 5 × 10 + 1 = 151.
  // With no known plan, every tick is taken as past burn-in.
  const long long burnTicks = plan_.known ? (plan_.burnIn + thin - 1) / thin : 0;
  if (plan_.known && ticks <= burnTicks) {
    p.burnIn = true;
    p.done = (ticks - 1) * thin + 1;
  } else {
    p.burnIn = false;
    p.done = plan_.burnIn + v * thin + 1;
  }
  if (plan_.known) p.done = std::min(p.done, plan_.perAnalysis());
}

double RunTracker::fraction() const {
  const RunProgress& p = progress_;
  // -1 means the fraction is unknown; updateProgress then leaves the bar alone.
  if (!plan_.known || plan_.types.empty() || plan_.perAnalysis() <= 0) return -1;
  if (p.finished) return 1;
  const double per = static_cast<double>(plan_.perAnalysis());
  const double total = per * plan_.nMeta * static_cast<double>(plan_.types.size());
  if (p.meta < 1) return 0;
  // With 2 meta-runs, 2 types and 1000 iterations per analysis: meta 2, typeIndex 1 and done 500
  // give before = (1 × 2 + 1) × 1000 = 3000. The result is (3000 + 500) / 4000 = 0.875. While the
  // data are read (typeIndex -1), nothing of the current meta-run counts.
  const double before = (static_cast<double>(p.meta - 1) * static_cast<double>(plan_.types.size()) +
                         std::max(p.typeIndex, 0)) *
                        per;
  const double now = p.typeIndex < 0 ? 0 : static_cast<double>(p.done);
  return std::clamp((before + now) / total, 0.0, 1.0);
}

bool readProgressLine(const QString& line, EngineProgress& p) {
  // The trimmed line must match from its start, including the comma after the iteration total.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^meta-run (\d+) of (\d+), analysis (\d+) of (\d+) \(aType \d\), iteration (\d+) of (\d+),)"));
  const QString text = line.trimmed();
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return false;
  EngineProgress r;
  bool ok[6] = {};
  r.meta = m.captured(1).toInt(&ok[0]);
  r.nMeta = m.captured(2).toInt(&ok[1]);
  r.analysis = m.captured(3).toInt(&ok[2]);
  r.nAnalyses = m.captured(4).toInt(&ok[3]);
  r.done = m.captured(5).toLongLong(&ok[4]);
  r.total = m.captured(6).toLongLong(&ok[5]);
  for (bool b : ok)
    if (!b) return false;
  // Counts too large for int or long long fail their conversion, and zero totals are refused. p
  // changes only on success, so a bad line keeps the previous progress.
  if (r.nMeta < 1 || r.nAnalyses < 1 || r.total < 1) return false;
  r.valid = true;
  r.line = text;
  p = r;
  return true;
}

double progressFraction(const EngineProgress& p) {
  if (!p.valid) return -1;
  const double per = static_cast<double>(p.total);
  const double analyses = static_cast<double>(p.nMeta) * p.nAnalyses;
  // Meta-run 1 of 2, analysis 2 of 3, iteration 50 of 100: before = (0 × 3 + 1) × 100 = 100. The
  // result is (100 + 50) / 600 = 0.25.
  const double before = (static_cast<double>(p.meta - 1) * p.nAnalyses + (p.analysis - 1)) * per;
  return std::clamp((before + static_cast<double>(p.done)) / (analyses * per), 0.0, 1.0);
}

QString progressText(const RunTracker& t) {
  const RunProgress& p = t.progress();
  const RunPlan& plan = t.plan();
  if (p.finished) return QStringLiteral("all meta-runs done");
  if (p.meta < 1) return {};
  QString s = plan.known ? QStringLiteral("meta-run %1 of %2").arg(p.meta).arg(plan.nMeta)
                         : QStringLiteral("meta-run %1").arg(p.meta);
  if (p.typeIndex < 0) return s + QStringLiteral(", reading the data");
  // The type is named only when more than one type runs. Without a known plan, the text stops
  // here, since there is no iteration total to give.
  if (plan.types.size() > 1) s += QStringLiteral(", analysis type %1").arg(p.aType);
  if (!plan.known) return s;
  s += QStringLiteral(", iteration %1 of %2").arg(p.done).arg(plan.perAnalysis());
  if (p.burnIn) s += QStringLiteral(" (burn-in)");
  return s;
}

QString timeLeftText(double fraction, long long elapsedMs) {
  // No estimate is given below 1% done, at completion, or in the first two seconds.
  if (fraction < 0.01 || fraction >= 1 || elapsedMs < 2000) return {};
  // Fraction 0.25 after 60000 ms: 60000 × 0.75 / 0.25 / 1000 + 0.5 rounds to 180 s, shown as
  // "about 3 min 00 s left".
  const long long left = static_cast<long long>(elapsedMs * (1 - fraction) / fraction / 1000 + 0.5);
  if (left < 60) return QStringLiteral("about %1 s left").arg(left);
  if (left < 3600)
    return QStringLiteral("about %1 min %2 s left")
        .arg(left / 60)
        .arg(left % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("about %1 h %2 min left")
      .arg(left / 3600)
      .arg((left % 3600) / 60, 2, 10, QLatin1Char('0'));
}

namespace {

const QString kQuitPrompt = QStringLiteral("Quit the program now?");

}  // namespace

PromptAnswers promptAnswers(const QString& output) {
  PromptAnswers a;
  const QPair<QString, QString> quit{QStringLiteral("Quit (y)"), QStringLiteral("y")};
  const int nl = output.lastIndexOf(QLatin1Char('\n'));
  // The tail is the text after the last newline, which is the prompt the program waits at; with no
  // newline at all, nl + 1 is 0 and the whole output is the tail.
  const QString tail = output.mid(nl + 1).trimmed();
  if (tail.isEmpty() && nl >= 0) {
    // The line just sent: an "n" at the quit prompt leaves the engine
    // reading one more answer.
    const int prev = output.lastIndexOf(QLatin1Char('\n'), nl - 1);
    // When the output ends in a newline, the line before it is the prompt followed by the answer
    // sendLine echoed. For "Quit the program now? n", the Quit button is offered again.
    const QString last = output.mid(prev + 1, nl - prev - 1).trimmed();
    if (last.startsWith(kQuitPrompt) &&
        last.mid(kQuitPrompt.size()).trimmed().startsWith(QLatin1Char('n'))) {
      a.prompt = kQuitPrompt;
      a.buttons = {quit};
    }
    return a;
  }
  if (tail.isEmpty()) return a;
  // A line counts as a prompt only if it ends in '?' or ':' or asks to re-enter. Prompts of other
  // forms get the label but no buttons.
  const bool asks = tail.endsWith(QLatin1Char('?')) || tail.endsWith(QLatin1Char(':')) ||
                    tail.contains(QLatin1String("re-enter"), Qt::CaseInsensitive);
  if (!asks) return a;
  a.prompt = tail;
  const QPair<QString, QString> yes{QStringLiteral("Yes (y)"), QStringLiteral("y")};
  const QPair<QString, QString> no{QStringLiteral("No (n)"), QStringLiteral("n")};
  if (tail.endsWith(kQuitPrompt))
    a.buttons = {quit};
  else if (tail.contains(QLatin1String("(y/n)")) || tail.endsWith(QLatin1String("now?")))
    a.buttons = {yes, no};
  else if (tail.contains(QLatin1String("Press 'y'")))
    a.buttons = {{QStringLiteral("End (y)"), QStringLiteral("y")}};
  return a;
}

QString fatalMessage(const QString& output) {
  const int quit = output.lastIndexOf(kQuitPrompt);
  if (quit < 0) return {};
  // The error is taken as the last non-blank line before the last quit prompt. "Bad file\n\nQuit
  // the program now?" gives "Bad file".
  const QStringList lines = output.left(quit).split(QLatin1Char('\n'));
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (!it->trimmed().isEmpty()) return it->trimmed();
  return {};
}

QString exitStatusText(const QString& program, int exitCode, bool crashed, const QString& output) {
  // Checked in this order: a crash, then code 0, then code 3 (stopped and kept), then an error
  // line from the transcript, and last the bare exit code.
  if (crashed) return QStringLiteral("%1 stopped unexpectedly.").arg(program);
  if (exitCode == 0) return QStringLiteral("%1 finished successfully.").arg(program);
  if (exitCode == 3)
    return QStringLiteral(
               "%1 stopped and kept its state; \"Resume MCMC analysis\" goes on from "
               "there.")
        .arg(program);
  const QString msg = fatalMessage(output);
  if (!msg.isEmpty()) return QStringLiteral("%1 stopped with an error: %2").arg(program, msg);
  return QStringLiteral("%1 stopped with exit status %2.").arg(program).arg(exitCode);
}

QString stoppedStatusText(const QString& program, bool resumable) {
  if (!resumable) return QStringLiteral("%1 was stopped.").arg(program);
  return QStringLiteral(
             "%1 was stopped; its results were not kept (its unfinished files are in %2).")
      .arg(program, kPartialResultsDir);
}

QString discardStoppedRun(const QString& dir) {
  const QString checkpoint = QString::fromLatin1(formats::kCheckpointFile);
  QDir work(dir);
  // A missing file is not an error. The first file that cannot be removed ends the loop with its
  // message; success returns an empty string.
  for (const QString& name : {checkpoint, checkpoint + QStringLiteral(".tmp")})
    if (work.exists(name) && !work.remove(name))
      return QStringLiteral("Cannot remove %1.").arg(work.filePath(name));
  return {};
}

QStringList existingResults(const QString& dir) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(acceptRate\.txt|qtI100_\d+\.txt|qtlVar_\d+\.txt|mix_\d+M\d+\.txt|MCerr_\d+\.txt)$)"));
  QStringList found;
  // Only files whose whole names match are listed, sorted by name: "qtI100_01.txt" is listed,
  // while "qtI100_.txt" and any folder are not.
  for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
    if (pattern.match(name).hasMatch()) found << name;
  return found;
}

FolderResults folderResults(const QString& dir) {
  FolderResults r;
  for (const QString& name : existingResults(dir)) {
    if (name.startsWith(QLatin1String("qtI100_"))) r.intensity = true;
    if (name.startsWith(QLatin1String("mix_"))) r.chains = true;
  }
  return r;
}

QString moveResultsAside(const QString& dir) {
  const QStringList names = existingResults(dir);
  // An empty string means success, including a folder with no results to move.
  if (names.isEmpty()) return {};
  QDir work(dir);
  QDir aside(work.filePath(kPreviousResultsDir));
  if (!aside.exists() && !work.mkdir(kPreviousResultsDir))
    return QStringLiteral("Cannot create the folder %1.").arg(aside.path());
  // The previous set goes first, so the folder never holds two runs either.
  for (const QString& old : existingResults(aside.path()))
    if (!aside.remove(old)) return QStringLiteral("Cannot remove %1.").arg(aside.filePath(old));
  QStringList moved;
  for (const QString& name : names) {
    if (!QFile::rename(work.filePath(name), aside.filePath(name))) {
      // The files moved so far are renamed back, so the working folder keeps the results it still
      // had.
      for (const QString& back : moved) QFile::rename(aside.filePath(back), work.filePath(back));
      return QStringLiteral("Cannot move %1 to %2.").arg(work.filePath(name), aside.path());
    }
    moved << name;
  }
  return {};
}
