/*
 * Turns a ScanResult into the text of four files and writes them into one folder. scanTable and
 * peakTable build tab-separated rows by hand, summaryJson fills an ordered JSON object, and
 * scanHtml supplies the page. The effect columns come from effectNames and effectValues, which
 * walk the same model and cross-type branches so that names and values line up. Every number goes
 * through fmtCM, fmtLod, fmtEffect or number(), so "-0" and non-finite values are handled in one
 * place. writeScanFiles builds all four texts before it opens any file, then writes them in order
 * and stops at the first failure.
 */
#include "scan/writers.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace scan {

namespace {

using json = nlohmann::ordered_json;  // keys in the documented order

// A string whose characters after the leading '-' are only '-', '0' and '.' is a zero printed with
// a sign: "-0.0000" becomes "0.0000", while "-0.0001" and "-1e-07" keep theirs. It reads s[0], so
// s must not be empty.
std::string noNegativeZero(std::string s) {
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string row(const std::vector<std::string>& cells) {
  std::string s;
  // The first cell gets no tab before it and each later cell gets one; {"a","b"} gives "a\tb\n".
  for (std::size_t k = 0; k < cells.size(); ++k) s += (k ? "\t" : "") + cells[k];
  return s + "\n";
}

// Names of the effect columns of the model.
std::vector<std::string> effectNames(const ScanResult& r) {
  std::vector<std::string> names;
  // In the founder model there is one column per parent, numbered from 0. In the family model each
  // family, numbered from 1, gets an additive column, plus a dominance column only for F2.
  if (r.options.model == Model::founder) {
    for (int p = 0; p < r.nPar; ++p) names.push_back("founder_" + std::to_string(p));
    return names;
  }
  for (int f = 0; f < r.nFam; ++f) {
    names.push_back("family_" + std::to_string(f + 1) + "_additive");
    if (r.crossType == CrossType::F2)
      names.push_back("family_" + std::to_string(f + 1) + "_dominance");
  }
  return names;
}

// The effects of a peak in the order of effectNames.
std::vector<double> effectValues(const ScanResult& r, const Peak& p) {
  if (r.options.model == Model::founder) return p.effects;
  std::vector<double> v;
  for (int f = 0; f < r.nFam; ++f) {
    // The family model stores two slots per family, additive at 2f and dominance at 2f+1, and
    // reads the dominance slot only for F2. With nFam 2, BC1 and effects {1, -2, 0.25, NaN}, this
    // gives {1, 0.25}.
    v.push_back(p.effects[2 * f]);
    if (r.crossType == CrossType::F2) v.push_back(p.effects[2 * f + 1]);
  }
  return v;
}

json number(double x) {
  // JSON has no literal for NaN or infinity, so such values are written as null; the summary test
  // expects null thresholds when nPerm is 0.
  return std::isfinite(x) ? json(x) : json(nullptr);
}

}  // namespace

std::string fmtCM(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", x);
  std::string s = buf;
  // "%.4f" always prints a point, so trimming zeros stops at the point or at a digit: 2.5 gives
  // "2.5000", then "2.5"; 10 gives "10.0000", then "10.", then "10"; 10/3 gives "3.3333".
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return noNegativeZero(s);
}

std::string fmtLod(double x) {
  if (!std::isfinite(x)) return "NA";
  char buf[64];
  // LOD scores keep all four decimals: 3.25 gives "3.2500", and -0.00001 rounds to "-0.0000",
  // which is written as "0.0000".
  std::snprintf(buf, sizeof buf, "%.4f", x);
  return noNegativeZero(buf);
}

std::string fmtEffect(double x) {
  if (!std::isfinite(x)) return "NA";
  char buf[64];
  // "%.6g" keeps six significant digits, drops trailing zeros and switches to an exponent for
  // small magnitudes: 0.25 gives "0.25" and -0.0000001 gives "-1e-07".
  std::snprintf(buf, sizeof buf, "%.6g", x);
  return noNegativeZero(buf);
}

const char* modelName(Model m) {
  return m == Model::founder ? "founder" : "family";
}

std::string scanTable(const ScanResult& r) {
  std::vector<std::string> head{"chromosome", "position_cM", "marker", "lod"};
  // scan.tsv has per-position effect columns only in the founder model; the family model writes
  // just the four fixed columns.
  if (r.options.model == Model::founder)
    for (const std::string& n : effectNames(r)) head.push_back(n);
  std::string s = row(head);
  for (std::size_t j = 0; j < r.pos.size(); ++j) {
    // Chromosomes are stored from 0 and written from 1.
    std::vector<std::string> cells{std::to_string(r.pos[j].chr + 1), fmtCM(r.pos[j].cM),
                                   r.markerName[j], fmtLod(r.lod[j])};
    if (r.options.model == Model::founder)
      for (double e : r.effects[j]) cells.push_back(fmtEffect(e));
    s += row(cells);
  }
  return s;
}

std::string peakTable(const ScanResult& r) {
  std::vector<std::string> head{"chromosome", "position_cM",    "marker",
                                "lod",        "support_low_cM", "support_high_cM"};
  for (const std::string& n : effectNames(r)) head.push_back(n);
  std::string s = row(head);
  for (const Peak& p : r.peaks) {
    // p.index picks the grid position whose cM and marker name are written; the support bounds
    // come from the peak itself.
    std::vector<std::string> cells{std::to_string(p.chr + 1),
                                   fmtCM(r.pos[p.index].cM),
                                   r.markerName[p.index],
                                   fmtLod(p.lod),
                                   fmtCM(p.lowCM),
                                   fmtCM(p.highCM)};
    for (double e : effectValues(r, p)) cells.push_back(fmtEffect(e));
    s += row(cells);
  }
  return s;
}

std::string summaryJson(const ScanResult& r) {
  json j;
  j["model"] = modelName(r.options.model);
  j["permutations"] = r.options.nPerm;
  j["lod_threshold_5pct"] = number(r.threshold5);
  j["lod_threshold_10pct"] = number(r.threshold10);
  j["seed"] = r.seed;
  j["step_cM"] = r.options.stepCM;
  j["error_prob"] = r.options.errorProb;
  // The cross type is written as the enum's integer value.
  j["cross_type"] = static_cast<int>(r.crossType);
  j["families"] = r.nFam;
  j["progeny"] = r.nInd;
  j["positions"] = r.pos.size();
  if (!r.covLabels.empty()) {
    j["covariates"] = r.covLabels;
    j["left_out_missing_covariate"] = r.nLeftOut;
  }
  // Starting at -infinity means an empty LOD curve leaves maxLod non-finite, which number() writes
  // as null.
  double maxLod = -INFINITY;
  for (double v : r.lod) maxLod = std::max(maxLod, v);
  j["max_lod"] = number(maxLod);
  json peaks = json::array();
  const std::vector<std::string> names = effectNames(r);
  for (const Peak& p : r.peaks) {
    json e;
    e["chromosome"] = p.chr + 1;
    // The position and the support bounds go in as raw doubles rather than through fmtCM; only the
    // LOD and the effects pass through number().
    e["position_cM"] = r.pos[p.index].cM;
    e["marker"] = r.markerName[p.index];
    e["lod"] = number(p.lod);
    e["support_low_cM"] = p.lowCM;
    e["support_high_cM"] = p.highCM;
    json eff = json::object();
    const std::vector<double> values = effectValues(r, p);
    // names and values have equal length because both follow the same branches on model and cross
    // type; ordered_json keeps the keys in column order.
    for (std::size_t k = 0; k < names.size(); ++k) eff[names[k]] = number(values[k]);
    e["effects"] = eff;
    peaks.push_back(e);
  }
  j["peaks"] = peaks;
  // dump(2) indents by two spaces, and the added newline ends the file.
  return j.dump(2) + "\n";
}

std::string writeScanFiles(const ScanResult& r, const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, and the is_directory check also
  // refuses a path that exists but is not a folder.
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    return "The scan folder " + dir.string() + " cannot be created.";
  const std::pair<const char*, std::string> files[] = {{"scan.tsv", scanTable(r)},
                                                       {"peaks.tsv", peakTable(r)},
                                                       {"summary.json", summaryJson(r)},
                                                       {"scan.html", scanHtml(r)}};
  for (const auto& [name, text] : files) {
    const std::filesystem::path path = dir / name;
    // Binary mode writes each "\n" as it is.
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    // close() flushes, so only the state after it shows whether all the text was written; files
    // already written stay in place when a later one fails.
    if (!out) return "The file " + path.string() + " cannot be written.";
  }
  return {};
}

}  // namespace scan
