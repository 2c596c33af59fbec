/*
 * Turns the text of an R/qtl2 control file into a Qtl2Control record. YAML is loaded with yaml-cpp
 * and JSON with nlohmann-json. Either way the document first becomes one ordered JSON tree whose
 * scalars are strings, so interpret reads every key through one Reader whatever the syntax. The
 * Reader's getters are chained, so the first bad key stops the reading and its message is kept;
 * then the genotypes table is parsed and the four required keys are checked. Every error comes
 * back as a string beginning with the file name, and success returns an empty string.
 */
#include "rqtl/qtl2_control.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "rqtl/csv.h"

namespace rqtl {

namespace {

using Json = nlohmann::ordered_json;

// A YAML node as a tree of text scalars, lists and maps (the parser itself
// refuses nesting deeper than it can read).
Json fromYaml(const YAML::Node& node) {
  // Scalars stay text exactly as written, so a YAML true or 12 arrives as the string "true" or
  // "12". Null and undefined nodes become JSON null, which the Reader treats as an absent key.
  switch (node.Type()) {
    case YAML::NodeType::Sequence: {
      Json a = Json::array();
      for (const YAML::Node& n : node) a.push_back(fromYaml(n));
      return a;
    }
    case YAML::NodeType::Map: {
      Json o = Json::object();
      // Map keys are read as strings even when written as numbers, and a repeated key overwrites
      // the earlier entry.
      for (const auto& kv : node) o[kv.first.as<std::string>()] = fromYaml(kv.second);
      return o;
    }
    case YAML::NodeType::Scalar:
      return node.Scalar();
    default:
      return nullptr;
  }
}

// Deepest nesting of lists and maps read; a control file needs three.
constexpr int kMaxDepth = 64;

// JSON numbers and booleans as the text a YAML scalar would hold. False when
// the nesting is deeper than kMaxDepth.
bool textScalars(const Json& j, Json& out, int depth = 0) {
  if (depth > kMaxDepth) return false;
  if (j.is_array()) {
    out = Json::array();
    for (const Json& e : j) {
      Json t;
      if (!textScalars(e, t, depth + 1)) return false;
      out.push_back(std::move(t));
    }
  } else if (j.is_object()) {
    out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!textScalars(it.value(), out[it.key()], depth + 1)) return false;
  } else if (j.is_boolean()) {
    // Converting here lets flag and the genotypes parser accept a JSON true or 2 the same way as
    // the YAML text "true" or "2".
    out = j.get<bool>() ? "true" : "false";
  } else if (j.is_number()) {
    out = j.dump();
  } else {
    out = j;
  }
  return true;
}

struct Reader {
  const Json& root;
  std::string fileName;
  std::string error;

