/*
 * Turns the dialog's SimuState into the simulator's parameter files and back, and rewrites the
 * pedigree file with the chosen progeny type. paramsOf maps the state onto
 * formats::SimulationParams, which simuParamText renders for either file kind; loadSimuFile goes
 * the other way, filling a copy of the state and swapping it in only after the file has been read
 * and checked. simuOk checks in a fixed order (pedigree present, commonChecks, progeny type,
 * allele file names, data file names, a full pedigree read) before anything is written, then
 * replaces the run file and rewrites the pedigree. Data names carry ".txt" only in the run file.
 * Every action returns an empty message on success.
 */
#include "SimuFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include "ParamText.h"
#include "formats/codes.h"
#include "formats/pedigree.h"
#include "formats/simuparams.h"
#include "formats/tokens.h"

using paramtext::kEol;

// Looks the name up with formats::crossTypeOfName. An unknown name and "RIL" both give 0; any
// other known type gives its enumerator's integer value, for example "BC2" gives 3, as the
// default-file test expects.
int crossCode(const QString& progenyType) {
  const std::optional<formats::CrossType> type =
      formats::crossTypeOfName(progenyType.toStdString());
  if (!type || *type == formats::CrossType::RIL) return 0;  // the simulator breeds no inbred lines
  return static_cast<int>(*type);
}

namespace {

// Replaces the file at path only once the new text is completely written, so a
// failed write never leaves a truncated file behind.
bool saveText(const QString& path, const QString& text) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The text is written in the local 8-bit encoding, the same encoding readPedigreeFile and
  // loadSimuFile read back.
  const QByteArray bytes = text.toLocal8Bit();
  // A short write cancels the save, so the old file stays as it was.
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

QString withTxt(const QString& name) {
  return name + QStringLiteral(".txt");
}

// Both conversions use the local 8-bit encoding, so a name survives the trip through the
// std::string-based formats code unchanged.
std::string toStd(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

QString fromStd(const std::string& text) {
  return QString::fromLocal8Bit(QByteArray::fromStdString(text));
}

// The dialog's settings as the file holds them: data names with ".txt" in
// the run file, QTL grouped by chromosome (the simulator gives QTL to
// chromosomes by the per-chromosome counts in file order).
formats::SimulationParams paramsOf(const SimuState& s, bool defaultFile) {
  const SimuValues& v = s.v;
  // In the run file each name gets ".txt", so "genome" becomes "genome.txt"; in the default file
  // the name stays bare.
  auto name = [defaultFile](const QString& n) { return toStd(defaultFile ? n : withTxt(n)); };
  formats::SimulationParams p;
  p.genomeFile = name(v.genomeFile);
  p.f1File = name(v.f1File);
  p.markerFile = name(v.markerFile);
  p.traitFile = name(v.traitFile);
  p.pedigreeFile = name(v.pedigreeFile);
  p.defaultCrossCode = crossCode(v.progenyType);
  p.sampleAlleles = v.randomAlleles;
  p.valuesFromFile = v.alValFromFile;
  // The allele file names are filled in only when their switch is on. Otherwise they stay empty,
  // which is what the simulator's reader gives back for them.
  if (v.alValFromFile) p.valueFile = name(v.alValFile);
  p.confFromFile = v.alConfFromFile;
  if (v.alConfFromFile) p.confFile = name(v.alConfFile);
  p.saveLogs = v.saveLogs;
  p.ext = s.ext;
  p.seed = v.seed;
  // The file stores residual variance rather than heritability: h2 0.6 is written as 0.4.
  p.residualVar = 1 - v.h2;
  p.nChr = v.nChr;
  // The three per-chromosome lists follow s.chr order, so each list has one entry per chromosome
  // record.
  for (const CHR& c : s.chr) {
    p.chrLen.push_back(c.length());
    p.nMarkPerChr.push_back(c.nMark());
    p.nQtlPerChr.push_back(c.nQtl());
  }
  // Indices come from qtlWriteOrder instead of entry order. QTL entered on chromosomes 2, 1, 1 at
  // 100.25, 90.25 and 5 are written as 5 90.25 100.25.
  for (int i : paramtext::qtlWriteOrder(s.qtl.data(), static_cast<int>(s.qtl.size()))) {
    const QTL& q = s.qtl[static_cast<size_t>(i)];
    p.qtlPos.push_back(q.position());
    p.nAllele.push_back(q.nAllele());
    p.qtlVar.push_back(q.variance());
  }
  return p;
}

}  // namespace

// The kind selects the run layout or the default layout for the same parameter set.
QString simuParamText(const SimuState& s, bool defaultFile) {
  const formats::SimuFileKind kind =
      defaultFile ? formats::SimuFileKind::defaults : formats::SimuFileKind::run;
  return fromStd(formats::simuParamsText(paramsOf(s, defaultFile), kind));
}

// A missing file and a badly formatted file give different messages; the second one names only the
// file, not its folder. The families are built in a local record and moved into ped only on
// success, so on failure ped keeps its old contents.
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
  // Indexes famSize, parent1 and parent2 by family from 0 up to nFam, keeping the families in file
  // order.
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

// The inverse of readPedigreeFile. The cross token is the progeny type exactly as the dialog holds
// it.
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
  // Trimming makes a name of blanks only count as unnamed. A name is needed only while its switch
  // is on.
  if (v.alValFromFile && v.alValFile.trimmed().isEmpty())
    return QStringLiteral("The allele value file is not named!");
  if (v.alConfFromFile && v.alConfFile.trimmed().isEmpty())
    return QStringLiteral("The allele configuration file is not named!");
  return {};
}

