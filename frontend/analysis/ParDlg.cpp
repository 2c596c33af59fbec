/*
 * Builds the controls of the MCMC parameter dialog and connects each one to the ParDlgState
 * functions, which hold every rule. The constructor runs build, then parOpen, showValues and wire,
 * in that order. build registers each text box in boxes under its field key and each button in
 * buttons, and showValues and wire find the controls through those maps. Most handlers follow one
 * path: takeValues copies the controls into st, a par* function changes st and en, parShow
 * displays its ParResult, and showValues or applyEnabling copy the state back. Each widget list
 * gathers the controls that one ParEnable flag switches on or off.
 */
#include "ParDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Prompt.h"

namespace {

QLabel* label(const QString& text, QWidget* parent) {
  return new QLabel(text, parent);
}

// Leaves a box that already shows the text untouched, because QLineEdit::setText clears the undo
// history and moves the cursor even when the text is the same.
void setTextIfChanged(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

void enableAll(const QList<QWidget*>& widgets, bool on) {
  for (QWidget* w : widgets) w->setEnabled(on);
}

// The two radio buttons are returned through the reference parameters and share the group box as
// parent, so Qt's auto-exclusivity lets only one of them be checked.
QGroupBox* choice(const QString& title, QRadioButton*& a, const QString& textA, QRadioButton*& b,
                  const QString& textB, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(g);
  a = new QRadioButton(textA, g);
  b = new QRadioButton(textB, g);
  l->addWidget(a);
  l->addWidget(b);
  return g;
}

}  // namespace

// parOpen fills st and en for the working folder, and its result is shown before showValues fills
// the controls; wire runs last, once every control it connects exists.
CParDlg::CParDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral("Set parameters for MCMC analysis"));
  build();
  parShow(parOpen(st, en, ctx()), prompter, this);
  showValues();
  wire();
}

// Built anew for each call, so the state functions always get the current working folder, this
// dialog as parent for their messages, and the prompter.
ParCtx CParDlg::ctx() {
  return ParCtx{workDir, this, prompter};
}

// Returns null for a caption that was never added, since QMap::value gives a default-constructed
// pointer.
QPushButton* CParDlg::button(const QString& caption) const {
  return buttons.value(caption);
}

// The key is both the object name and the key in boxes, so takeValues and showValues pair each box
// with its field by that key; adding a key again replaces the earlier entry in the map. With
// maxLen 0 the box keeps Qt's default length limit.
QLineEdit* CParDlg::addBox(const QString& key, int maxLen) {
  auto* b = new QLineEdit(this);
  b->setObjectName(key);
  if (maxLen > 0) b->setMaxLength(maxLen);
  b->setMinimumWidth(70);
  boxes.insert(key, b);
  return b;
}

// Buttons are kept by caption, so captions must differ; auto-default is turned off so that
// pressing Enter in a text box does not press a button.
QPushButton* CParDlg::addButton(const QString& caption) {
  auto* b = new QPushButton(caption, this);
  b->setAutoDefault(false);
  buttons.insert(caption, b);
  return b;
}

