/*
 * A Qt dialog for setting the simulation parameters, which it keeps in st and reads and writes
 * through the simulation-file helpers under workDir. build creates every widget and records each
 * one under a string key in the boxes, buttons and checks maps, and wire looks the widgets up by
 * those keys to connect them. Most handlers follow the same round trip: takeValues parses the
 * boxes into st.v, a helper changes st, and showValues writes st.v back into every box and sets
 * which widgets are enabled. The fields table ties each text-box key to a SimuValues member and
 * its allowed range, and both directions go through it.
 */
#include "SimuDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <variant>

#include "ParamText.h"
#include "Prompt.h"
#include "SimuFiles.h"

namespace {

// One text box: its key, the value it edits, and the range checked when the
// controls are read.
struct Field {
  // Must match the key the box was registered under in build, since takeValues and showValues look
  // the box up by this string.
  const char* key;
  std::variant<int SimuValues::*, double SimuValues::*, QString SimuValues::*> member;
  // Unused for string members, which are given 0, 0.
  double lo, hi;  // range of a number
};

// Built once, on the first call. The order matters: takeValues reports the first bad box in this
// order.
const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      {"genomeFile", &SimuValues::genomeFile, 0, 0},
      {"f1File", &SimuValues::f1File, 0, 0},
      {"markerFile", &SimuValues::markerFile, 0, 0},
      {"traitFile", &SimuValues::traitFile, 0, 0},
      {"pedigreeFile", &SimuValues::pedigreeFile, 0, 0},
      {"nChr", &SimuValues::nChr, 1, 100},
      {"nQtl", &SimuValues::nQtl, 1, 100},
      {"h2", &SimuValues::h2, 0, 1},
      {"seed", &SimuValues::seed, 100000, 999999},
      {"alValFile", &SimuValues::alValFile, 0, 0},
      {"alConfFile", &SimuValues::alConfFile, 0, 0},
      {"curChr", &SimuValues::curChr, 0, 100},
      {"chrLen", &SimuValues::chrLen, 0, 1000},
      {"chrMarkers", &SimuValues::chrMarkers, 0, 1000},
      {"curQtl", &SimuValues::curQtl, 0, 100},
      {"qtlChr", &SimuValues::qtlChr, 0, 100},
      {"qtlPos", &SimuValues::qtlPos, 0, 1000},
      {"qtlNAl", &SimuValues::qtlNAl, 0, 100},
      {"qtlVar", &SimuValues::qtlVar, 0, 1},
  };
  return table;
}

// Parses one box into a copy of the values; returns the message for a bad value.
QString takeOne(SimuValues& v, const Field& f, const QString& text) {
  // Trimmed first, so " 12 " parses as 12 and a string member is stored without outer spaces.
  const QString t = text.trimmed();
  // String members take any text and never produce a message.
  if (auto p = std::get_if<QString SimuValues::*>(&f.member)) {
    v.*(*p) = t;
    return {};
  }
  // The bounds are written with fmtReal for the message, for example "between 1 and 100" for nChr.
  const QString lo = paramtext::fmtReal(f.lo), hi = paramtext::fmtReal(f.hi);
  if (auto p = std::get_if<int SimuValues::*>(&f.member)) {
    bool ok = false;
    // toInt fails on empty text or on "2.5", so an empty integer box always produces the message.
    const int x = t.toInt(&ok);
    // The int is checked against the double bounds, so for seed any value outside 100000 ..
    // 999999, such as 99999, is refused.
    if (!ok || x < f.lo || x > f.hi)
      return QStringLiteral("Please enter an integer between %1 and %2.").arg(lo, hi);
    v.*(*p) = x;
    return {};
  }
  bool ok = false;
  const double x = t.toDouble(&ok);
  // isfinite turns away an infinite or NaN result even when the parse reports success.
  if (!ok || !std::isfinite(x) || x < f.lo || x > f.hi)
    return QStringLiteral("Please enter a number between %1 and %2.").arg(lo, hi);
  // Only the double alternative is left at this point, so std::get cannot throw.
  v.*std::get<double SimuValues::*>(f.member) = x;
  return {};
}

// Each caption is both the button text and the suffix of its key, such as "chr>>". kNavCaptions[i]
// pairs with kNavOrder[i], so the two arrays must stay in the same order.
const char* const kNavCaptions[4] = {"|<<", "<<", ">>", ">>|"};
const Nav kNavOrder[4] = {Nav::first, Nav::previous, Nav::next, Nav::last};

}  // namespace