// The data file names: any length, but each one token of the file.
QString dataFileNames(const SimuValues& v) {
  // Every name, including the pedigree and both allele files, is refused if it holds whitespace
  // anywhere, because each name must be a single token of the file. Only the four data names must
  // also be non-empty; alleleFileNames covers the allele files.
  static const QRegularExpression blank(QStringLiteral("\\s"));
  for (const QString* n : {&v.genomeFile, &v.f1File, &v.markerFile, &v.traitFile, &v.pedigreeFile,
                           &v.alValFile, &v.alConfFile})
    if (n->contains(blank))
      return QStringLiteral("The file name \"%1\" must not contain spaces!").arg(*n);
  for (const QString* n : {&v.genomeFile, &v.f1File, &v.markerFile, &v.traitFile})
    if (n->trimmed().isEmpty()) return QStringLiteral("Every data file must be named!");
  return {};
}

}  // namespace

QString simuOk(SimuState& s, const QString& dir) {
  // The pedigree is checked first, so a missing pedigree is reported even before a missing
  // confirmation. The open also catches a file that exists but cannot be read.
  const QString pedPath = QDir(dir).filePath(withTxt(s.v.pedigreeFile));
  if (!QFile::exists(pedPath) || !QFile(pedPath).open(QIODevice::ReadOnly))
    return QStringLiteral("The specified pedigree file is not found!");
  // commonChecks runs before the progeny-type check, so a genome or QTL fault is reported ahead of
  // an empty type.
  QString msg = commonChecks(s);
  if (!msg.isEmpty()) return msg;
  // The type is the pedigree's first value after its label: written empty,
  // every later value of the pedigree would be read one place off.
  if (s.v.progenyType.trimmed().isEmpty())
    return QStringLiteral("Choose a progeny type (DHL, BC1, BC2 or F2) before pressing Ok!");
  if (s.v.progenyType.contains(QRegularExpression(QStringLiteral("\\s"))))
    return QStringLiteral("The progeny type must be one word!");
  msg = alleleFileNames(s.v);
  if (!msg.isEmpty()) return msg;
  msg = dataFileNames(s.v);
  if (!msg.isEmpty()) return msg;
  // The whole pedigree is read before anything is written, so that a pedigree
  // that cannot be read is never rewritten.
  PedigreeFile ped;
  msg = readPedigreeFile(pedPath, ped);
  if (!msg.isEmpty()) return msg;
  const QString text = simuParamText(s, false);
  // The run file is written before the pedigree. If the pedigree rewrite then fails, the new run
  // file stays in place.
  if (!paramtext::replaceKeepingBackup(QDir(dir).filePath(kSimuParamFile), text))
    return QStringLiteral("Unable to write the simulation parameter file: ") + kSimuParamFile +
           QLatin1Char('!');
  // openedText becomes the text just written, so simuReplaceNeedsQuestion treats this file as the
  // dialog's own from now on.
  s.openedText = text;
  s.fam = ped.fam;
  if (!saveText(pedPath, pedigreeText(s.v.progenyType, ped)))
    return QStringLiteral("Unable to rewrite the pedigree file: ") + withTxt(s.v.pedigreeFile) +
           QLatin1Char('!');
  return {};
}

