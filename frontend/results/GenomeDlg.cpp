/*
 * Shows GenomePlot for the results in a working folder, with controls for the graph kind, the
 * replication and averaging. refresh reads the analysis summary and the curves from disk and then
 * calls redraw. redraw only pushes the current choices into the controls and into a GenomeView for
 * the plot. Choosing the kind rereads the files, since the curves depend on it, while the
 * replication and the average only redraw. While redraw sets the controls, the showing flag stops
 * the spin box's valueChanged from being taken as a user choice.
 */
#include "GenomeDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "GraphState.h"
#include "PlotExport.h"

CGenomeDlg::CGenomeDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral("Genome-wide posterior"));
  auto* top = new QVBoxLayout(this);
  notice = new QLabel(this);
  notice->setWordWrap(true);
  notice->setStyleSheet(QStringLiteral("color: #8a4b00;"));
  top->addWidget(notice);
  plotWidget = new GenomePlot(this);
  top->addWidget(plotWidget, 1);
  auto* row = new QHBoxLayout;
  intensityButton = new QRadioButton(QStringLiteral("Posterior QTL intensity"), this);
  varianceButton = new QRadioButton(QStringLiteral("Posterior QTL variance share"), this);
  varianceButton->setToolTip(kVarianceShareTip);
  row->addWidget(intensityButton);
  row->addWidget(varianceButton);
  row->addSpacing(20);
  row->addWidget(new QLabel(QStringLiteral("Replication:"), this));
  repBox = new QSpinBox(this);
  // The range is 1..1 until refresh learns the replication count.
  repBox->setRange(1, 1);
  row->addWidget(repBox);
  avgBox = new QCheckBox(QStringLiteral("Average of the replications"), this);
  row->addWidget(avgBox);
  row->addStretch();
  auto* save = new QPushButton(QStringLiteral("Save Image..."), this);
  save->setAutoDefault(false);
  row->addWidget(save);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setAutoDefault(false);
  row->addWidget(close);
  top->addLayout(row);
  connect(intensityButton, &QRadioButton::clicked, this, [this] { chooseVariance(false); });
  connect(varianceButton, &QRadioButton::clicked, this, [this] { chooseVariance(true); });
  connect(repBox, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing) chooseRep(v);
  });
  connect(avgBox, &QCheckBox::clicked, this, [this](bool on) { setAverage(on); });
  connect(save, &QPushButton::clicked, this, &CGenomeDlg::saveImage);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(1000, 520);
  // The files are read once at construction.
  refresh();
}

void CGenomeDlg::refresh() {
  formats::AnalysisSettings s;
  const QString msg = readAnalysisSummaryFile(workDir.path(), s);
  haveSummary = msg.isEmpty();
  // The curves are cleared first, so a failed read leaves no stale data; without a summary the
  // plot gets null curves.
  data = GenomeCurves{};
  if (haveSummary) {
    summary = s;
    // Falls back to intensity when this summary has no variance files.
    if (!hasVarianceFiles(summary)) variance = false;
    data = loadGenomeCurves(summary, workDir.path(), variance);
  }
  // Keeps rep within 1..nRep: rep 5 with 3 replications becomes 3, and with none it stays 1.
  rep = std::clamp(rep, 1, std::max(data.nRep, 1));
  QStringList notes = data.notes;
  if (!haveSummary) notes << msg;
  notice->setText(notes.join(QLatin1Char(' ')));
  notice->setVisible(!notes.isEmpty());
  redraw();
}

void CGenomeDlg::redraw() {
  showing = true;
  intensityButton->setChecked(!variance);
  varianceButton->setChecked(variance);
  varianceButton->setEnabled(haveSummary && hasVarianceFiles(summary));
  repBox->setRange(1, std::max(data.nRep, 1));
  // This may emit valueChanged; showing keeps that from calling chooseRep again.
  repBox->setValue(rep);
  // The spin box is off while averaging or when there is at most one replication.
  repBox->setEnabled(!average && data.nRep > 1);
  avgBox->setChecked(average);
  avgBox->setEnabled(data.nRep > 0);
  showing = false;
  GenomeView v;
  v.curves = haveSummary ? &data : nullptr;
  v.average = average;
  // The view counts replications from 0, the dialog from 1.
  v.rep = rep - 1;
  v.yTitle = variance ? QStringLiteral("Posterior QTL variance share, % of residual + QTL variance")
                      : QStringLiteral("Posterior QTL intensity per 100 cM");
  plotWidget->setView(v);
}

QString CGenomeDlg::noticeText() const {
  return notice->text();
}

void CGenomeDlg::chooseVariance(bool on) {
  // Variance is refused without its files; intensity can always be chosen.
  if (on && !(haveSummary && hasVarianceFiles(summary))) return;
  variance = on;
  refresh();
}

void CGenomeDlg::chooseRep(int r) {
  // An out-of-range value changes nothing and does not redraw.
  if (r < 1 || r > data.nRep) return;
  rep = r;
  redraw();
}

void CGenomeDlg::setAverage(bool on) {
  average = on;
  redraw();
}

void CGenomeDlg::saveImage() {
  // The title is added only to the exported copy of the view; the on-screen view has none.
  GenomeView v = plotWidget->view();
  v.title = QStringLiteral("All chromosomes, %1: %2")
                .arg(average ? QStringLiteral("average of the replications")
                             : QStringLiteral("replication %1").arg(rep),
                     v.yTitle);
  // The widget's size sets the proportions. The lambda uses v by reference, which is valid because
  // exportPlot only calls it before returning. Export always uses a white background.
  exportPlot(prompter, this,
             variance ? QStringLiteral("genome_variance") : QStringLiteral("genome_intensity"),
             plotWidget->size(),
             [&](QPainter& p, QSize size) { paintGenome(p, size, v, Qt::white); });
}