// prompter is kept by reference, so it must outlive the dialog.
CSimuDlg::CSimuDlg(Prompter& prompter, QWidget* parent, const QDir& dir)
    : QDialog(parent), prompter(prompter), workDir(dir) {
  setWindowTitle(QStringLiteral("Set parameters for simulation"));
  // build and wire run before the state is loaded, so every box exists when showValues fills it. A
  // load error is reported, but the dialog still opens with whatever st then holds.
  build();
  wire();
  st = simuOpening(workDir.path());
  const QString msg = simuLoadRunFile(st, workDir.path());
  if (!msg.isEmpty()) errorMessage(prompter, this, msg);
  // setText does not emit textEdited, so filling the boxes here or in any later showValues never
  // triggers the edit handlers.
  showValues();
}

// A maxLen of 0 or less means no limit. The box is recorded under key for the later box(key)
// lookups.
QLineEdit* CSimuDlg::addBox(const QString& key, int maxLen) {
  auto* e = new QLineEdit(this);
  if (maxLen > 0) e->setMaxLength(maxLen);
  e->setMinimumWidth(70);
  boxes.insert(key, e);
  return e;
}

QPushButton* CSimuDlg::addButton(const QString& key, const QString& caption) {
  auto* b = new QPushButton(caption, this);
  // With autoDefault off, Enter in a text box goes to Ok, the one default button, and not to
  // whichever button last had focus.
  b->setAutoDefault(false);
  buttons.insert(key, b);
  return b;
}