  bool fail(const std::string& key, const std::string& what) {
    // Only the first failure is kept, so the message names the key that stopped the chained reads
    // in interpret.
    if (error.empty()) error = fileName + ": " + key + " " + what;
    return false;
  }
  bool text(const char* key, std::string& out) {
    // An absent or null key leaves out untouched, so the field keeps its default.
    if (!root.contains(key) || root[key].is_null()) return true;
    if (!root[key].is_string()) return fail(key, "must be one value");
    out = root[key].get<std::string>();
    return true;
  }
  bool list(const char* key, std::vector<std::string>& out) {
    if (!root.contains(key) || root[key].is_null()) return true;
    const Json& v = root[key];
    // The list is cleared only once the key is present, so a given na.strings replaces the
    // defaults "-" and "NA" rather than adding to them. A lone string such as "." becomes the
    // one-element list {"."}.
    out.clear();
    if (v.is_string()) {
      out.push_back(v.get<std::string>());
      return true;
    }
    if (!v.is_array()) return fail(key, "must be a value or a list of values");
    for (const Json& e : v) {
      if (!e.is_string()) return fail(key, "must be a list of values");
      out.push_back(e.get<std::string>());
    }
    return true;
  }
  bool flag(const char* key, bool& out) {
    std::string s;
    if (!text(key, s)) return false;
    if (s.empty()) return true;
    for (const char* t : {"true", "True", "TRUE", "yes", "Yes", "YES", "T"}) {
      if (s == t) {
        out = true;
        return true;
      }
    }
    for (const char* f : {"false", "False", "FALSE", "no", "No", "NO", "F"}) {
      if (s == f) {
        out = false;
        return true;
      }
    }
    return fail(key, "must be true or false, found " + rqtl::quoted(s));
  }
  bool character(const char* key, char& out) {
    std::string s;
    if (!text(key, s)) return false;
    if (!root.contains(key)) return true;
    if (s.size() != 1) return fail(key, "must be one character, found " + rqtl::quoted(s));
    out = s[0];
    return true;
  }
};

std::string interpret(const Json& root, const std::string& fileName, Qtl2Control& c) {
  if (!root.is_object()) return fileName + ": is not a map of keys and values";
  Reader r{root, fileName, {}};
  // The && chain stops at the first getter that fails. Its value is discarded because the outcome
  // is read from r.error next.
  r.text("crosstype", c.crosstype) && r.list("geno", c.geno) && r.list("gmap", c.gmap) &&
      r.list("pheno", c.pheno) && r.list("covar", c.covar) && r.list("alleles", c.alleles) &&
      r.list("na.strings", c.naStrings) && r.character("sep", c.sep) &&
      r.character("comment.char", c.commentChar) && r.flag("geno_transposed", c.genoTransposed) &&
      r.flag("gmap_transposed", c.gmapTransposed) &&
      r.flag("pheno_transposed", c.phenoTransposed) &&
      r.flag("covar_transposed", c.covarTransposed) && r.text("x_chr", c.xChr);
  if (!r.error.empty()) return r.error;
  c.hasSex = root.contains("sex") && !root["sex"].is_null();
  c.hasCrossInfo = root.contains("cross_info") && !root["cross_info"].is_null();
  if (root.contains("genotypes") && !root["genotypes"].is_null()) {
    const Json& g = root["genotypes"];
    if (!g.is_object()) return fileName + ": genotypes must map each code to its number";
    for (auto it = g.begin(); it != g.end(); ++it) {
      int n = 0;
      // A value that is not text, such as a list or a map, becomes "" and fails below. For
      // example, "2" gives 2, while "2.0" stops parsing at the dot and "0" is below 1, so both of
      // those fail.
      const std::string v = it.value().is_string() ? it.value().get<std::string>() : "";
      auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || n < 1)
        return fileName + ": genotypes: the number of code " + rqtl::quoted(it.key()) +
               " must be a whole number from 1, found " + rqtl::quoted(v);
      c.genotypes.emplace_back(it.key(), n);
    }
  }
  // The required keys are checked after the optional ones, so a malformed optional key is reported
  // first.
  if (c.crosstype.empty()) return fileName + ": crosstype is missing";
  if (c.geno.empty()) return fileName + ": geno (the genotype files) is missing";
  if (c.gmap.empty()) return fileName + ": gmap (the genetic map in cM) is missing";
  if (c.pheno.empty()) return fileName + ": pheno (the phenotype files) is missing";
  return {};
}

}  // namespace

std::string parseQtl2Control(const std::string& text, const std::string& fileName, bool json,
                             Qtl2Control& control) {
  // The record is reset first, so fields absent from the file keep the struct's defaults and an
  // early error leaves no data from a previous call.
  control = Qtl2Control{};
  Json root;
  if (json) {
    // Parsing without exceptions yields a discarded value on bad input instead of throwing.
    const Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return fileName + ": is not valid JSON";
    if (!textScalars(parsed, root))
      return fileName + ": nests lists and maps deeper than " + std::to_string(kMaxDepth);
  } else {
    try {
      root = fromYaml(YAML::Load(text));
    } catch (const YAML::Exception& e) {
      // yaml-cpp counts lines from 0, hence the + 1.
      return fileName + ": is not valid YAML (line " + std::to_string(e.mark.line + 1) + ": " +
             e.msg + ")";
    }
  }
  return interpret(root, fileName, control);
}

}  // namespace rqtl
