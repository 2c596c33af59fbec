// replicate.json: a finished replicate's truth, the Bayesian regions and
// the scan's peaks that count as calls. Unknown numbers are null.
#include <cmath>
#include <nlohmann/json.hpp>

#include "study/replicate.h"

namespace study {

namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so any non-finite value is written as null. numOf reads null back
// as NaN.
json num(double x) {
  return std::isfinite(x) ? json(x) : json(nullptr);
}

double numOf(const json& j, const char* key) {
  // at throws when the key is missing. parseResult catches that, like any other json error.
  const json& v = j.at(key);
  return v.is_null() ? NAN : v.get<double>();
}

json callsJson(const std::vector<Call>& calls) {
  json a = json::array();
  for (const Call& c : calls)
    a.push_back({{"chromosome", c.chromosome},
                 {"position_cM", num(c.positionCM)},
                 {"low_cM", num(c.lowCM)},
                 {"high_cM", num(c.highCM)},
                 {"strength", num(c.strength)},
                 {"partition", c.partition}});
  return a;
}

std::vector<Call> callsOf(const json& a) {
  std::vector<Call> calls;
  for (const json& j : a) {
    Call c;
    c.chromosome = j.at("chromosome").get<int>();
    c.positionCM = numOf(j, "position_cM");
    c.lowCM = numOf(j, "low_cM");
    c.highCM = numOf(j, "high_cM");
    c.strength = numOf(j, "strength");
    c.partition = j.at("partition").get<std::vector<std::vector<int>>>();
    calls.push_back(std::move(c));
  }
  return calls;
}

}  // namespace

std::string resultJson(const ReplicateResult& r) {
  json truth = json::array();
  for (const TrueQtl& q : r.truth)
    truth.push_back({{"chromosome", q.chromosome},
                     {"position_cM", q.positionCM},
                     {"variance", q.variance},
                     {"allele", q.allele},
                     {"effect", q.effect},
                     {"partition", partitionOf(q.allele)}});
  const json j = {{"replicate", r.replicate},
                  {"simulation_seed", r.simulationSeed},
                  {"analysis_seed", r.analysisSeed},
                  {"truth", truth},
                  {"bayes", {{"n_qtl_mode", r.nQtlMode}, {"calls", callsJson(r.bayes)}}},
                  {"scan", {{"threshold_5", num(r.threshold5)}, {"calls", callsJson(r.scan)}}}};
  // Indents by one space and ends with a newline.
  return j.dump(1) + "\n";
}

formats::Status parseResult(const std::string& text, ReplicateResult& r) {
  // r is cleared first, so nothing from an earlier result mixes with this one.
  r = {};
  try {
    const json j = json::parse(text);
    r.replicate = j.at("replicate").get<int>();
    r.simulationSeed = j.at("simulation_seed").get<int>();
    r.analysisSeed = j.at("analysis_seed").get<int>();
    for (const json& t : j.at("truth")) {
      TrueQtl q;
      q.chromosome = t.at("chromosome").get<int>();
      // Unlike call positions, truth values must be numbers: a null here throws and the whole
      // result fails to read.
      q.positionCM = t.at("position_cM").get<double>();
      q.variance = t.at("variance").get<double>();
      q.allele = t.at("allele").get<std::vector<int>>();
      q.effect = t.at("effect").get<std::vector<double>>();
      r.truth.push_back(std::move(q));
    }
    // The QTL count and the calls sit under each method's object, as resultJson nests them.
    r.nQtlMode = j.at("bayes").at("n_qtl_mode").get<int>();
    r.bayes = callsOf(j.at("bayes").at("calls"));
    r.threshold5 = numOf(j.at("scan"), "threshold_5");
    r.scan = callsOf(j.at("scan").at("calls"));
  } catch (const json::exception& e) {
    return formats::Status::failure(std::string("a replicate result that does not read: ") +
                                    e.what());
  }
  return {};
}

}  // namespace study