void CSimuDlg::build() {
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  // Left column: files and general settings.
  auto* left = new QVBoxLayout;
  auto* files = new QGroupBox(QStringLiteral("Files"), this);
  auto* fg = new QGridLayout(files);
  // Each file box gets a browse button keyed "browse" plus the box key; wire rebuilds the same
  // keys to connect them.
  const QList<QPair<QString, QString>> fileBoxes = {
      {QStringLiteral("genomeFile"), QStringLiteral("Genome struct:")},
      {QStringLiteral("f1File"), QStringLiteral("F1 par. markers:")},
      {QStringLiteral("markerFile"), QStringLiteral("Progeny markers:")},
      {QStringLiteral("traitFile"), QStringLiteral("Quantitative trait:")},
      {QStringLiteral("pedigreeFile"), QStringLiteral("Pedigree struct:")}};
  int row = 0;
  for (const auto& [key, label] : fileBoxes) {
    fg->addWidget(new QLabel(label, files), row, 0);
    fg->addWidget(addBox(key), row, 1);
    fg->addWidget(addButton(QStringLiteral("browse") + key, QStringLiteral("...")), row, 2);
    ++row;
  }
  fg->addWidget(new QLabel(QStringLiteral("Progeny type:"), files), row, 0);
  progeny = new QComboBox(files);
  // The combo is editable so that a type not in the list can be typed, and NoInsert keeps typed
  // text out of the list. The empty first item stands for no type; takeValues reads currentText.
  progeny->setEditable(true);
  progeny->setInsertPolicy(QComboBox::NoInsert);
  progeny->addItems({QString(), QStringLiteral("BC1"), QStringLiteral("BC2"), QStringLiteral("DHL"),
                     QStringLiteral("F2")});
  fg->addWidget(progeny, row, 1);
  left->addWidget(files);

  auto* general = new QGroupBox(QStringLiteral("Genome and trait"), this);
  auto* gg = new QGridLayout(general);
  const QList<QPair<QString, QString>> generalBoxes = {
      {QStringLiteral("nChr"), QStringLiteral("Total chromosomes: ")},
      {QStringLiteral("nQtl"), QStringLiteral("Total number of QTL:")},
      {QStringLiteral("h2"), QStringLiteral("Total QTL heritability:")},
      {QStringLiteral("seed"), QStringLiteral("Random number seed:")}};
  row = 0;
  for (const auto& [key, label] : generalBoxes) {
    gg->addWidget(new QLabel(label, general), row, 0);
    gg->addWidget(addBox(key), row, 1);
    ++row;
  }
  left->addWidget(general);

  auto* alleles = new QGroupBox(QStringLiteral("QTL alleles"), this);
  auto* ag = new QGridLayout(alleles);
  // Checkboxes are recorded under their key so that check(key) finds them in takeValues and
  // showValues.
  auto addCheck = [this, alleles](const QString& key, const QString& caption) {
    auto* c = new QCheckBox(caption, alleles);
    checks.insert(key, c);
    return c;
  };
  ag->addWidget(
      addCheck(QStringLiteral("randomAlleles"), QStringLiteral("Random sample QTL alleles")), 0, 0,
      1, 3);
  ag->addWidget(
      addCheck(QStringLiteral("alValFromFile"), QStringLiteral("Set allelic values in file")), 1, 0,
      1, 3);
  auto* alValLabel = new QLabel(QStringLiteral("=>File name:"), alleles);
  ag->addWidget(alValLabel, 2, 0);
  ag->addWidget(addBox(QStringLiteral("alValFile")), 2, 1);
  ag->addWidget(addButton(QStringLiteral("browsealValFile"), QStringLiteral("...")), 2, 2);
  // These three widgets are enabled only while alValFromFile is set; alConfWidgets follows
  // alConfFromFile in the same way.
  alValWidgets = {alValLabel, box(QStringLiteral("alValFile")),
                  button(QStringLiteral("browsealValFile"))};
  ag->addWidget(addCheck(QStringLiteral("alConfFromFile"),
                         QStringLiteral("Allele configuration set in file")),
                3, 0, 1, 3);
  auto* alConfLabel = new QLabel(QStringLiteral("=>File name:"), alleles);
  ag->addWidget(alConfLabel, 4, 0);
  ag->addWidget(addBox(QStringLiteral("alConfFile")), 4, 1);
  ag->addWidget(addButton(QStringLiteral("browsealConfFile"), QStringLiteral("...")), 4, 2);
  alConfWidgets = {alConfLabel, box(QStringLiteral("alConfFile")),
                   button(QStringLiteral("browsealConfFile"))};
  ag->addWidget(
      addCheck(QStringLiteral("saveLogs"), QStringLiteral("Save log files for simulation data")), 5,
      0, 1, 3);
  left->addWidget(alleles);
  columns->addLayout(left);

  // Right column: the current chromosome and the current QTL.
  auto* right = new QVBoxLayout;
  // Builds the chromosome or QTL group. Its nav buttons are keyed prefix plus caption, and its
  // Confirm button is keyed "confirm" plus the prefix with a capital first letter, so "chr" gives
  // "confirmChr". navWidgets collects the label, the current box and the four nav buttons; the
  // other boxes and Confirm are left out, so they stay enabled.
  auto itemGroup = [this](const QString& title, const QString& prefix, const QString& curKey,
                          const QString& curLabel, const QList<QPair<QString, QString>>& more,
                          QList<QWidget*>& navWidgets) {
    auto* g = new QGroupBox(title, this);
    auto* grid = new QGridLayout(g);
    auto* label = new QLabel(curLabel, g);
    grid->addWidget(label, 0, 0);
    grid->addWidget(addBox(curKey), 0, 1);
    auto* navRow = new QHBoxLayout;
    navWidgets = {label, box(curKey)};
    for (const char* c : kNavCaptions) {
      QPushButton* b = addButton(prefix + QString::fromLatin1(c), QString::fromLatin1(c));
      b->setFixedWidth(44);
      navRow->addWidget(b);
      navWidgets << b;
    }
    navRow->addStretch();
    grid->addLayout(navRow, 1, 0, 1, 2);
    // Row 0 holds the current box and row 1 the nav buttons, so the extra boxes start at row 2.
    int r = 2;
    for (const auto& [key, text] : more) {
      grid->addWidget(new QLabel(text, g), r, 0);
      grid->addWidget(addBox(key), r, 1);
      ++r;
    }
    grid->addWidget(addButton(QStringLiteral("confirm") + prefix.left(1).toUpper() + prefix.mid(1),
                              QStringLiteral("Confirm")),
                    r, 1);
    return g;
  };
  right->addWidget(itemGroup(QStringLiteral("Chromosomes"), QStringLiteral("chr"),
                             QStringLiteral("curChr"), QStringLiteral("Current chr:"),
                             {{QStringLiteral("chrLen"), QStringLiteral("Linkage length,cM:")},
                              {QStringLiteral("chrMarkers"), QStringLiteral("Number of markers:")}},
                             chrNavWidgets));
  right->addWidget(itemGroup(QStringLiteral("QTL"), QStringLiteral("qtl"), QStringLiteral("curQtl"),
                             QStringLiteral("Current QTL:"),
                             {{QStringLiteral("qtlChr"), QStringLiteral("On chromosome:")},
                              {QStringLiteral("qtlPos"), QStringLiteral("Map postion,cM:")},
                              {QStringLiteral("qtlNAl"), QStringLiteral("Allele number:")},
                              {QStringLiteral("qtlVar"), QStringLiteral("QTL variance:")}},
                             qtlNavWidgets));
  right->addStretch();
  columns->addLayout(right);

  auto* bottom = new QHBoxLayout;
  auto* defaults = new QGroupBox(QStringLiteral("Default"), this);
  auto* dl = new QHBoxLayout(defaults);
  // These keys are the same as the captions, and wire looks the buttons up by them.
  dl->addWidget(addButton(QStringLiteral("Use default"), QStringLiteral("Use default")));
  dl->addWidget(addButton(QStringLiteral("Set as default"), QStringLiteral("Set as default")));
  bottom->addWidget(defaults);
  bottom->addStretch();
  QPushButton* ok = addButton(QStringLiteral("Ok"), QStringLiteral("Ok"));
  ok->setDefault(true);
  bottom->addWidget(ok);
  bottom->addWidget(addButton(QStringLiteral("Cancel"), QStringLiteral("Cancel")));
  top->addLayout(bottom);
}