void CParDlg::build() {
  auto* top = new QVBoxLayout(this);

  // First row: buttons and the four choices.
  auto* row1 = new QHBoxLayout;
  auto* okCancel = new QVBoxLayout;
  okCancel->addWidget(addButton(QStringLiteral("Ok")));
  okCancel->addWidget(addButton(QStringLiteral("Cancel")));
  row1->addLayout(okCancel);
  auto* defGroup = new QGroupBox(QStringLiteral("Default"), this);
  auto* defLayout = new QVBoxLayout(defGroup);
  defLayout->addWidget(addButton(QStringLiteral("Use default")));
  defLayout->addWidget(addButton(QStringLiteral("Set as default")));
  row1->addWidget(defGroup);
  row1->addWidget(choice(QStringLiteral("Sampling Method"), mh,
                         QStringLiteral("Metropolis-Hastings"), gibbs,
                         QStringLiteral("Gibbs sampling"), this));
  row1->addWidget(choice(QStringLiteral("QTL number"), qtlVar, QStringLiteral("Variable"), qtlFixed,
                         QStringLiteral("Fixed"), this));
  row1->addWidget(choice(QStringLiteral("Effect of QTL"), effRandom, QStringLiteral("Random"),
                         effFixed, QStringLiteral("Fixed"), this));
  row1->addWidget(choice(QStringLiteral("Number of alleles"), alVar, QStringLiteral("Variable"),
                         alFixed, QStringLiteral("Fixed"), this));
  top->addLayout(row1);

  // Second row: input files and runs.
  auto* row2 = new QHBoxLayout;
  auto* files = new QGroupBox(QStringLiteral("Input files"), this);
  auto* fl = new QGridLayout(files);
  // Pairs of caption and field key, one row each: caption label, text box and a "..." button.
  const QList<QPair<QString, QString>> fileBoxes = {
      {QStringLiteral("Genome info:"), QStringLiteral("genomeFile")},
      {QStringLiteral("F1 markers:"), QStringLiteral("f1File")},
      {QStringLiteral("Progeny mrks:"), QStringLiteral("markerFile")},
      {QStringLiteral("Trait values:"), QStringLiteral("traitFile")},
      {QStringLiteral("Pedigree file:"), QStringLiteral("pedFile")}};
  int r = 0;
  for (const auto& [caption, key] : fileBoxes) {
    fl->addWidget(label(caption, files), r, 0);
    fl->addWidget(addBox(key), r, 1);
    // Every browse button has the caption "...", so these are stored under "browse:" plus the
    // field key rather than through addButton.
    QPushButton* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setAutoDefault(false);
    browse->setMaximumWidth(30);
    buttons.insert(QStringLiteral("browse:") + key, browse);
    fl->addWidget(browse, r, 2);
    ++r;
  }
  // The trial's design: optional, named as a whole file name.
  fl->addWidget(label(QStringLiteral("Covariates:"), files), r, 0);
  QLineEdit* cov = addBox(kCovFileKey);
  cov->setPlaceholderText(QStringLiteral("none"));
  cov->setToolTip(
      QStringLiteral("Covariate file (block, sex, batch ...) whose effects are "
                     "estimated with the QTL; empty for none"));
  fl->addWidget(cov, r, 1);
  QPushButton* covBrowse = new QPushButton(QStringLiteral("..."), this);
  covBrowse->setAutoDefault(false);
  covBrowse->setMaximumWidth(30);
  buttons.insert(QStringLiteral("browse:") + kCovFileKey, covBrowse);
  fl->addWidget(covBrowse, r, 2);
  ++r;
  fl->addWidget(label(QStringLiteral("Progeny type:"), files), r, 0);
  // Three characters at most and read-only: the value comes from parRefreshProgenyType through
  // showValues and is never typed.
  QLineEdit* type = addBox(QStringLiteral("progenyType"), 3);
  type->setReadOnly(true);
  fl->addWidget(type, r, 1);
  row2->addWidget(files);

  auto* runs = new QGroupBox(QStringLiteral("MCMC Runs and Iterations"), this);
  auto* rl = new QGridLayout(runs);
  const QList<QPair<QString, QString>> runBoxes = {
      {QStringLiteral("Times of meta-runs:"), QStringLiteral("nMeta")},
      {QStringLiteral("Burn-in iterations:"), QStringLiteral("burnIn")},
      {QStringLiteral("Total iterations:"), QStringLiteral("nIter")},
      {QStringLiteral("Iterations per save:"), QStringLiteral("thin")},
      {QStringLiteral("Random seed:"), QStringLiteral("seed")},
      {QStringLiteral("Bin length, cM:"), QStringLiteral("binRes")}};
  r = 0;
  for (const auto& [caption, key] : runBoxes) {
    rl->addWidget(label(caption, runs), r, 0);
    rl->addWidget(addBox(key), r, 1);
    ++r;
  }
  // The switches get their own row counter and fill column 2 from the top, beside the run boxes,
  // while r carries on below the run boxes for the extra fields.
  int cr = 0;
  for (const ParSwitch& w : parSwitches()) {
    auto* c = new QCheckBox(w.caption, runs);
    if (!w.toolTip.isEmpty()) c->setToolTip(w.toolTip);
    checks.insert(w.key, c);
    rl->addWidget(c, cr++, 2);
  }
  // Boxes of further settings follow the switches.
  for (const auto& [key, caption] : parExtraFields()) {
    rl->addWidget(label(caption, runs), r, 0);
    rl->addWidget(addBox(key), r, 1);
    ++r;
  }
  row2->addWidget(runs);
  top->addLayout(row2);

  // Third row: QTL priors and the other priors.
  auto* row3 = new QHBoxLayout;
  auto* qtlBox = new QGroupBox(QStringLiteral("Prior information of QTL"), this);
  auto* ql = new QGridLayout(qtlBox);
  ql->addWidget(addBox(QStringLiteral("nQtl")), 0, 0);
  ql->addWidget(label(QStringLiteral("QTLs on the genome, of which"), qtlBox), 0, 1, 1, 3);
  ql->addWidget(addButton(QStringLiteral("Confirm")), 0, 4);
  QLabel* curLabel = label(QStringLiteral("==>Current QTL:"), qtlBox);
  ql->addWidget(curLabel, 1, 0);
  ql->addWidget(addBox(QStringLiteral("curQtl")), 1, 1);
  // The lookup by key works here because addBox registered the box on the line before.
  curQtlWidgets = {curLabel, boxes[QStringLiteral("curQtl")]};
  auto* nav = new QHBoxLayout;
  for (const QString& c :
       {QStringLiteral("|<<"), QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral(">>|")}) {
    QPushButton* b = addButton(c);
    b->setMaximumWidth(40);
    nav->addWidget(b);
    navWidgets << b;
  }
  ql->addLayout(nav, 1, 2, 1, 3);
  QLabel* chrLabel = label(QStringLiteral("on chromosome:"), qtlBox);
  ql->addWidget(chrLabel, 2, 0);
  ql->addWidget(addBox(QStringLiteral("curChr")), 2, 1);
  chrWidgets = {chrLabel, boxes[QStringLiteral("curChr")]};
  ql->addWidget(label(QStringLiteral("Position,cM:"), qtlBox), 2, 2);
  ql->addWidget(addBox(QStringLiteral("curPos")), 2, 3);
  QLabel* alLabel = label(QStringLiteral("Allele number:"), qtlBox);
  ql->addWidget(alLabel, 3, 0);
  ql->addWidget(addBox(QStringLiteral("curNAl")), 3, 1);
  alNumWidgets = {alLabel, boxes[QStringLiteral("curNAl")]};
  QLabel* varLabel = label(QStringLiteral("Add variance:"), qtlBox);
  ql->addWidget(varLabel, 3, 2);
  ql->addWidget(addBox(QStringLiteral("curVar")), 3, 3);
  addVarWidgets = {varLabel, boxes[QStringLiteral("curVar")]};
  row3->addWidget(qtlBox);

  auto* other = new QGroupBox(QStringLiteral("Other priors and parameters"), this);
  auto* ol = new QGridLayout(other);
  // Each caption has a line of its own above its fields, so that the dialog
  // fits a screen 1024 pixels wide.
  ol->setColumnMinimumWidth(0, 12);
  QLabel* qtlPriorCaption = label(QStringLiteral("Prior for QTL number ==>"), other);
  QLabel* qtlTypeLabel = label(QStringLiteral("Type:"), other);
  qtlType = new QComboBox(other);
  qtlType->addItems({QStringLiteral("POISSON"), QStringLiteral("UNIFORM")});
  QLabel* qtlMeanLabel = label(QStringLiteral("Poisson mean:"), other);
  ol->addWidget(qtlPriorCaption, 0, 0, 1, 5);
  ol->addWidget(qtlTypeLabel, 1, 1);
  ol->addWidget(qtlType, 1, 2);
  ol->addWidget(qtlMeanLabel, 1, 3);
  ol->addWidget(addBox(QStringLiteral("qtlPoisMean")), 1, 4);
  // The caption, the type choice and the Poisson mean for the QTL number are all switched by
  // en.qtlPrior.
  qtlPriorWidgets = {qtlPriorCaption, qtlTypeLabel, qtlType, qtlMeanLabel,
                     boxes[QStringLiteral("qtlPoisMean")]};
  QLabel* alPriorCaption = label(QStringLiteral("Prior for allele number ==>"), other);
  QLabel* alTypeLabel = label(QStringLiteral("Type:"), other);
  alType = new QComboBox(other);
  alType->addItems({QStringLiteral("POISSON"), QStringLiteral("UNIFORM")});
  QLabel* alMeanLabel = label(QStringLiteral("Poisson mean:"), other);
  ol->addWidget(alPriorCaption, 2, 0, 1, 5);
  ol->addWidget(alTypeLabel, 3, 1);
  ol->addWidget(alType, 3, 2);
  ol->addWidget(alMeanLabel, 3, 3);
  ol->addWidget(addBox(QStringLiteral("alPoisMean")), 3, 4);
  // The allele prior is split in two lists, so that en.alPoisMean can disable the Poisson mean on
  // its own while the type choice stays usable under en.alPrior.
  alPriorWidgets = {alPriorCaption, alTypeLabel, alType};
  alPoisWidgets = {alMeanLabel, boxes[QStringLiteral("alPoisMean")]};

  QLabel* radCaption = label(QStringLiteral("Radius of change ==>"), other);
  QLabel* maxCaption = label(QStringLiteral("Maximum Value ==>"), other);
  ol->addWidget(radCaption, 4, 0, 1, 5);
  ol->addWidget(maxCaption, 8, 0, 1, 5);
  // The two captions start the list, and cell appends the radius and maximum fields that share
  // en.radMax.
  radMaxWidgets = {radCaption, maxCaption};
  // Puts a caption at (row, col) and its text box at (row, col + 1), and appends both to group so
  // that one enabling flag covers the pair.
  auto cell = [&](int row, int col, const QString& caption, const QString& key,
                  QList<QWidget*>& group) {
    QLabel* l = label(caption, other);
    ol->addWidget(l, row, col);
    ol->addWidget(addBox(key), row, col + 1);
    group << l << boxes[key];
  };
  // A list that applyEnabling never reads, so the QTL position radius is always enabled.
  QList<QWidget*> always;
  cell(5, 1, QStringLiteral("QTL position:"), QStringLiteral("radPos"), always);
  // The walk and the bound act on the QTL's standard deviation.
  cell(5, 3, QStringLiteral("QTL std. dev.:"), QStringLiteral("radQVar"), qVarWidgets);
  cell(6, 1, QStringLiteral("Allele effect:"), QStringLiteral("radAlVal"), radMaxWidgets);
  cell(6, 3, QStringLiteral("Family mean:"), QStringLiteral("radMean"), radMaxWidgets);
  cell(7, 1, QStringLiteral("Family variance:"), QStringLiteral("radVar"), radMaxWidgets);
  cell(9, 1, QStringLiteral("QTL std. dev.:"), QStringLiteral("maxQVar"), qVarWidgets);
  cell(9, 3, QStringLiteral("Family mean:"), QStringLiteral("maxMean"), radMaxWidgets);
  cell(10, 1, QStringLiteral("Family variance:"), QStringLiteral("maxVar"), radMaxWidgets);
  row3->addWidget(other);
  top->addLayout(row3);
}

