/*
 * Builds the viewer's controls and keeps them in step with one MarkovState. Every control action
 * calls a markov function on the state, then showValues copies the state back into the widgets and
 * redraw hands a fresh ChainView to the plot. The constructor builds the widgets first, because
 * the first load already writes into them. Saving an image repaints the current view as a titled
 * figure on white through exportPlot.
 */
#include "MarkovDlg.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ChainPlot.h"
#include "PlotExport.h"
#include "Prompt.h"

namespace {

// The Nav action for each of the four buttons, in the order build creates them.
const Nav kNavOrder[4] = {Nav::first, Nav::previous, Nav::next, Nav::last};

}  // namespace

CMarkovDlg::CMarkovDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral("Display Markov chains for model parameters"));
  build();
  st = markovOpening(workDir.path());
  load();
}

void CMarkovDlg::build() {
  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(QStringLiteral("Specify a Markov chain file:"), this));
  fileBox = new QLineEdit(this);
  fileBox->setMinimumWidth(110);
  fileRow->addWidget(fileBox);
  auto* browseButton = new QPushButton(QStringLiteral("Browse"), this);
  browseButton->setAutoDefault(false);
  fileRow->addWidget(browseButton);
  fileRow->addSpacing(20);
  chainCaption = new QLabel(QStringLiteral("Change a chain:"), this);
  fileRow->addWidget(chainCaption);
  chainBox = new QSpinBox(this);
  // A starting range only; showValues replaces it using the state's chain count.
  chainBox->setRange(1, 100);
  fileRow->addWidget(chainBox);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::fromLatin1(i == 0   ? "|<<"
                                                  : i == 1 ? "<<"
                                                  : i == 2 ? ">>"
                                                           : ">>|"),
                              this);
    b->setAutoDefault(false);
    b->setFixedWidth(44);
    fileRow->addWidget(b);
    nav << b;
    connect(b, &QPushButton::clicked, this, [this, i] { navigateChain(kNavOrder[i]); });
  }
  fileRow->addStretch();
  top->addLayout(fileRow);

  auto* body = new QHBoxLayout;
  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  const char* names[] = {"Family mean",       "QTL position",      "QTL variance",
                         "Number of alleles", "Effect of alleles", "Residual variance"};
  // Button i stands for ChainParam i, so the names must stay in the enum's order.
  for (int i = 0; i < 6; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(names[i]), group);
    groupLayout->addWidget(r);
    params << r;
    connect(r, &QRadioButton::clicked, this,
            [this, i] { chooseParam(static_cast<ChainParam>(i)); });
  }
  groupLayout->addStretch();
  body->addWidget(group);
  auto* plotColumn = new QVBoxLayout;
  caption = new QLabel(this);
  plotColumn->addWidget(caption);
  plotWidget = new ChainPlot(this);
  plotColumn->addWidget(plotWidget, 1);
  body->addLayout(plotColumn, 1);
  top->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* save = new QPushButton(QStringLiteral("Save Image..."), this);
  save->setAutoDefault(false);
  buttons->addWidget(save);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // Return finishes typing in a box (and loads or redraws) rather than closing.
  ok->setAutoDefault(false);
  buttons->addWidget(ok);
  top->addLayout(buttons);

  // Leaving the box with the name unchanged does not reload the file.
  connect(fileBox, &QLineEdit::editingFinished, this, [this] {
    if (fileBox->text() != st.fileName) setFileName(fileBox->text());
  });
  connect(browseButton, &QPushButton::clicked, this, &CMarkovDlg::browse);
  // Guarded by showing, so the value that showValues sets does not come back as a user's choice.
  connect(chainBox, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing) chooseChain(v);
  });
  connect(save, &QPushButton::clicked, this, &CMarkovDlg::saveImage);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 520);
}

bool CMarkovDlg::paramEnabled(ChainParam p) const {
  return markovParamEnabled(st, p);
}
bool CMarkovDlg::navEnabled() const {
  return markovNavEnabled(st);
}

void CMarkovDlg::showValues() {
  showing = true;
  fileBox->setText(st.fileName);
  // The range keeps at least 1, so it stays valid when the state reports no chains.
  chainBox->setRange(1, std::max(st.nChains, 1));
  chainBox->setValue(st.chain);
  const bool navOn = markovNavEnabled(st);
  chainCaption->setEnabled(navOn);
  chainBox->setEnabled(navOn);
  for (QPushButton* b : nav) b->setEnabled(navOn);
  for (int i = 0; i < params.size(); ++i) {
    const ChainParam p = static_cast<ChainParam>(i);
    params[i]->setEnabled(markovParamEnabled(st, p));
    params[i]->setChecked(st.param == p);
  }
  caption->setText(markovCaption(st));
  showing = false;
}

void CMarkovDlg::load() {
  markovLoad(st, workDir.path());
  showValues();
  redraw();
}

void CMarkovDlg::redraw() {
  ChainView v;
  v.trace = markovTrace(st);
  // An unloaded state gives 0 samples, so the plot shows bare axes.
  v.nSamples = st.loaded ? static_cast<int>(st.file.samples.size()) : 0;
  v.caption = markovChainLabel(st);
  plotWidget->setView(std::move(v));
}

void CMarkovDlg::setFileName(const QString& baseName) {
  // Surrounding spaces are dropped before the file is looked up.
  st.fileName = baseName.trimmed();
  load();
}

void CMarkovDlg::refresh() {
  // Rereads the working folder's defaults but keeps the chosen file, parameter and chain, then
  // loads with them.
  const MarkovState old = st;
  st = markovOpening(workDir.path());
  st.fileName = old.fileName;
  st.param = old.param;
  st.chain = old.chain;
  load();
}

void CMarkovDlg::chooseParam(ChainParam p) {
  // Disabled parameters are ignored, whether the call comes from a radio button or from a test.
  if (!markovParamEnabled(st, p)) return;
  markovChoose(st, p);
  showValues();
  redraw();
}

void CMarkovDlg::navigateChain(Nav n) {
  markovNavigate(st, n);
  showValues();
  redraw();
}

void CMarkovDlg::chooseChain(int chain) {
  // A chain that the state refuses leaves the widgets and the plot as they are.
  if (!markovSetChain(st, chain)) return;
  showValues();
  redraw();
}

void CMarkovDlg::browse() {
  const QString title = pickFileTitle(prompter, this, workDir.path());
  // An empty title leaves the current file in place.
  if (title.isEmpty()) return;
  setFileName(title);
}

void CMarkovDlg::saveImage() {
  // Works on a copy, so the widget's own view gets no title. The figure is drawn at the widget's
  // current size with the caption as its title, and the lambda's reference to view is used only
  // while exportPlot runs.
  ChainView view = plotWidget->view();
  view.title = markovCaption(st);
  view.figure = true;
  exportPlot(prompter, this, st.fileName.trimmed(), plotWidget->size(),
             [&](QPainter& p, QSize size) { paintChain(p, size, view, Qt::white); });
}
