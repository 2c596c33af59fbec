/*
 * Fills the results dialog from a report built out of the working folder's result and chain files.
 * The constructor lays out the tables, the sharing map and the buttons, then calls refresh(),
 * which runs report::buildReport and fills every table from the resulting Report. Choosing a row
 * in the regions table calls chooseRegion(), which fills the founder table and the sharing map
 * from that region only. saveReport() writes the same Report with report::writeReportFiles, and
 * works only while refresh() left no error. The numbers appear in the engine's own scale, and
 * founders are labelled P1, P2, ...
 */
#include "ResultsDlg.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Folders.h"
#include "Prompt.h"
#include "report/covariates.h"
#include "report/writers.h"

namespace {

// Formats a value with fixed decimals, so num(0.5) gives "0.50". NaN and infinities get short
// words, because QString::number would otherwise print its own text for them.
QString num(double x, int decimals = 2) {
  if (std::isnan(x)) return QStringLiteral("-");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  return QString::number(x, 'f', decimals);
}

// Makes a read-only table whose clicks select one whole row, so the current row is always a single
// region. Its columns size to their contents, and its rows start empty for refresh() to fill.
QTableWidget* table(QWidget* parent, const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()), parent);
  t->setHorizontalHeaderLabels(headers);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return t;
}

// Writes the cells left to right from column 0. The table takes ownership of each new item, and
// any item already in a cell is replaced.
void setRow(QTableWidget* t, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, c, item);
  }
}

}  // namespace

SharingMap::SharingMap(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 200);
}

// Rebuilds the whole matrix on every call. Unlisted pairs stay 0, the diagonal is 1, and each pair
// is stored at both (a, b) and (b, a). A pair with a founder outside 0..n-1 is skipped, so it
// cannot write out of bounds. With n = 0 the matrix is empty and paintEvent shows its message
// instead.
void SharingMap::setRegion(int n, const std::vector<report::PairSharing>& pairs) {
  nPar = n;
  pSame.assign(static_cast<size_t>(n * n), 0.0);
  for (int a = 0; a < n; ++a) pSame[static_cast<size_t>(a * n + a)] = 1;
  for (const report::PairSharing& p : pairs) {
    if (p.founderA < 0 || p.founderB < 0 || p.founderA >= n || p.founderB >= n) continue;
    pSame[static_cast<size_t>(p.founderA * n + p.founderB)] = p.pSame;
    pSame[static_cast<size_t>(p.founderB * n + p.founderA)] = p.pSame;
  }
  update();
}

void SharingMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  // A zero founder count stands for "no sharing to show", which is what chooseRegion and refresh
  // pass when a region has no sharing data.
  if (nPar < 1) {
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("No founder sharing: the run saved no chain."));
    return;
  }
  const QFontMetrics fm = p.fontMetrics();
  // The left and top margins are wide enough for labels up to two digits, such as "P12".
  const int margin = fm.horizontalAdvance(QStringLiteral("P00")) + 6;
  // The cell side comes from the smaller of the width and the height left after the caption line,
  // shared among nPar cells. For example, a 300x300 widget with a 16 px font and a 30 px margin
  // gives min(300, 280) - 30 = 250, so each of 5 founders gets 50 px. The side never drops below 1
  // px.
  const int side = std::max(1, (std::min(width(), height() - fm.height() - 4) - margin) / nPar);
  for (int a = 0; a < nPar; ++a) {
    const QString label = QStringLiteral("P%1").arg(a + 1);
    p.setPen(Qt::black);
    p.drawText(QRect(0, margin + a * side, margin - 4, side), Qt::AlignRight | Qt::AlignVCenter,
               label);
    p.drawText(QRect(margin + a * side, 0, side, margin), Qt::AlignCenter, label);
    for (int b = 0; b < nPar; ++b) {
      // Clamping keeps a stray value outside 0..1 from giving colour components outside 0..255.
      const double v = std::clamp(pSame[static_cast<size_t>(a * nPar + b)], 0.0, 1.0);
      // White for 0, dark blue for 1.
      const QColor c(int(255 - 230 * v), int(255 - 200 * v), 255 - int(90 * v));
      const QRect cell(margin + b * side, margin + a * side, side, side);
      p.fillRect(cell, c);
      p.setPen(QColor(200, 200, 200));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      // Cell values are drawn only when "0.00" fits the cell, so small grids show the colours
      // alone.
      if (side >= fm.horizontalAdvance(QStringLiteral("0.00")) + 4) {
        // Values above 0.5 sit on dark cells, so they are drawn in white.
        p.setPen(v > 0.5 ? Qt::white : Qt::black);
        p.drawText(cell, Qt::AlignCenter, num(v));
      }
    }
  }
  // The caption goes just below the last row of cells, not at the widget's bottom edge.
  p.setPen(Qt::black);
  p.drawText(QRect(0, margin + nPar * side + 2, width(), fm.height()), Qt::AlignLeft,
             QStringLiteral("P(two founders share an allele)"));
}

