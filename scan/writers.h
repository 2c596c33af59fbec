// The files of a scan: scan.tsv (LOD at every position), peaks.tsv (the
// peaks with their support intervals and effects), summary.json and the
// self-contained page scan.html. The columns and keys are described in
// docs/scan.md.
#pragma once

#include <filesystem>
#include <string>

#include "scan/scan.h"

namespace scan {

// Numbers as the files write them: positions with up to 4 decimals, LOD
// scores with 4, effects and thresholds with 6 significant digits; never -0.
std::string fmtCM(double x);
std::string fmtLod(double x);
std::string fmtEffect(double x);

// Model name as the files write it: "family" or "founder".
const char* modelName(Model m);

std::string scanTable(const ScanResult& r);
std::string peakTable(const ScanResult& r);
std::string summaryJson(const ScanResult& r);
std::string scanHtml(const ScanResult& r);

// Writes the four files into dir (created when absent). Returns an empty
// string or the error message.
std::string writeScanFiles(const ScanResult& r, const std::filesystem::path& dir);

}  // namespace scan
