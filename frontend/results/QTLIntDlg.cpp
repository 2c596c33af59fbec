/*
 * Holds the posterior graphs dialog: the widgets mirror a GraphState, and every user action
 * changes that state through the graph* functions. After each change, showValues copies the state
 * back into the widgets, and reload reads the posterior file into data only when the chromosome,
 * the kind or the summary changed. redraw then hands the plot a view built from the state. The
 * showing flag keeps spin box signals raised by showValues from re-entering the choice handlers,
 * and lastFailed keeps a failing file from being reported at every reload. The genome and results
 * dialogs are made on first request and marked to delete on close.
 */
#include "QTLIntDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "PlotExport.h"
#include "PosteriorPlot.h"
#include "Prompt.h"

namespace {

// Builds the buttons in first, previous, next, last order, which kNavOrder matches by index;
// autoDefault is off so Return in a spin box does not press them.
QList<QPushButton*> navButtons(QWidget* parent, QHBoxLayout* row) {
  QList<QPushButton*> list;
  for (const char* caption : {"|<<", "<<", ">>", ">>|"}) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setAutoDefault(false);
    b->setFixedWidth(44);
    row->addWidget(b);
    list << b;
  }
  row->addStretch();
  return list;
}

// Index i of each navigation button row maps to the Nav at index i.
const Nav kNavOrder[4] = {Nav::first, Nav::previous, Nav::next, Nav::last};

}  // namespace

// Reads the summary with reporting on, so a missing or malformed parameter file is shown as an
// error when the dialog opens.
CQTLIntDlg::CQTLIntDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral(
      "Graph for Location-wise Posterior QTL Intensity, QTL variance, and allele number"));
  build();
  readSummary(true);
}

// On success, the chosen chromosome is clamped to the new count and the variance kind falls back
// to intensity when the model writes no variance files. showValues runs before reload so the spin
// box ranges follow the new summary. Without a summary, the replication count is set to 0 and the
// notice is shown, with no file load.
void CQTLIntDlg::readSummary(bool report) {
  formats::AnalysisSettings summary;
  const QString msg = readAnalysisSummaryFile(workDir.path(), summary);
  st.haveSummary = msg.isEmpty();
  if (st.haveSummary) {
    st.summary = summary;
    st.chr = std::clamp(st.chr, 1, std::max(summary.nChr, 1));
    if (!hasVarianceFiles(summary) && st.kind == GraphKind::variance)
      st.kind = GraphKind::intensity;
  } else if (report) {
    errorMessage(prompter, this, msg);
  }
  showValues();
  if (st.haveSummary) {
    reload();
  } else {
    graphFileLoaded(st, 0);
    notice->setText(graphNotice(st, QString()));
    notice->setVisible(true);
  }
  redraw();
}

// Clearing lastFailed lets a file that still fails be reported again after a refresh; the summary
// error itself is not reported here. Open child dialogs refresh too.
void CQTLIntDlg::refresh() {
  lastFailed.clear();
  readSummary(false);
  if (genomeDlg) genomeDlg->refresh();
  if (resultsDlg) resultsDlg->refresh();
}

// Made once and kept while open; later calls only show and raise it.
CResultsDlg* CQTLIntDlg::showResults() {
  if (!resultsDlg) {
    resultsDlg = new CResultsDlg(prompter, this, workDir);
    resultsDlg->setAttribute(Qt::WA_DeleteOnClose);
  }
  resultsDlg->show();
  resultsDlg->raise();
  return resultsDlg;
}

CGenomeDlg* CQTLIntDlg::showGenome() {
  if (!genomeDlg) {
    genomeDlg = new CGenomeDlg(prompter, this, workDir);
    genomeDlg->setAttribute(Qt::WA_DeleteOnClose);
  }
  genomeDlg->show();
  genomeDlg->raise();
  return genomeDlg;
}

QString CQTLIntDlg::noticeText() const {
  return notice->text();
}

