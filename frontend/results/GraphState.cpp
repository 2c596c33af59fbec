/*
 * Keeps the rules of the single-chromosome posterior graph as free functions over a GraphState, so
 * they can be tested without widgets. Counts come from the analysis summary, except that once a
 * file has been read its replication count, fileReps, replaces nMeta. graphLoad reads the chosen
 * file into curves, and graphFileLoaded records the count it held. graphNotice explains any gap
 * between that count and the settings, and graphView packs the choices for drawing. graphSetChr
 * and graphSetRep refuse out-of-range values and leave the state unchanged.
 */
#include "GraphState.h"

#include <QDir>
#include <algorithm>
#include <fstream>

int graphChrCount(const GraphState& s) {
  return s.haveSummary ? s.summary.nChr : 0;
}
int graphRepCount(const GraphState& s) {
  if (!s.haveSummary) return 0;
  // A negative fileReps means no file has been read, so nMeta counts instead.
  return s.fileReps >= 0 ? s.fileReps : s.summary.nMeta;
}

void graphFileLoaded(GraphState& s, int fileReps) {
  // A negative count is stored as 0, so after a load the file's count is used even when it is
  // empty.
  s.fileReps = std::max(fileReps, 0);
  // For example, rep 4 with a file of 2 becomes 2, and an empty file keeps rep 1.
  s.rep = std::clamp(s.rep, 1, std::max(s.fileReps, 1));
}

QString graphNotice(const GraphState& s, const QString& loadMessage) {
  if (!s.haveSummary) return QStringLiteral("No graph: multAl_in.txt cannot be read.");
  const QString file = graphFileName(s);
  // A read error takes precedence over any count message.
  if (!loadMessage.isEmpty())
    return QStringLiteral("No graph: %1 cannot be read (%2)").arg(file, loadMessage);
  const int want = s.summary.nMeta;
  if (s.fileReps == 0)
    return QStringLiteral(
               "No graph yet: %1 holds no replication. The engine writes one line "
               "when each meta-run ends; it may still be running.")
        .arg(file);
  if (s.fileReps < want)
    return QStringLiteral(
               "%1 holds %2 of the %3 replications that multAl_in.txt asks for; the "
               "others are missing (the run has not finished, or the settings have "
               "changed since).")
        .arg(file)
        .arg(s.fileReps)
        .arg(want);
  // Extra replications are still shown; the notice only reports the mismatch.
  if (s.fileReps > want)
    return QStringLiteral(
               "%1 holds %2 replications, multAl_in.txt asks for %3: the settings "
               "have changed since the run. All %2 are shown.")
        .arg(file)
        .arg(s.fileReps)
        .arg(want);
  return {};
}

GraphEnabling graphEnabling(const GraphState& s) {
  GraphEnabling e;
  if (!s.haveSummary) return e;  // nothing can be chosen without the parameter file
  e.chrControls = graphChrCount(s) > 1;
  // Replication controls are on only when viewing one replication and there is more than one.
  e.repControls = graphRepCount(s) > 1 && !s.showAll && !s.showAverage;
  e.intensityKind = true;
  e.varianceKind = hasVarianceFiles(s.summary);
  // The allele-number kind is never offered here.
  e.alleleKind = false;
  // Showing all and showing the average exclude each other, so each control is off while the other
  // is on.
  e.showAll = !s.showAverage;
  e.showAverage = !s.showAll;
  return e;
}

void graphNavChr(GraphState& s, Nav nav) {
  // The guard keeps navigate from running with no chromosomes.
  if (graphChrCount(s) >= 1) s.chr = navigate(s.chr, graphChrCount(s), nav);
}

void graphNavRep(GraphState& s, Nav nav) {
  if (graphRepCount(s) >= 1) s.rep = navigate(s.rep, graphRepCount(s), nav);
}

bool graphSetChr(GraphState& s, int chr) {
  if (chr < 1 || chr > graphChrCount(s)) return false;
  s.chr = chr;
  return true;
}

bool graphSetRep(GraphState& s, int rep) {
  if (rep < 1 || rep > graphRepCount(s)) return false;
  s.rep = rep;
  return true;
}

void graphShowAll(GraphState& s, bool on) {
  s.showAll = on;
  // Turning one mode on turns the other off; turning it off leaves the other as it is.
  if (on) s.showAverage = false;
}

void graphShowAverage(GraphState& s, bool on) {
  s.showAverage = on;
  if (on) s.showAll = false;
}

int graphLength(const GraphState& s) {
  // Falls back to 150 cM when there is no valid chromosome.
  if (!s.haveSummary || s.chr < 1 || s.chr > s.summary.nChr) return 150;
  return wholeCM(s.summary.chrLen[static_cast<size_t>(s.chr - 1)]);
}

QString graphFileName(const GraphState& s) {
  return posteriorFileName(s.chr, s.kind == GraphKind::variance);
}

QString graphTitle(const GraphState& s) {
  switch (s.kind) {
    case GraphKind::variance:
      return QStringLiteral("Posterior QTL variance share, % of residual + QTL variance");
    case GraphKind::alleleNumber:
      return QStringLiteral("Posterior allele number");
    case GraphKind::intensity:
      break;
  }
  return QStringLiteral("Posterior QTL intensity per 100 cM");
}

QString graphFigureTitle(const GraphState& s) {
  QString what = s.showAll       ? QStringLiteral("all replications")
                 : s.showAverage ? QStringLiteral("average of the replications")
                                 : QStringLiteral("replication %1").arg(s.rep);
  // For example, "Chromosome 3, replication 2: Posterior QTL intensity per 100 cM".
  return QStringLiteral("Chromosome %1, %2: %3").arg(s.chr).arg(what, graphTitle(s));
}

QString graphLoad(const GraphState& s, const QString& dir, PosteriorCurves& curves) {
  // The curves are cleared first, so every failure leaves them empty.
  curves = PosteriorCurves{};
  if (!s.haveSummary) return QStringLiteral("Unable to open the posterior file!");
  std::ifstream in(QDir(dir).filePath(graphFileName(s)).toLocal8Bit().toStdString());
  if (!in) return QStringLiteral("Unable to open the posterior file!");
  PosteriorRows rows;
  const QString msg = readPosteriorRows(in, rows);
  if (!msg.isEmpty()) return msg;
  // The length comes from the summary, not from the file.
  curves = buildCurves(rows, graphLength(s), s.summary.binRes, s.kind == GraphKind::variance);
  return {};
}

PosteriorView graphView(const GraphState& s, const PosteriorCurves* curves) {
  PosteriorView v;
  v.curves = curves;
  v.mode = s.showAll       ? PosteriorView::Mode::all
           : s.showAverage ? PosteriorView::Mode::average
                           : PosteriorView::Mode::single;
  // Replications are 0-based in the view.
  v.rep = s.rep - 1;
  v.length = graphLength(s);
  v.yTitle = graphTitle(s);
  return v;
}
