/*
 * Reads and writes the simulation's input files. simuParamText lays out the parameter file from
 * the dialog state: for the default file it uses bare names and a cross-type code, and for the run
 * file it appends ".txt" to each name. simuOk checks the state and the pedigree, writes the
 * parameter file, then rewrites the pedigree with the chosen progeny type. simuSetDefault writes
 * the default file only. simuUseDefault reads that file back token by token into a copy of the
 * state and replaces the state only when every token has been read. Each returns an empty string
 * on success, or else the message to show.
 */
#include "SimuFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include "ParamText.h"
#include "formats/pedigree.h"

using paramtext::fmtReal;
using paramtext::kEol;

// Unknown or empty types give 0; codes 1 .. 4 follow the same order as the kTypes list
// simuUseDefault maps them back with.
int crossCode(const QString& progenyType) {
  if (progenyType == QLatin1String("DHL")) return 1;
  if (progenyType == QLatin1String("BC1")) return 2;
  if (progenyType == QLatin1String("BC2")) return 3;
  if (progenyType == QLatin1String("F2")) return 4;
  return 0;
}

namespace {

QString scalar(const QString& label, const QString& value) {
  return paramtext::scalarLine(label, kSimuScalarLabelWidth, value);
}

QString list(const QString& label, const QStringList& elems) {
  return paramtext::listLine(label, kSimuListLabelWidth, elems);
}

QString yn(bool on) {
  return on ? QStringLiteral("y") : QStringLiteral("n");
}

// Replaces the file at path only once the new text is completely written, so a
// failed write never leaves a truncated file behind.
bool saveText(const QString& path, const QString& text) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // Written in the local 8-bit encoding, the same one tokensOf and readPedigreeFile's callers
  // decode with.
  const QByteArray bytes = text.toLocal8Bit();
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

// Splits on any run of whitespace, so line breaks and the padding of scalar and list lines drop
// out. opened tells a missing file apart from an empty one.
QStringList tokensOf(const QString& path, bool& opened) {
  QFile f(path);
  opened = f.open(QIODevice::ReadOnly | QIODevice::Text);
  if (!opened) return {};
  return QString::fromLocal8Bit(f.readAll())
      .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Sequential reader over whitespace-separated tokens; every failed read makes
// the whole read fail.
struct TokenReader {
  QStringList tok;
  qsizetype at = 0;
  bool ok = true;

  // Past the end it returns an empty word and clears ok, so later reads keep failing without
  // indexing out of range.
  QString word() {
    if (at >= tok.size()) {
      ok = false;
      return {};
    }
    return tok[at++];
  }
  void skip() { word(); }
  int integer() {
    bool good = false;
    const int v = word().toInt(&good);
    if (!good) ok = false;
    return v;
  }
  double real() {
    bool good = false;
    const double v = word().toDouble(&good);
    if (!good) ok = false;
    return v;
  }
  // Only a leading y or Y counts as yes and any other word as no; it fails only past the end.
  bool yes() {
    const QString w = word();
    return w.startsWith(QLatin1Char('y')) || w.startsWith(QLatin1Char('Y'));
  }
};

QString withTxt(const QString& name) {
  return name + QStringLiteral(".txt");
}

}  // namespace

QString simuParamText(const SimuState& s, bool defaultFile) {
  const SimuValues& v = s.v;
  auto name = [defaultFile](const QString& n) { return defaultFile ? n : withTxt(n); };
  QString t;
  t += scalar(QStringLiteral("Genome_infomation_file"), name(v.genomeFile));
  t += scalar(QStringLiteral("F1_marker_genotype_file"), name(v.f1File));
  t += scalar(QStringLiteral("Progeny_marker_file"), name(v.markerFile));
  t += scalar(QStringLiteral("Progeny_trait__file"), name(v.traitFile));
  t += scalar(QStringLiteral("Pedigree_structure_file"), name(v.pedigreeFile)) + kEol;
  // Only the default file carries the cross type, as a code; for a run the progeny type goes into
  // the rewritten pedigree instead.
  if (defaultFile)
    t += scalar(QStringLiteral("Type_of_inbred_crosses"),
                QString::number(crossCode(v.progenyType))) +
         kEol;
  t += scalar(QStringLiteral("Sample_alleles_for_parents?"), yn(v.randomAlleles));
  t += scalar(QStringLiteral("Input_Allele_value_from_file?"), yn(v.alValFromFile));
  // The file name follows only when its switch is on, so a reader must read it under the same
  // condition, as simuUseDefault does.
  if (v.alValFromFile)
    t += scalar(QStringLiteral("__IF'y'=>Allele_value_file:"), name(v.alValFile));
  t += scalar(QStringLiteral("Input_Allele_conf_from_file?"), yn(v.alConfFromFile));
  if (v.alConfFromFile)
    t += scalar(QStringLiteral("__IF'y'=>Allele_Config_file:"), name(v.alConfFile));
  t += scalar(QStringLiteral("Save_simulaiton_log_files?"), yn(v.saveLogs)) + kEol;
  t += scalar(QStringLiteral("Random_number_generator_seed"), QString::number(v.seed));
  // The file holds the residual variance 1 - h2, which simuUseDefault turns back into h2; h2 = 0.3
  // is written as 0.7.
  t += scalar(QStringLiteral("Residual_phenotypic_variance"), fmtReal(1 - v.h2)) + kEol;
  t += scalar(QStringLiteral("Number_Of__Chromosomes"), QString::number(v.nChr));

  QStringList len, mark, count;
  for (const CHR& c : s.chr) {
    len << fmtReal(c.length());
    mark << QString::number(c.nMark());
    count << QString::number(c.nQtl());
  }
  t += list(QStringLiteral("Length_of__Chromosomes"), len);
  t += list(QStringLiteral("Number_of_mrks_per_chr"), mark);
  t += list(QStringLiteral("Number_of_QTLs_per_chr"), count);

  // The simulator gives the QTL to chromosomes by the per-chromosome counts in
  // file order, so they are written grouped by chromosome.
  const std::vector<int> order =
      paramtext::qtlWriteOrder(s.qtl.data(), static_cast<int>(s.qtl.size()));
  QStringList pos, nAl, var;
  for (int i : order) {
    const QTL& q = s.qtl[static_cast<size_t>(i)];
    pos << fmtReal(q.position());
    nAl << QString::number(q.nAllele());
    var << fmtReal(q.variance());
  }
  t += list(QStringLiteral("Chromo_position_of_QTL"), pos);
  t += list(QStringLiteral("Number_of_alleles_at_QTL"), nAl);
  t += list(QStringLiteral("Additive_variance_of_QTL"), var);
  return t;
}

// A missing file and a malformed one give different messages. ped is assigned only after every
// family is copied, so on failure it keeps its old contents.
QString readPedigreeFile(const QString& path, PedigreeFile& ped) {
  std::string text;
  if (!formats::readFileText(QFile::encodeName(path).toStdString(), text))
    return QStringLiteral("The specified pedigree file is not found!");
  formats::TokenReader tok(QFile::encodeName(path).toStdString(), std::move(text));
  formats::PedigreeFile file;
  if (!formats::readPedigree(tok, file))
    return QStringLiteral("The pedigree file is not in correct format: ") +
           QFileInfo(path).fileName() + QLatin1Char('!');
  PedigreeFile p;
  p.nFam = file.nFam;
  p.nPar = file.nPar;
  for (int f = 0; f < file.nFam; ++f) {
    Fam fam;
    fam.setNProgeny(file.famSize[f]);
    fam.setParent1(file.parent1[f]);
    fam.setParent2(file.parent2[f]);
    p.fam.push_back(fam);
  }
  ped = std::move(p);
  return {};
}

// Copies the families and the progeny type into the formats structure, then lets
// formats::pedigreeText lay out the text.
QString pedigreeText(const QString& progenyType, const PedigreeFile& ped) {
  formats::PedigreeFile file;
  file.crossToken = progenyType.toLocal8Bit().toStdString();
  file.nFam = ped.nFam;
  file.nPar = ped.nPar;
  for (const Fam& fam : ped.fam) {
    file.famSize.push_back(fam.nProgeny());
    file.parent1.push_back(fam.parent1());
    file.parent2.push_back(fam.parent2());
  }
  return QString::fromLocal8Bit(formats::pedigreeText(file));
}

namespace {

// An allele file switched on needs a name, or the file's items would shift.
QString alleleFileNames(const SimuValues& v) {
  if (v.alValFromFile && v.alValFile.trimmed().isEmpty())
    return QStringLiteral("The allele value file is not named!");
  if (v.alConfFromFile && v.alConfFile.trimmed().isEmpty())
    return QStringLiteral("The allele configuration file is not named!");
  return {};
}

}  // namespace

QString simuOk(SimuState& s, const QString& dir) {
  const QString pedPath = QDir(dir).filePath(withTxt(s.v.pedigreeFile));
  // Both existence and opening are checked, so an unreadable pedigree gets the same message as a
  // missing one.
  if (!QFile::exists(pedPath) || !QFile(pedPath).open(QIODevice::ReadOnly))
    return QStringLiteral("The specified pedigree file is not found!");
  QString msg = commonChecks(s);
  if (!msg.isEmpty()) return msg;
  // The type is the pedigree's first value after its label: written empty,
  // every later value of the pedigree would be read one place off.
  if (s.v.progenyType.trimmed().isEmpty())
    return QStringLiteral("Choose a progeny type (DHL, BC1, BC2 or F2) before pressing Ok!");
  // Inner whitespace, as in "BC 1", would also split the type into two values and shift the rest
  // of the pedigree.
  if (s.v.progenyType.contains(QRegularExpression(QStringLiteral("\\s"))))
    return QStringLiteral("The progeny type must be one word!");
  msg = alleleFileNames(s.v);
  if (!msg.isEmpty()) return msg;
  // The whole pedigree is read before anything is written, so that a pedigree
  // that cannot be read is never rewritten.
  PedigreeFile ped;
  msg = readPedigreeFile(pedPath, ped);
  if (!msg.isEmpty()) return msg;
  if (!saveText(QDir(dir).filePath(kSimuParamFile), simuParamText(s, false)))
    return QStringLiteral("Unable to write the simulation parameter file: ") + kSimuParamFile +
           QLatin1Char('!');
  // The families are stored before the rewrite, so they are taken from the file even when the
  // rewrite then fails.
  s.fam = ped.fam;
  if (!saveText(pedPath, pedigreeText(s.v.progenyType, ped)))
    return QStringLiteral("Unable to rewrite the pedigree file: ") + withTxt(s.v.pedigreeFile) +
           QLatin1Char('!');
  return {};
}

// Needs neither a pedigree nor a progeny type, and writes only the default file.
QString simuSetDefault(SimuState& s, const QString& dir) {
  QString msg = commonChecks(s);
  if (msg.isEmpty()) msg = alleleFileNames(s.v);
  if (!msg.isEmpty()) return msg;
  if (!saveText(QDir(dir).filePath(kSimuDefaultFile), simuParamText(s, true)))
    return QStringLiteral("Unable to write the default input file: ") + kSimuDefaultFile +
           QLatin1Char('!');
  return {};
}

// Each item is a label token followed by its values, and skip() drops the label. All reads go into
// the copy n, so a bad file leaves s unchanged.
QString simuUseDefault(SimuState& s, const QString& dir) {
  bool opened = false;
  TokenReader r{tokensOf(QDir(dir).filePath(kSimuDefaultFile), opened)};
  if (!opened) return QStringLiteral("The default input file is not found: simuAl_in.def!");
  const QString bad =
      QStringLiteral("The default input file is not in correct format: simuAl_in.def!");
  SimuState n = s;
  SimuValues& v = n.v;
  auto name = [&r]() {
    r.skip();
    const QString w = r.word();
    if (w.size() > 8) r.ok = false;  // the name boxes hold 8 characters
    return w;
  };
  v.genomeFile = name();
  v.f1File = name();
  v.markerFile = name();
  v.traitFile = name();
  v.pedigreeFile = name();
  r.skip();
  static const char* const kTypes[] = {"DHL", "BC1", "BC2", "F2"};
  const int code = r.integer();
  // A code outside 1 .. 4 leaves the earlier progeny type in place rather than failing the read.
  if (code >= 1 && code <= 4) v.progenyType = QLatin1String(kTypes[code - 1]);
  r.skip();
  v.randomAlleles = r.yes();
  r.skip();
  v.alValFromFile = r.yes();
  if (v.alValFromFile) {
    r.skip();
    v.alValFile = r.word();
  } else {
    v.alValFile.clear();
  }
  r.skip();
  v.alConfFromFile = r.yes();
  if (v.alConfFromFile) {
    r.skip();
    v.alConfFile = r.word();
  } else {
    v.alConfFile.clear();
  }
  r.skip();
  v.saveLogs = r.yes();
  r.skip();
  v.seed = r.integer();
  r.skip();
  v.h2 = 1 - r.real();
  r.skip();
  v.nChr = r.integer();
  // nChr must be read and lie within 1 .. kMaxChr before it sizes the chromosome table and the
  // loops below.
  if (!r.ok || v.nChr < 1 || v.nChr > kMaxChr) return bad;
  n.chr.assign(static_cast<size_t>(v.nChr), CHR());
  r.skip();
  for (int i = 0; i < v.nChr; ++i) {
    n.chr[static_cast<size_t>(i)].setNumber(i + 1);
    n.chr[static_cast<size_t>(i)].setLength(r.real());
  }
  r.skip();
  for (CHR& c : n.chr) c.setNMark(r.integer());
  r.skip();
  int total = 0;
  for (CHR& c : n.chr) {
    c.setNQtl(r.integer());
    if (c.nQtl() < 0) r.ok = false;
    total += c.nQtl();
  }
  // A negative count, a total of zero or a total above kMaxQtl fails the read.
  if (!r.ok || total < 1 || total > kMaxQtl) return bad;
  v.nQtl = total;
  n.qtl.assign(static_cast<size_t>(total), QTL());
  // QTL are numbered in chromosome order: counts 1 and 2 give QTL 1 on chromosome 1 and QTL 2 and
  // 3 on chromosome 2.
  int k = 0;
  for (int c = 0; c < v.nChr; ++c)
    for (int j = 0; j < n.chr[static_cast<size_t>(c)].nQtl(); ++j, ++k) {
      n.qtl[static_cast<size_t>(k)].setNumber(k + 1);
      n.qtl[static_cast<size_t>(k)].setChr(c + 1);
    }
  r.skip();
  for (QTL& q : n.qtl) q.setPosition(r.real());
  r.skip();
  for (QTL& q : n.qtl) q.setNAllele(r.integer());
  r.skip();
  for (QTL& q : n.qtl) q.setVariance(r.real());
  // A read past the end or a non-number in any QTL list fails here, with s still unchanged.
  if (!r.ok) return bad;

  // The copy is committed only now; the navigation calls then select the first chromosome and the
  // first QTL.
  n.confChr = v.nChr;
  n.confQtl = v.nQtl;
  v.curChr = 1;
  v.curQtl = 1;
  s = std::move(n);
  navigateChr(s, Nav::first);
  navigateQtl(s, Nav::first);
  return {};
}