// The left column stacks the notice, the plot and two read-only axis readouts; the right column
// holds the choices and buttons.
void CQTLIntDlg::build() {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  notice = new QLabel(this);
  notice->setWordWrap(true);
  notice->setStyleSheet(QStringLiteral("color: #8a4b00;"));
  notice->hide();
  left->addWidget(notice);
  plotWidget = new PosteriorPlot(this);
  left->addWidget(plotWidget, 1);
  auto* axisRow = new QHBoxLayout;
  axisRow->addWidget(new QLabel(QStringLiteral("Y-axis top:"), this));
  yTop = new QLineEdit(this);
  yTop->setReadOnly(true);
  yTop->setFixedWidth(50);
  axisRow->addWidget(yTop);
  axisRow->addStretch();
  axisRow->addWidget(new QLabel(QStringLiteral("Linkage distance, cM"), this));
  xEnd = new QLineEdit(this);
  xEnd->setReadOnly(true);
  xEnd->setFixedWidth(50);
  axisRow->addWidget(xEnd);
  left->addLayout(axisRow);
  top->addLayout(left, 1);

  auto* panel = new QVBoxLayout;
  chrLabel = new QLabel(QStringLiteral("Choose a chromosome:"), this);
  panel->addWidget(chrLabel);
  chrBox = new QSpinBox(this);
  // The range 1 .. 100 stands only until showValues sets the counts from the state.
  chrBox->setRange(1, 100);
  panel->addWidget(chrBox);
  auto* chrRow = new QHBoxLayout;
  chrNav = navButtons(this, chrRow);
  panel->addLayout(chrRow);
  repLabel = new QLabel(QStringLiteral("Choose a replication:"), this);
  panel->addWidget(repLabel);
  repBox = new QSpinBox(this);
  repBox->setRange(1, 100);
  panel->addWidget(repBox);
  auto* repRow = new QHBoxLayout;
  repNav = navButtons(this, repRow);
  panel->addLayout(repRow);

  auto* kinds = new QGroupBox(this);
  auto* kindLayout = new QVBoxLayout(kinds);
  kindIntensity = new QRadioButton(QStringLiteral("Posterior QTL intensity"), kinds);
  kindVariance = new QRadioButton(QStringLiteral("Posterior QTL variance share"), kinds);
  kindVariance->setToolTip(kVarianceShareTip);
  kindAllele = new QRadioButton(QStringLiteral("Posterior allele number"), kinds);
  kindLayout->addWidget(kindIntensity);
  kindLayout->addWidget(kindVariance);
  kindLayout->addWidget(kindAllele);
  panel->addWidget(kinds);
  allBox = new QCheckBox(QStringLiteral("Show all graphs"), this);
  avgBox = new QCheckBox(QStringLiteral("Show average graph"), this);
  panel->addWidget(allBox);
  panel->addWidget(avgBox);
  panel->addStretch();
  auto* genome = new QPushButton(QStringLiteral("Genome-wide view..."), this);
  genome->setAutoDefault(false);
  panel->addWidget(genome);
  connect(genome, &QPushButton::clicked, this, [this] { showGenome(); });
  auto* results = new QPushButton(QStringLiteral("Results..."), this);
  results->setAutoDefault(false);
  panel->addWidget(results);
  connect(results, &QPushButton::clicked, this, [this] { showResults(); });
  auto* save = new QPushButton(QStringLiteral("Save Image..."), this);
  save->setAutoDefault(false);
  panel->addWidget(save);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // Return finishes typing in a box (and loads or redraws) rather than closing.
  ok->setAutoDefault(false);
  panel->addWidget(ok);
  top->addLayout(panel);

  for (int i = 0; i < 4; ++i) {
    connect(chrNav[i], &QPushButton::clicked, this, [this, i] { navChr(kNavOrder[i]); });
    connect(repNav[i], &QPushButton::clicked, this, [this, i] { navRep(kNavOrder[i]); });
  }
  // setValue in showValues also emits valueChanged; the showing guard keeps that from re-entering
  // chooseChr or chooseRep.
  connect(chrBox, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing) chooseChr(v);
  });
  connect(repBox, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing) chooseRep(v);
  });
  // Only the intensity and variance radio buttons are connected; chooseKind also refuses the
  // allele number kind.
  connect(kindIntensity, &QRadioButton::clicked, this,
          [this] { chooseKind(GraphKind::intensity); });
  connect(kindVariance, &QRadioButton::clicked, this, [this] { chooseKind(GraphKind::variance); });
  connect(allBox, &QCheckBox::clicked, this, [this](bool on) { setShowAll(on); });
  connect(avgBox, &QCheckBox::clicked, this, [this](bool on) { setShowAverage(on); });
  connect(save, &QPushButton::clicked, this, &CQTLIntDlg::saveImage);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 560);
}

