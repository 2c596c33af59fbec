// The cells of the results view's tables: founders and chromosomes by the
// names of the folder's names file (import_names.txt), founder effects,
// allele-effect variances and covariate effects in the trait's own units
// (effects divided by the trait's scale, variances by its square), as the
// report page shows them. Without a names file the engine's numbers stay.
#pragma once

#include <QString>
#include <QStringList>

#include "report/report.h"

// Number text with the given decimals; "-" for NaN, "inf" for infinities.
QString cellNumber(double x, int decimals = 2);

// A founder (from 0) as the view shows it: its name, or "P1", "P2", ...
// without a names file.
QString founderCaption(const report::Report& r, int founder);

// A chromosome (from 1): its name, or its number.
QString chromosomeCaption(const report::Report& r, int chromosome);

// A column title of values in the trait's units: "Effect (yield units)"
// with a names file, the title alone without one.
QString unitTitle(const report::Report& r, const QString& title);

// The same for values in the trait's squared units: "Allele-effect variance
// (yield units squared)".
QString squaredUnitTitle(const report::Report& r, const QString& title);

// Founder, effect and interval of one founder effect.
QStringList founderCells(const report::Report& r, const report::FounderEffect& e);

// The allele-effect variance of a region; "-" unless the model is random.
QString varianceCell(const report::Report& r, const report::Region& g);

// Covariate, level, mean, sd, interval and P(> 0) of one covariate effect.
QStringList covariateCells(const report::Report& r, const report::CovariateEffect& c);