CResultsDlg::CResultsDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral("Results of the QTL analysis"));
  auto* top = new QVBoxLayout(this);
  verdict = new QLabel(this);
  verdict->setWordWrap(true);
  top->addWidget(verdict);
  notes = new QLabel(this);
  notes->setWordWrap(true);
  notes->setStyleSheet(QStringLiteral("color: #8a4b00;"));
  top->addWidget(notes);
  auto* regionBox = new QGroupBox(QStringLiteral("QTL regions"), this);
  auto* rl = new QVBoxLayout(regionBox);
  regions = table(regionBox, {"QTL", "Chr", "From cM", "To cM", "Mode cM", "Interval cM", "P(QTL)",
                              "Prior", "2 ln BF", "Alleles", "Allele-effect variance"});
  rl->addWidget(regions);
  top->addWidget(regionBox, 2);
  auto* row = new QHBoxLayout;
  auto* numberBox = new QGroupBox(QStringLiteral("Number of QTL: posterior and prior"), this);
  auto* nl = new QVBoxLayout(numberBox);
  numbers = table(numberBox, {"QTL", "Posterior", "Prior", "2 ln BF"});
  nl->addWidget(numbers);
  row->addWidget(numberBox, 1);
  auto* founderBox = new QGroupBox(QStringLiteral("Founder effects of the chosen region"), this);
  auto* fl = new QVBoxLayout(founderBox);
  founders = table(founderBox, {"Founder", "Effect", "Interval"});
  fl->addWidget(founders);
  row->addWidget(founderBox, 1);
  auto* shareBox = new QGroupBox(QStringLiteral("Founder sharing of the chosen region"), this);
  auto* sl = new QVBoxLayout(shareBox);
  sharing = new SharingMap(shareBox);
  sl->addWidget(sharing);
  row->addWidget(shareBox, 1);
  top->addLayout(row, 2);
  auto* covBox = new QGroupBox(QStringLiteral("Covariate effects"), this);
  auto* cl = new QVBoxLayout(covBox);
  // The interval title is built from the default ReportOptions level, the same options refresh()
  // passes to buildReport. A level of 0.95, for instance, would read "Interval (95%)".
  covariates = table(
      covBox, {"Covariate", "Level", "Mean", "SD",
               QStringLiteral("Interval (%1%)").arg(report::ReportOptions{}.level * 100, 0, 'g', 3),
               "P(> 0)"});
  cl->addWidget(covariates);
  covariateBox = covBox;
  top->addWidget(covBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  save = new QPushButton(QStringLiteral("Save report..."), this);
  // Neither button is an auto-default, so pressing Enter in the dialog does not save or close it.
  save->setAutoDefault(false);
  buttons->addWidget(save);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setAutoDefault(false);
  buttons->addWidget(close);
  top->addLayout(buttons);
  // The signal's first argument is the new current row, which is -1 when the table has no current
  // cell; chooseRegion treats that as "no region".
  connect(regions, &QTableWidget::currentCellChanged, this, [this](int r) { chooseRegion(r); });
  connect(save, &QPushButton::clicked, this, &CResultsDlg::saveReport);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(1000, 640);
  refresh();
}