// Ranges are set before values, so setValue is not clamped to a previous range; showing stays true
// for the whole update.
void CQTLIntDlg::showValues() {
  showing = true;
  const GraphEnabling e = graphEnabling(st);
  chrBox->setRange(1, std::max(graphChrCount(st), 1));
  repBox->setRange(1, std::max(graphRepCount(st), 1));
  chrBox->setValue(st.chr);
  repBox->setValue(st.rep);
  for (QWidget* w : {static_cast<QWidget*>(chrLabel), static_cast<QWidget*>(chrBox)})
    w->setEnabled(e.chrControls);
  for (QPushButton* b : chrNav) b->setEnabled(e.chrControls);
  for (QWidget* w : {static_cast<QWidget*>(repLabel), static_cast<QWidget*>(repBox)})
    w->setEnabled(e.repControls);
  for (QPushButton* b : repNav) b->setEnabled(e.repControls);
  kindIntensity->setEnabled(e.intensityKind);
  kindVariance->setEnabled(e.varianceKind);
  kindAllele->setEnabled(e.alleleKind);
  kindIntensity->setChecked(st.kind == GraphKind::intensity);
  kindVariance->setChecked(st.kind == GraphKind::variance);
  allBox->setEnabled(e.showAll);
  avgBox->setEnabled(e.showAverage);
  allBox->setChecked(st.showAll);
  avgBox->setChecked(st.showAverage);
  showing = false;
}

// The file name is taken before the load so a failure can be compared with lastFailed. The loaded
// replication count goes to graphFileLoaded before showValues, so the replication range and choice
// follow the file now shown.
void CQTLIntDlg::reload() {
  const QString file = graphFileName(st);
  const QString msg = graphLoad(st, workDir.path(), data);
  loaded = msg.isEmpty();
  graphFileLoaded(st, loaded ? data.nRep : 0);
  notice->setText(graphNotice(st, msg));
  notice->setVisible(!notice->text().isEmpty());
  showValues();
  if (loaded) {
    lastFailed.clear();
    return;
  }
  // Reported once for each choice that fails, not at every repaint.
  if (file != lastFailed) {
    lastFailed = file;
    errorMessage(prompter, this, msg);
  }
}

// The plot's notice is the label text set by reload or readSummary. The x readout shows the loaded
// table's length, or the view's length when nothing loaded.
void CQTLIntDlg::redraw() {
  PosteriorView view = graphView(st, curves());
  view.notice = notice->text();
  plotWidget->setView(view);
  xEnd->setText(QString::number(loaded ? data.length : view.length));
  yTop->setText(QString::number(viewTop(view)));
}

QString CQTLIntDlg::xAxisEnd() const {
  return xEnd->text();
}
QString CQTLIntDlg::yAxisTop() const {
  return yTop->text();
}

void CQTLIntDlg::navChr(Nav nav) {
  graphNavChr(st, nav);
  showValues();
  reload();
  redraw();
}

// No reload is needed: the replications are rows of the file already loaded.
void CQTLIntDlg::navRep(Nav nav) {
  graphNavRep(st, nav);
  showValues();
  redraw();
}

// A number outside the chromosome range leaves the state, the file and the plot unchanged.
void CQTLIntDlg::chooseChr(int chr) {
  if (!graphSetChr(st, chr)) return;
  showValues();
  reload();
  redraw();
}

// The replication is only a row of the loaded table, so this redraws without reading the file
// again.
void CQTLIntDlg::chooseRep(int rep) {
  if (!graphSetRep(st, rep)) return;
  showValues();
  redraw();
}

// Without a summary, the variance kind without variance files, and the allele number kind are all
// ignored, so the state never holds a kind whose file cannot exist.
void CQTLIntDlg::chooseKind(GraphKind kind) {
  if (!st.haveSummary) return;
  if (kind == GraphKind::variance && !hasVarianceFiles(st.summary)) return;
  if (kind == GraphKind::alleleNumber) return;
  st.kind = kind;
  showValues();
  reload();
  redraw();
}

// Switching between all and single curves uses the same loaded file, so only the widgets and the
// plot are updated.
void CQTLIntDlg::setShowAll(bool on) {
  graphShowAll(st, on);
  showValues();
  redraw();
}

void CQTLIntDlg::setShowAverage(bool on) {
  graphShowAverage(st, on);
  showValues();
  redraw();
}

// Exports a copy of the plot's view with the figure title and figure layout, painted on white at
// the widget's size. The suggested name is the posterior file's base name.
void CQTLIntDlg::saveImage() {
  PosteriorView view = plotWidget->view();
  view.title = graphFigureTitle(st);
  view.figure = true;
  exportPlot(prompter, this, QFileInfo(graphFileName(st)).completeBaseName(), plotWidget->size(),
             [&](QPainter& p, QSize size) { paintPosterior(p, size, view, Qt::white); });
}
