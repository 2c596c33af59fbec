/*
 * Turns a StudySummary and StudyInfo into the texts of the study's four files and writes them into
 * one folder. studyTable and falseTable build tab-separated tables: one header line, then one line
 * per row, with each share written only as its value. summaryJson adds the hits, trials and
 * interval ends of every share, and writes non-finite numbers as null. writeStudyFiles renders all
 * four texts first, then writes them in order and stops at the first file that fails.
 */
#include "study/writers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "report/writers.h"

namespace study {

namespace {

using nlohmann::json;
using report::fmtNum;

// JSON has no NaN or infinity, so these become null; a positionSdCM from a single detection is
// written as null.
json num(double x) {
  return std::isfinite(x) ? json(x) : json(nullptr);
}

// value() is NaN when trials is 0, so a share without trials is written with a null share and null
// ends.
json shareJson(const Share& s) {
  return {{"share", num(s.value())},
          {"hits", s.hits},
          {"trials", s.trials},
          {"low", num(s.low)},
          {"high", num(s.high)}};
}

}  // namespace

std::string studyTable(const StudySummary& s) {
  std::string t =
      "qtl\tchromosome\tposition_cM\tmethod\tdetected_share\tposition_mean_cM\tposition_sd_cM\t"
      "interval_coverage\tinterval_width_cM\tpartition_right\n";
  // An empty rows vector, as in a design without QTL, leaves only the header line.
  for (const QtlMethodRow& r : s.rows)
    t += std::to_string(r.qtl) + "\t" + std::to_string(r.chromosome) + "\t" + fmtNum(r.positionCM) +
         "\t" + methodName(r.method) + "\t" + fmtNum(r.detected.value()) + "\t" +
         fmtNum(r.positionMeanCM) + "\t" + fmtNum(r.positionSdCM) + "\t" +
         fmtNum(r.covered.value()) + "\t" + fmtNum(r.widthMeanCM) + "\t" +
         fmtNum(r.partitionRight.value()) + "\n";
  return t;
}

std::string falseTable(const StudySummary& s) {
  std::string t = "method\tfalse_per_replicate\treplicates\tn_qtl_mode_right\n";
  for (const FalseRow& f : s.falseRows)
    t += std::string(methodName(f.method)) + "\t" + fmtNum(f.perReplicate()) + "\t" +
         std::to_string(f.replicates) + "\t" + fmtNum(f.nQtlRight.value()) + "\n";
  return t;
}

std::string summaryJson(const StudySummary& s, const StudyInfo& info) {
  json qtl = json::array();
  for (const QtlMethodRow& r : s.rows) {
    json m = {{"qtl", r.qtl},
              {"chromosome", r.chromosome},
              {"position_cM", r.positionCM},
              {"method", methodName(r.method)},
              {"detected", shareJson(r.detected)},
              {"position_mean_cM", num(r.positionMeanCM)},
              {"position_sd_cM", num(r.positionSdCM)},
              {"positions_cM", r.positions},
              {"interval_coverage", shareJson(r.covered)},
              {"interval_width_cM", num(r.widthMeanCM)}};
    // Only Bayes rows carry partition_right; the scan's share always has zero trials.
    if (r.method == Method::bayes) m["partition_right"] = shareJson(r.partitionRight);
    qtl.push_back(m);
  }
  json falseRows = json::array();
  for (const FalseRow& f : s.falseRows) {
    json m = {{"method", methodName(f.method)},
              {"false_calls", f.falseCalls},
              {"replicates", f.replicates},
              {"false_per_replicate", num(f.perReplicate())},
              {"replicates_with_false", shareJson(f.anyFalse)}};
    // Likewise only Bayes has a posterior mode of the number of QTL to judge.
    if (f.method == Method::bayes) m["n_qtl_mode_right"] = shareJson(f.nQtlRight);
    falseRows.push_back(m);
  }
  const json j = {{"case", info.caseFolder},
                  {"replicates_asked", info.replicatesAsked},
                  {"replicates", s.replicates},
                  {"failed_replicates", info.failed},
                  {"permutations", info.nPerm},
                  {"match_cM", kMatchCM},
                  {"call_probability", kCallProbability},
                  {"share_interval", "Wilson score, 95%"},
                  {"qtl", qtl},
                  {"false", falseRows}};
  // Indents one space per level and ends the text with a newline.
  return j.dump(1) + "\n";
}

std::string writeStudyFiles(const StudySummary& s, const StudyInfo& info,
                            const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing folder does not set ec, so rerunning into the same folder proceeds.
  if (ec) return "cannot create " + dir.string() + ": " + ec.message();
  // Every text is built before any file is opened.
  const struct {
    const char* name;
    std::string text;
  } files[] = {{"study.tsv", studyTable(s)},
               {"false.tsv", falseTable(s)},
               {"summary.json", summaryJson(s, info)},
               {"study.html", studyHtml(s, info)}};
  for (const auto& f : files) {
    const std::filesystem::path path = dir / f.name;
    // Binary mode keeps "\n" untranslated; trunc replaces files left by an earlier run.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << f.text;
    // Closing first makes a failed flush show up in fail(); files written before a failure stay on
    // disk.
    out.close();
    if (out.fail()) return "cannot write " + path.string();
  }
  return {};
}

}  // namespace study