void CParDlg::wire() {
  connect(button(QStringLiteral("Ok")), &QPushButton::clicked, this, [this] {
    takeValues();
    if (!parShow(parOk(st, ctx()), prompter, this)) return;
    // Closing takes the values once more; a value out of range keeps the
    // dialog open although the file is written.
    if (takeValues()) accept();
  });
  connect(button(QStringLiteral("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  // Stores whatever takeValues could take: its result is not checked before parSetDefault runs.
  connect(button(QStringLiteral("Set as default")), &QPushButton::clicked, this, [this] {
    takeValues();
    parShow(parSetDefault(st, ctx()), prompter, this);
  });
  connect(button(QStringLiteral("Use default")), &QPushButton::clicked, this, [this] {
    // The controls are refilled only when parShow reports success, so a failed load leaves what
    // the user typed on screen.
    if (parShow(parUseDefault(st, en, ctx()), prompter, this)) showValues();
  });
  connect(button(QStringLiteral("Confirm")), &QPushButton::clicked, this, [this] {
    takeValues();
    parShow(parConfirm(st, ctx()), prompter, this);
  });
  // textEdited fires only on user typing, not on the setText calls in showValues, so refilling the
  // boxes here does not start this handler again.
  connect(boxes[QStringLiteral("nQtl")], &QLineEdit::textEdited, this, [this] {
    takeValues();
    parQtlCountChanged(st, en, ctx());
    showValues();
  });
  connect(boxes[QStringLiteral("curQtl")], &QLineEdit::textEdited, this, [this] {
    // The QTL shown so far keeps what was typed for it before another is shown.
    const int shown = st.curQtl;
    // Example: QTL 2 is shown and the user types 5. takeValues sets curQtl to 5, curQtl goes back
    // to 2 so that parKeepCurrent stores the typed fields under QTL 2, and only then is curQtl set
    // to 5 and shown.
    takeValues();
    const int wanted = st.curQtl;
    st.curQtl = shown;
    if (!parShow(parKeepCurrent(st, ctx()), prompter, this)) return;
    st.curQtl = wanted;
    if (parShow(parShowCurrent(st), prompter, this)) showValues();
  });
  connect(boxes[QStringLiteral("pedFile")], &QLineEdit::textEdited, this, [this] {
    takeValues();
    // The progeny type box is refilled only when parRefreshProgenyType reports that it changed
    // something.
    if (parRefreshProgenyType(st, ctx())) showValues();
  });
  // Each arrow caption is paired with the function that moves st.curQtl.
  const QList<QPair<QString, void (*)(ParState&)>> navs = {{QStringLiteral("|<<"), parFirst},
                                                           {QStringLiteral("<<"), parPrev},
                                                           {QStringLiteral(">>"), parNext},
                                                           {QStringLiteral(">>|"), parLast}};
  for (const auto& [caption, fn] : navs) {
    // The init-capture copies the function pointer, since a structured binding cannot be captured
    // by a lambda before C++20. When the shown QTL's fields cannot be kept, the handler returns
    // without moving.
    connect(button(caption), &QPushButton::clicked, this, [this, f = fn] {
      takeValues();
      if (!parShow(parKeepCurrent(st, ctx()), prompter, this)) return;
      f(st);
      showValues();
    });
  }
  for (const QString& key :
       {QStringLiteral("genomeFile"), QStringLiteral("f1File"), QStringLiteral("markerFile"),
        QStringLiteral("traitFile"), QStringLiteral("pedFile")}) {
    connect(buttons[QStringLiteral("browse:") + key], &QPushButton::clicked, this, [this, key] {
      // These boxes were made with no length limit, so maxLength gives Qt's default of 32767
      // characters.
      const QString title = pickFileTitle(prompter, this, workDir.path(), boxes[key]->maxLength());
      if (!title.isEmpty()) {
        boxes[key]->setText(title);
        takeValues();
        showValues();
      }
      // Runs even when the chooser was cancelled, so the progeny type follows whatever pedigree
      // name the box holds.
      if (key == QStringLiteral("pedFile") && parRefreshProgenyType(st, ctx())) showValues();
    });
  }
  connect(buttons[QStringLiteral("browse:") + kCovFileKey], &QPushButton::clicked, this, [this] {
    takeValues();
    // parBrowseCovariates sets the covariate name only after the chooser returns a file and the
    // file passes its checks; on success showValues writes the new name into the box.
    if (parShow(parBrowseCovariates(st, ctx()), prompter, this)) showValues();
  });
  connect(mh, &QRadioButton::clicked, this, [this] {
    takeValues();
    // Only the enabling is refreshed afterwards; the controls keep their text.
    parChooseMH(st, en);
    applyEnabling();
  });
  connect(gibbs, &QRadioButton::clicked, this, [this] {
    // The controls are not taken first here: showValues rewrites every control from st, as the
    // other handlers that end in showValues also do.
    parChooseGibbs(st, en);
    showValues();
  });
  connect(effRandom, &QRadioButton::clicked, this, [this] {
    parChooseRandom(st, en);
    applyEnabling();
  });
  connect(effFixed, &QRadioButton::clicked, this, [this] {
    parChooseFixedEffect(st, en);
    applyEnabling();
  });
  connect(qtlVar, &QRadioButton::clicked, this, [this] {
    parChooseVariableQtlNum(st, en);
    showValues();
  });
  connect(qtlFixed, &QRadioButton::clicked, this, [this] {
    parChooseFixedQtlNum(st, en);
    showValues();
  });
  connect(alVar, &QRadioButton::clicked, this, [this] {
    parChooseVariableAlNum(st, en);
    showValues();
  });
  connect(alFixed, &QRadioButton::clicked, this, [this] {
    parChooseFixedAlNum(st, en);
    showValues();
  });
  // activated fires only when the user picks an entry, not on setCurrentIndex in showValues.
  connect(alType, &QComboBox::activated, this, [this] {
    takeValues();
    parAlTypeChanged(st, en);
    applyEnabling();
  });
}

bool CParDlg::takeValues() {
  // Each radio pair becomes one setting: 'n' or 'y' for the variable counts, and 'f' or 'r' for
  // the QTL model, which hasVarianceFiles reads.
  st.set.mcmcType =
      gibbs->isChecked() ? formats::McmcType::gibbs : formats::McmcType::metropolisHastings;
  st.set.varQtlNum = qtlFixed->isChecked() ? 'n' : 'y';
  st.set.qtlModel = effFixed->isChecked() ? 'f' : 'r';
  st.set.varAlNum = alFixed->isChecked() ? 'n' : 'y';
  QMap<QString, bool> on;
  for (auto it = checks.cbegin(); it != checks.cend(); ++it)
    on.insert(it.key(), it.value()->isChecked());
  parTakeSwitches(st, on);
  QMap<QString, QString> texts;
  for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
    texts.insert(it.key(), it.value()->text());
  // The two combo texts are passed among the box texts under their own keys, so parTakeFields
  // reads every field from one map.
  texts.insert(QStringLiteral("qtlPriorType"), qtlType->currentText());
  texts.insert(QStringLiteral("alPriorType"), alType->currentText());
  const QString wrong = parTakeFields(st, texts);
  // An empty message from parTakeFields means that every field was taken.
  if (wrong.isEmpty()) return true;
  // Range messages carry the program's name, as the toolkit's own checks do.
  prompter.message(this, QStringLiteral("Vellamy"), wrong);
  return false;
}

void CParDlg::showValues() {
  showing = true;
  const QMap<QString, QString> texts = parShowFields(st);
  for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
    setTextIfChanged(it.value(), texts.value(it.key()));
  (st.set.gibbs() ? gibbs : mh)->setChecked(true);
  (st.set.variableQtlNum() ? qtlVar : qtlFixed)->setChecked(true);
  (st.set.randomModel() ? effRandom : effFixed)->setChecked(true);
  (st.set.variableAlNum() ? alVar : alFixed)->setChecked(true);
  const QMap<QString, bool> on = parShowSwitches(st);
  for (auto it = checks.cbegin(); it != checks.cend(); ++it)
    it.value()->setChecked(on.value(it.key()));
  // Index 0 is POISSON; any letter other than 'p' shows UNIFORM.
  qtlType->setCurrentIndex(st.set.qtlNumPrior == 'p' ? 0 : 1);
  alType->setCurrentIndex(st.set.alNumPrior == 'p' ? 0 : 1);
  applyEnabling();
  showing = false;
}

void CParDlg::applyEnabling() {
  enableAll(navWidgets, en.nav);
  enableAll(curQtlWidgets, en.curQtl);
  enableAll(chrWidgets, en.chrBox);
  enableAll(radMaxWidgets, en.radMax);
  enableAll(qVarWidgets, en.qVar);
  enableAll(qtlPriorWidgets, en.qtlPrior);
  enableAll(alPriorWidgets, en.alPrior);
  enableAll(alPoisWidgets, en.alPoisMean);
  enableAll(alNumWidgets, en.alNumBox);
  enableAll(addVarWidgets, en.addVar);
  // Only one button of each pair can be disabled; effRandom, mh, qtlFixed and alFixed are never
  // disabled here, so each pair always keeps one choice available.
  effFixed->setEnabled(en.effectFixed);
  gibbs->setEnabled(en.gibbs);
  qtlVar->setEnabled(en.qtlVariable);
  alVar->setEnabled(en.alVariable);
}
