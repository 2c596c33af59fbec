// What the posterior graphs dialog, the chain viewer and the run monitor
// take from the analysis parameter file "multAl_in.txt": the settings record
// as the engine's reader gives it (the file names to the bin width; the seed
// and the extension entries are not read).
#pragma once

#include <QString>
#include <istream>

#include "formats/analysis_settings.h"

// Reads the record; returns an empty string on success, else the message to
// show (out is then unchanged). Besides the engine's reader, the record must
// hold at most 100 chromosomes of at most 100000 cM and at least one
// meta-run.
QString readAnalysisSummary(std::istream& in, formats::AnalysisSettings& out);

// Reads dir/multAl_in.txt; the message names a missing or malformed file.
QString readAnalysisSummaryFile(const QString& dir, formats::AnalysisSettings& out);

// The analysis writes QTL variance files: the QTL-model letter is not f.
bool hasVarianceFiles(const formats::AnalysisSettings& set);

// The whole cM positions a chromosome of the given length spans (its length
// rounded up, at least 1).
int wholeCM(double length);
