// The analysis dialog's covariate file: the name its "Covariate_file" entry
// holds, chosen through the file chooser or typed, and checked by the
// engine's own reader before it is written.
#include <QFile>
#include <QFileInfo>

#include "ParDlgState.h"
#include "Prompt.h"
#include "formats/covariates.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"

namespace {

// Whether name can stand as the entry's one word: no blank or control
// character splits it or ends the line early.
bool isOneWord(const QString& name) {
  for (QChar c : name)
    if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

}  // namespace

QString parCovariateProblem(const QString& name, const ParState& s, const ParCtx& ctx) {
  if (name.isEmpty()) return QString();
  if (!isOneWord(name))
    return QStringLiteral("The covariate file name must not contain blanks: %1").arg(name);
  // The rows follow the pedigree's families; without a pedigree there is
  // nothing to hold them against (Ok names the missing pedigree itself).
  const QString pedName = QString::fromStdString(s.set.pedigreeFile);
  std::string pedText;
  if (!formats::readFileText(QFile::encodeName(ctx.dir.filePath(pedName)).toStdString(), pedText))
    return QString();
  formats::TokenReader tok(s.set.pedigreeFile, std::move(pedText));
  formats::PedigreeFile ped;
  if (!formats::readPedigree(tok, ped).ok()) return QString();

  const std::string entry = name.toStdString();
  std::string text;
  if (!formats::readFileText(
          formats::resolveIn(QFile::encodeName(ctx.dir.path()).toStdString(), entry), text))
    return QStringLiteral("The covariate file is not found: %1").arg(name);
  formats::CovariateFile file;
  const formats::Status st = formats::readCovariateFile(text, entry, ped.famSize, file);
  return QString::fromStdString(st.message).trimmed();
}

ParResult parBrowseCovariates(ParState& s, const ParCtx& ctx) {
  const QString path =
      ctx.prompter.openFileName(ctx.parent, QStringLiteral("Open"), ctx.dir.path());
  if (path.isEmpty()) return ParResult{false, {}};
  // A file of the working folder is named as the other data files are;
  // one elsewhere by its whole path.
  const QFileInfo info(path);
  const QString name = info.absolutePath() == QFileInfo(ctx.dir.path()).absoluteFilePath()
                           ? info.fileName()
                           : info.absoluteFilePath();
  const QString problem = parCovariateProblem(name, s, ctx);
  if (!problem.isEmpty()) return ParResult{false, {problem}};
  s.set.ext.covariateFile = name.toStdString();
  return {};
}