// Each call starts from an empty Report and clears every table, so nothing from an earlier folder
// state is left behind. Save is enabled only when buildReport returned no error message.
void CResultsDlg::refresh() {
  rep = report::Report{};
  {
    // Reading every chain file of a long run takes seconds: say so meanwhile.
    verdict->setText(QStringLiteral("Reading the result and chain files of %1 ...")
                         .arg(QDir::toNativeSeparators(workDir.path())));
    verdict->setStyleSheet(QString());
    // The event loop does not run during buildReport, so an explicit repaint is needed for the
    // "Reading" text to appear before the wait. The dialog is repainted only once it is shown.
    if (isVisible()) verdict->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    error = QString::fromStdString(
        report::buildReport({workDir.path().toStdString()}, report::ReportOptions{}, rep));
    QGuiApplication::restoreOverrideCursor();
  }
  regions->setRowCount(0);
  numbers->setRowCount(0);
  founders->setRowCount(0);
  covariates->setRowCount(0);
  // The covariate box is hidden first and shown again only when the new report has effects.
  covariateBox->hide();
  sharing->setRegion(0, {});
  save->setEnabled(error.isEmpty());
  if (!error.isEmpty()) {
    verdict->setText(QStringLiteral("No report: ") + error);
    verdict->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // On error, only the verdict label explains what happened; the tables stay empty and the notes
    // are hidden.
    notes->hide();
    return;
  }
  verdict->setText(QStringLiteral("Convergence: ") + QString::fromStdString(rep.verdict));
  verdict->setStyleSheet(rep.converged ? QStringLiteral("color: #006400; font-weight: bold;")
                                       : QStringLiteral("color: #b00000; font-weight: bold;"));
  QStringList n;
  for (const std::string& s : rep.notes) n << QString::fromStdString(s);
  notes->setText(n.join(QLatin1Char(' ')));
  notes->setVisible(!n.isEmpty());
  regions->setRowCount(int(rep.regions.size()));
  for (size_t i = 0; i < rep.regions.size(); ++i) {
    const report::Region& g = rep.regions[i];
    setRow(regions, int(i),
           {QString::number(g.number), QString::number(g.chromosome), num(g.startCM, 1),
            num(g.endCM, 1), num(g.modeCM, 1),
            num(g.hpdLowCM, 1) + QStringLiteral(" - ") + num(g.hpdHighCM, 1), num(g.posteriorProb),
            num(g.priorProb), num(g.twoLnBf, 1),
            g.nAllelesMode > 0 ? QString::number(g.nAllelesMode) : QStringLiteral("-"),
            rep.randomModel ? num(g.varianceMean, 3) : QStringLiteral("-")});
  }
  numbers->setRowCount(int(rep.numberRows.size()));
  for (size_t i = 0; i < rep.numberRows.size(); ++i) {
    const report::NumberRow& r = rep.numberRows[i];
    setRow(numbers, int(i),
           {QString::number(r.nQtl), num(r.posterior, 3), num(r.prior, 3), num(r.twoLnBf, 1)});
  }
  // Effects of the trial's covariates, each against its reference level
  // (or per unit of a number).
  covariates->setRowCount(int(rep.covariates.size()));
  for (size_t i = 0; i < rep.covariates.size(); ++i) {
    const report::CovariateEffect& c = rep.covariates[i];
    setRow(covariates, int(i),
           {QString::fromStdString(c.covariate),
            c.level == "NA" ? QStringLiteral("-") : QString::fromStdString(c.level), num(c.mean, 3),
            num(c.sd, 3), num(c.low, 3) + QStringLiteral(" - ") + num(c.high, 3),
            num(c.probPositive, 3)});
  }
  covariateBox->setVisible(!rep.covariates.empty());
  // The first region is selected, and chooseRegion is also called directly, so the founder table
  // and the map are filled whether or not setCurrentCell emits a change.
  if (!rep.regions.empty()) {
    regions->setCurrentCell(0, 0);
    chooseRegion(0);
  }
}

void CResultsDlg::chooseRegion(int row) {
  // The founder table is emptied first, so a row out of range leaves it empty rather than showing
  // the previous region's founders.
  founders->setRowCount(0);
  if (row < 0 || row >= int(rep.regions.size())) {
    sharing->setRegion(0, {});
    return;
  }
  const report::Region& g = rep.regions[static_cast<size_t>(row)];
  founders->setRowCount(int(g.effects.size()));
  for (size_t i = 0; i < g.effects.size(); ++i) {
    const report::FounderEffect& e = g.effects[i];
    setRow(founders, int(i),
           {QStringLiteral("P%1").arg(e.founder + 1), num(e.mean, 3),
            num(e.low, 3) + QStringLiteral(" - ") + num(e.high, 3)});
  }
  // A region without sharing data passes a count of 0, so the map shows its "no chain" message
  // instead of an all-white grid.
  sharing->setRegion(g.sharing.empty() ? 0 : rep.nPar, g.sharing);
}

bool CResultsDlg::covariatesShown() const {
  // isHidden reflects only an explicit hide(), so the answer stays meaningful before the dialog
  // itself is shown. isVisible would be false in that case.
  return !covariateBox->isHidden();
}

QString CResultsDlg::verdictText() const {
  return verdict->text();
}

void CResultsDlg::saveReport() {
  // There is nothing to write without a report, even if this is called while the Save button is
  // disabled.
  if (!error.isEmpty()) return;
  const QString dir = prompter.saveFileName(this, QStringLiteral("Save report"),
                                            QDir(exportFolder()).filePath(QStringLiteral("report")),
                                            QStringLiteral("Report folder (*)"));
  // An empty name means the user cancelled the dialog.
  if (dir.isEmpty()) return;
  const std::string msg = report::writeReportFiles(rep, dir.toStdString());
  // When writeReportFiles returns a message, it is shown as an error, and the export folder is not
  // remembered.
  if (!msg.empty()) return errorMessage(prompter, this, QString::fromStdString(msg));
  // The remembered folder is the one that holds the report folder, so the next save starts beside
  // it.
  rememberExportFolder(QFileInfo(dir).absolutePath());
  prompter.message(
      this, QStringLiteral("Vellamy"),
      QStringLiteral("The report was written to %1.").arg(QDir::toNativeSeparators(dir)));
}
