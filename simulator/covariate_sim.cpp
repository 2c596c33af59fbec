/*
 * Adds covariate effects named in the simulation settings to simulated traits. It reads the
 * covariate file from dir, matches each named effect to a term of the file by its label, and adds
 * the effect to each progeny's trait row by row. Failures come back as message text; an empty
 * string means success or no covariate file at all.
 */
#include "simulator/covariate_sim.h"

#include <cmath>

#include "formats/covariates.h"
#include "formats/tokens.h"

namespace simulator {

std::string addCovariateEffects(const std::filesystem::path& dir, const SimulationSettings& s,
                                Progeny& pr) {
  const formats::SimulationExtensions& ext = s.ext;
  if (ext.covariateFile.empty()) return {};
  std::string text;
  if (!formats::readFileText(dir / ext.covariateFile, text))
    return "The covariate file is not found: " + ext.covariateFile;
  formats::CovariateFile file;
  if (formats::Status st = formats::readCovariateFile(text, ext.covariateFile, s.famSize, file);
      !st.ok()) {
    std::string m = st.message;
    while (!m.empty() && m.front() == ' ') m.erase(0, 1);
    return m;
  }
  const std::vector<formats::CovariateTerm> terms = formats::covariateTerms(file);
  for (std::size_t e = 0; e < ext.effectTerms.size(); ++e) {
    const formats::CovariateTerm* term = nullptr;
    // A linear scan over the terms; if two terms share a label, the later one is used.
    for (const formats::CovariateTerm& t : terms)
      if (t.label == ext.effectTerms[e]) term = &t;
    if (term == nullptr)
      return kParamFileName + std::string(": the covariate effect ") +
             formats::shownToken(ext.effectTerms[e]) + " names no covariate (NAME) or level (" +
             "NAME:LEVEL, not the first level) of " + ext.covariateFile + ".";
    const formats::CovariateColumn& col = file.columns[term->column];
    double centre = 0.0;
    // A negative level marks a numeric covariate, centred on the mean of its non-NaN values. For
    // 1, 2, 3, NA, 5, 6, 7, 8 that mean is 32 / 7.
    if (term->level < 0) {
      double sum = 0.0;
      long long n = 0;
      for (double v : col.values)
        if (!std::isnan(v)) sum += v, ++n;
      centre = n > 0 ? sum / static_cast<double>(n) : 0.0;
    }
    // Bounded by both sizes, so rows beyond the shorter of the column and the progeny list are
    // left out.
    for (std::size_t k = 0; k < col.values.size() && k < pr.ind.size(); ++k) {
      const double v = col.values[k];
      if (std::isnan(v)) continue;
      if (term->level < 0)
        pr.ind[k].y += ext.effectValues[e] * (v - centre);
      else if (v == term->level)
        pr.ind[k].y += ext.effectValues[e];
    }
  }
  return {};
}

}  // namespace simulator
