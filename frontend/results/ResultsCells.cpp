/*
 * Turns report values into the text of the results tables, giving founders and chromosomes by the
 * names file and effects and variances in the trait's units. Effects go through
 * report::shownEffect and variances through report::shownVariance. Captions fall back to P-numbers
 * or the report library's names when no names file was found.
 */
#include "ResultsCells.h"

#include <cmath>

#include "report/covariates.h"
#include "report/names.h"

QString cellNumber(double x, int decimals) {
  // NaN is shown as "-", an empty cell, instead of the text "nan".
  if (std::isnan(x)) return QStringLiteral("-");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  return QString::number(x, 'f', decimals);
}

QString founderCaption(const report::Report& r, int founder) {
  // Without a names file, founders are numbered from 1, so founder 0 is "P1".
  if (!r.namesFound) return QStringLiteral("P%1").arg(founder + 1);
  return QString::fromStdString(report::founderName(r, founder));
}

QString chromosomeCaption(const report::Report& r, int chromosome) {
  return QString::fromStdString(report::chromosomeName(r, chromosome));
}

QString unitTitle(const report::Report& r, const QString& title) {
  return title + QString::fromStdString(report::unitSuffix(r));
}

QString squaredUnitTitle(const report::Report& r, const QString& title) {
  // The squared suffix needs the trait's label from the names file; without one, the title stays
  // bare, as in unitTitle.
  if (!r.namesFound) return title;
  return title + QStringLiteral(" (%1 units squared)")
                     .arg(QString::fromStdString(formats::traitLabel(r.names)));
}

QStringList founderCells(const report::Report& r, const report::FounderEffect& e) {
  return {founderCaption(r, e.founder), cellNumber(report::shownEffect(r, e.mean), 3),
          cellNumber(report::shownEffect(r, e.low), 3) + QStringLiteral(" - ") +
              cellNumber(report::shownEffect(r, e.high), 3)};
}

QString varianceCell(const report::Report& r, const report::Region& g) {
  // Variances exist only under random QTL effects; under fixed effects the cell is "-".
  if (!r.randomModel) return QStringLiteral("-");
  return cellNumber(report::shownVariance(r, g.varianceMean), 3);
}

QStringList covariateCells(const report::Report& r, const report::CovariateEffect& c) {
  // An effect against a reference level, or per unit of a number, is a
  // change of the trait: in its units, as the founder effects.
  const auto shown = [&](double x) { return cellNumber(report::shownEffect(r, x), 3); };
  // A level of "NA" is shown as "-". P(> 0) is a probability, so it is not rescaled.
  return {QString::fromStdString(c.covariate),
          c.level == "NA" ? QStringLiteral("-") : QString::fromStdString(c.level),
          shown(c.mean),
          shown(c.sd),
          shown(c.low) + QStringLiteral(" - ") + shown(c.high),
          cellNumber(c.probPositive, 3)};
}
