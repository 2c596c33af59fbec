// Building blocks of the parameter files the dialogs write: a label padded
// to a fixed field, then a value or a list of values. Each line is built
// explicitly, so no writer depends on stream state.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "formats/analysis_settings.h"

class QTL;

namespace paramtext {

// Width of the label field of scalar and list entries of the analysis
// parameter file.
inline constexpr int kScalarLabelWidth = formats::kScalarLabelWidth;
inline constexpr int kListLabelWidth = formats::kListLabelWidth;
// Width of one list element's field.
inline constexpr int kElemWidth = formats::kElemWidth;

// The line end of every parameter file.
inline const QString kEol = QStringLiteral("\n");

// x in general format with 6 significant digits (0.1, 20, 75.5, 1e+06);
// a zero is always written 0, never -0.
QString fmtReal(double x);

// label left-justified in a field of width characters (never cut), then value
// and the line end.
QString scalarLine(const QString& label, int width, const QString& value);

// One list element right-aligned in a field of width characters. An element
// that fills or exceeds the field gets one blank before it, so neighbouring
// elements always stay apart.
QString listElem(const QString& text, int width = kElemWidth);

// label left-justified in labelWidth characters, then every element through
// listElem, then the line end.
QString listLine(const QString& label, int labelWidth, const QStringList& elems,
                 int elemWidth = kElemWidth);

// Indices 0..n-1 of qtl[0..n-1] in writing order: by chromosome and, within a
// chromosome, by position; equal keys keep their table order.
std::vector<int> qtlWriteOrder(const QTL* qtl, int n);

// Creates or truncates path and writes text to it; false when the file cannot
// be written completely.
bool writeTextFile(const QString& path, const QString& text);

// The whole file at path as text; empty, with exists false, when there is no
// file that can be read.
QString readTextFile(const QString& path, bool* exists = nullptr);

// Writes text to path. A file there with other content is first copied to
// path + ".bak" (replacing an older backup), so the previous settings are
// never lost. False when the backup or the file cannot be written.
bool replaceKeepingBackup(const QString& path, const QString& text);

}  // namespace paramtext