// Unlike Ok, this needs no pedigree and checks neither the progeny type nor the data file names.
// It writes the default file with saveText, so no backup is kept.
QString simuSetDefault(SimuState& s, const QString& dir) {
  QString msg = commonChecks(s);
  if (msg.isEmpty()) msg = alleleFileNames(s.v);
  if (!msg.isEmpty()) return msg;
  if (!saveText(QDir(dir).filePath(kSimuDefaultFile), simuParamText(s, true)))
    return QStringLiteral("Unable to write the default input file: ") + kSimuDefaultFile +
           QLatin1Char('!');
  return {};
}

namespace {

// Reads the parameter file at path of the given kind into s; false (with s
// unchanged) when it cannot be read completely or exceeds the dialog's
// limits. Names lose the ".txt" the run file gives them.
bool loadSimuFile(SimuState& s, const QString& path, formats::SimuFileKind kind,
                  const QString& text) {
  // Only the file name goes to the token reader, for its messages.
  const std::string name = QFileInfo(path).fileName().toStdString();
  formats::TokenReader r(name, text.toLocal8Bit().toStdString(), formats::MessageStyle::simulation);
  formats::SimulationParams p;
  if (!formats::readSimuParams(r, p, kind)) return false;
  // The dialog's own limits: at most kMaxChr chromosomes and 1 to kMaxQtl
  // QTL.
  if (p.nChr > kMaxChr || p.nQtlTot < 1 || p.nQtlTot > kMaxQtl) return false;
  const bool run = kind == formats::SimuFileKind::run;
  // Strips ".txt" only when reading the run file, so "genome.txt" becomes "genome"; names from the
  // default file are kept as they are.
  const auto base = [run](const std::string& n) {
    QString q = fromStd(n);
    if (run && q.endsWith(QStringLiteral(".txt"))) q.chop(4);
    return q;
  };

  // The file is loaded into a copy. Fields not set below, such as the families and openedText,
  // carry over from s, and s is replaced in one step at the end.
  SimuState n = s;
  SimuValues& v = n.v;
  v.genomeFile = base(p.genomeFile);
  v.f1File = base(p.f1File);
  v.markerFile = base(p.markerFile);
  v.traitFile = base(p.traitFile);
  v.pedigreeFile = base(p.pedigreeFile);
  // Code 0, which crossCode gives for RIL or an unknown type, leaves the dialog's progeny type as
  // it was.
  if (p.defaultCrossCode >= 1 && p.defaultCrossCode <= 4)
    v.progenyType =
        QLatin1String(formats::crossTypeName(static_cast<formats::CrossType>(p.defaultCrossCode)));
  v.randomAlleles = p.sampleAlleles;
  v.alValFromFile = p.valuesFromFile;
  v.alValFile = base(p.valueFile);
  v.alConfFromFile = p.confFromFile;
  v.alConfFile = base(p.confFile);
  v.saveLogs = p.saveLogs;
  n.ext = p.ext;
  v.seed = p.seed;
  v.h2 = 1 - p.residualVar;
  v.nChr = p.nChr;
  // The old records are replaced by fresh ones, numbered from 1 in file order.
  n.chr.assign(static_cast<size_t>(v.nChr), CHR());
  for (int i = 0; i < v.nChr; ++i) {
    CHR& c = n.chr[static_cast<size_t>(i)];
    c.setNumber(i + 1);
    c.setLength(p.chrLen[static_cast<size_t>(i)]);
    c.setNMark(p.nMarkPerChr[static_cast<size_t>(i)]);
    c.setNQtl(p.nQtlPerChr[static_cast<size_t>(i)]);
  }
  v.nQtl = p.nQtlTot;
  n.qtl.assign(static_cast<size_t>(v.nQtl), QTL());
  // k walks the flat QTL lists while c assigns chromosomes by the per-chromosome counts. Counts
  // {2, 1} put QTL 1 and 2 on chromosome 1 and QTL 3 on chromosome 2.
  int k = 0;
  for (int c = 0; c < v.nChr; ++c)
    for (int j = 0; j < p.nQtlPerChr[static_cast<size_t>(c)]; ++j, ++k) {
      QTL& q = n.qtl[static_cast<size_t>(k)];
      q.setNumber(k + 1);
      q.setChr(c + 1);
      q.setPosition(p.qtlPos[static_cast<size_t>(k)]);
      q.setNAllele(p.nAllele[static_cast<size_t>(k)]);
      q.setVariance(p.qtlVar[static_cast<size_t>(k)]);
    }

  // A loaded file counts as fully confirmed: the confirmation counters equal the totals.
  n.confChr = v.nChr;
  n.confQtl = v.nQtl;
  v.curChr = 1;
  v.curQtl = 1;
  s = std::move(n);
  // Navigating to the first records copies chromosome 1 and QTL 1 into the shown values.
  navigateChr(s, Nav::first);
  navigateQtl(s, Nav::first);
  return true;
}

}  // namespace