void CSimuDlg::wire() {
  // action is a generic lambda parameter, so each box gets its own closure type. textEdited fires
  // only on edits made by the user.
  auto onEdit = [this](const QString& key, auto action) {
    connect(box(key), &QLineEdit::textEdited, this, [this, action](const QString& text) {
      // Clearing a box to retype it does nothing, so no message appears for the moment the box is
      // empty.
      if (text.trimmed().isEmpty()) return;  // wait until something is typed
      action();
    });
  };
  onEdit(QStringLiteral("nChr"), [this] {
    // If any box holds a bad value its message is shown and the total is not changed.
    if (!takeValues()) return;
    changeChrTotal(st);
    showValues();
  });
  onEdit(QStringLiteral("nQtl"), [this] {
    if (!takeValues()) return;
    changeQtlTotal(st);
    showValues();
  });
  onEdit(QStringLiteral("curChr"), [this] {
    if (!takeValues()) return;
    const QString msg = selectChr(st);
    // On an error showValues is skipped, so the box keeps the number the user typed.
    if (!msg.isEmpty()) return errorMessage(prompter, this, msg);
    showValues();
  });
  onEdit(QStringLiteral("curQtl"), [this] {
    if (!takeValues()) return;
    const QString msg = selectQtl(st);
    if (!msg.isEmpty()) return errorMessage(prompter, this, msg);
    showValues();
  });
  onEdit(QStringLiteral("pedigreeFile"), [this] {
    // The read is quiet, so bad values in other boxes give no message while a name is typed. The
    // boxes are refreshed only when pedigreeNameChanged reports a change.
    takeValues(true);
    if (pedigreeNameChanged(st, workDir.path())) showValues();
  });
  // Navigation works on st as it stands, without reading the boxes first; showValues then rewrites
  // every box from st.
  for (int i = 0; i < 4; ++i) {
    connect(button(QStringLiteral("chr") + QString::fromLatin1(kNavCaptions[i])),
            &QPushButton::clicked, this, [this, i] {
              navigateChr(st, kNavOrder[i]);
              showValues();
            });
    connect(button(QStringLiteral("qtl") + QString::fromLatin1(kNavCaptions[i])),
            &QPushButton::clicked, this, [this, i] {
              navigateQtl(st, kNavOrder[i]);
              showValues();
            });
  }
  connect(button(QStringLiteral("confirmChr")), &QPushButton::clicked, this, [this] {
    // Confirm reads the boxes with messages, so a bad value anywhere stops the confirm.
    if (!takeValues()) return;
    const QString msg = confirmChr(st);
    if (!msg.isEmpty()) errorMessage(prompter, this, msg);
  });
  connect(button(QStringLiteral("confirmQtl")), &QPushButton::clicked, this, [this] {
    if (!takeValues()) return;
    const QString msg = confirmQtl(st);
    if (!msg.isEmpty()) errorMessage(prompter, this, msg);
  });
  for (const QString& key :
       {QStringLiteral("genomeFile"), QStringLiteral("f1File"), QStringLiteral("markerFile"),
        QStringLiteral("traitFile"), QStringLiteral("pedigreeFile"), QStringLiteral("alValFile"),
        QStringLiteral("alConfFile")})
    connect(button(QStringLiteral("browse") + key), &QPushButton::clicked, this,
            [this, key] { browse(key); });
  // clicked fires only on a user click, not on the setChecked calls in showValues. The boxes are
  // read quietly before the switch so that typed values are kept.
  connect(check(QStringLiteral("alValFromFile")), &QCheckBox::clicked, this, [this](bool on) {
    takeValues(true);
    alValSwitched(st, on);
    showValues();
  });
  connect(check(QStringLiteral("alConfFromFile")), &QCheckBox::clicked, this, [this](bool on) {
    takeValues(true);
    alConfSwitched(st, on);
    showValues();
  });
  connect(button(QStringLiteral("Ok")), &QPushButton::clicked, this, &CSimuDlg::onOk);
  connect(button(QStringLiteral("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  connect(button(QStringLiteral("Set as default")), &QPushButton::clicked, this,
          &CSimuDlg::onSetDefault);
  connect(button(QStringLiteral("Use default")), &QPushButton::clicked, this,
          &CSimuDlg::onUseDefault);
}

// Works on a copy of st.v and keeps only the first non-empty message: once first is set, later
// messages are ignored. A bad box keeps its old value, because takeOne returns before assigning.
bool CSimuDlg::takeValues(bool quiet) {
  SimuValues v = st.v;
  QString first;
  for (const Field& f : fields()) {
    const QString m = takeOne(v, f, box(QString::fromLatin1(f.key))->text());
    if (first.isEmpty()) first = m;
  }
  v.progenyType = progeny->currentText().trimmed();
  v.randomAlleles = check(QStringLiteral("randomAlleles"))->isChecked();
  v.alValFromFile = check(QStringLiteral("alValFromFile"))->isChecked();
  v.alConfFromFile = check(QStringLiteral("alConfFromFile"))->isChecked();
  v.saveLogs = check(QStringLiteral("saveLogs"))->isChecked();
  // Good values are kept even when another box holds a bad one.
  st.v = v;
  // In quiet mode a bad value still returns false; only the message is not shown.
  if (first.isEmpty()) return true;
  // Range messages carry the program's name, as the toolkit's own checks do.
  if (!quiet) prompter.message(this, QStringLiteral("Vellamy"), first);
  return false;
}

// The reverse of takeValues: every field is written back through the same table, ints with
// QString::number and doubles with fmtReal. The enabled states are set here too, so they follow
// every change to st.
void CSimuDlg::showValues() {
  const SimuValues& v = st.v;
  for (const Field& f : fields()) {
    QString t;
    if (auto p = std::get_if<QString SimuValues::*>(&f.member))
      t = v.*(*p);
    else if (auto p = std::get_if<int SimuValues::*>(&f.member))
      t = QString::number(v.*(*p));
    else
      t = paramtext::fmtReal(v.*std::get<double SimuValues::*>(f.member));
    box(QString::fromLatin1(f.key))->setText(t);
  }
  progeny->setCurrentText(v.progenyType);
  check(QStringLiteral("randomAlleles"))->setChecked(v.randomAlleles);
  check(QStringLiteral("alValFromFile"))->setChecked(v.alValFromFile);
  check(QStringLiteral("alConfFromFile"))->setChecked(v.alConfFromFile);
  check(QStringLiteral("saveLogs"))->setChecked(v.saveLogs);
  for (QWidget* w : chrNavWidgets) w->setEnabled(chrNavEnabled(st));
  for (QWidget* w : qtlNavWidgets) w->setEnabled(qtlNavEnabled(st));
  for (QWidget* w : alValWidgets) w->setEnabled(v.alValFromFile);
  for (QWidget* w : alConfWidgets) w->setEnabled(v.alConfFromFile);
}

void CSimuDlg::browse(const QString& key) {
  // An empty title, as when no file is chosen, leaves the box as it was.
  const QString title = pickFileTitle(prompter, this, workDir.path());
  if (!title.isEmpty()) box(key)->setText(title);
  takeValues(true);
  // The pedigree's header is read again whether or not a file was chosen.
  if (key == QLatin1String("pedigreeFile")) pedigreeNameChanged(st, workDir.path());
  showValues();
}

void CSimuDlg::onOk() {
  // A bad value keeps the dialog open. Declining the replace question also returns and keeps it
  // open.
  if (!takeValues()) return;
  if (simuReplaceNeedsQuestion(st, workDir.path()) &&
      !prompter.question(this, QStringLiteral("Vellamy"),
                         QStringLiteral("The file %1 in the working folder is not the one this "
                                        "dialog started from. Replace it? The present file is "
                                        "kept as %1.bak.")
                             .arg(kSimuParamFile)))
    return;
  const QString msg = simuOk(st, workDir.path());
  if (!msg.isEmpty()) return errorMessage(prompter, this, msg);
  // The dialog closes only after simuOk reports no error.
  accept();
}

void CSimuDlg::onSetDefault() {
  // The boxes are read first, so the defaults saved are the values on screen.
  if (!takeValues()) return;
  const QString msg = simuSetDefault(st, workDir.path());
  if (!msg.isEmpty()) errorMessage(prompter, this, msg);
}

void CSimuDlg::onUseDefault() {
  // The boxes are not read first; showValues then replaces whatever was typed with the values in
  // st.
  const QString msg = simuUseDefault(st, workDir.path());
  if (!msg.isEmpty()) return errorMessage(prompter, this, msg);
  showValues();
}