// A file that cannot be opened is reported as not found. A file that does not parse or breaks the
// limits leaves s untouched, because loadSimuFile only swaps in a complete copy.
QString simuUseDefault(SimuState& s, const QString& dir) {
  QFile f(QDir(dir).filePath(kSimuDefaultFile));
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("The default input file is not found: simuAl_in.def!");
  if (!loadSimuFile(s, f.fileName(), formats::SimuFileKind::defaults,
                    QString::fromLocal8Bit(f.readAll())))
    return QStringLiteral("The default input file is not in correct format: simuAl_in.def!");
  return {};
}

QString simuLoadRunFile(SimuState& s, const QString& dir) {
  bool exists = false;
  const QString path = QDir(dir).filePath(kSimuParamFile);
  const QString text = paramtext::readTextFile(path, &exists);
  // A folder with no run file is not an error: the message is empty and the state keeps its
  // opening values.
  if (!exists) return {};
  if (!loadSimuFile(s, path, formats::SimuFileKind::run, text))
    return QStringLiteral(
               "The file %1 in the working folder cannot be used; the dialog starts "
               "from its built-in values.")
        .arg(kSimuParamFile);
  // openedText is set only after a successful load.
  s.openedText = text;
  // The progeny type is the named pedigree's.
  pedigreeNameChanged(s, dir);
  return {};
}

bool simuReplaceNeedsQuestion(const SimuState& s, const QString& dir) {
  bool exists = false;
  const QString present = paramtext::readTextFile(QDir(dir).filePath(kSimuParamFile), &exists);
  // Asks only when the folder's file exists and matches neither the text last opened or written
  // nor what Ok would write now. Example: after a load and a seed change, no question; after the
  // file is changed from outside, a question.
  return exists && present != s.openedText && present != simuParamText(s, false);
}
