// The axes of the chain traces: finite ticks that cover the values for any
// spread, the widest doubles included.
#include "PlotGeometry.h"

#include <QtTest>
#include <cmath>

// Each row's two values go to niceAxis together with a NaN, which checks that non-finite values
// are skipped.
class PlotGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void axisTicksAreFiniteAndCoverTheValues_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::newRow("log-likelihoods") << -1523.4 << -1498.2;
    QTest::newRow("one value") << 3.0 << 3.0;
    // hi - lo exceeds the largest double.
    QTest::newRow("spread overflows") << -1.7e308 << 1.7e308;
    QTest::newRow("top step overflows") << 0.0 << 1.7e308;
    // At 1e17 the spacing of doubles is 16, so hi is only one step above lo.
    QTest::newRow("spread below the precision of the ends") << 1e17 << 1e17 + 16;
  }
  void axisTicksAreFiniteAndCoverTheValues() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    const NiceAxis a = niceAxis({lo, hi, std::nan("")}, 5);
    QVERIFY(!a.ticks.empty());
    for (double t : a.ticks) QVERIFY2(std::isfinite(t), qPrintable(QString::number(t)));
    // The ticks must enclose both values, not merely lie between them.
    QVERIFY(a.ticks.front() <= lo);
    QVERIFY(a.ticks.back() >= hi);
  }
};

QTEST_GUILESS_MAIN(PlotGeometryTest)
#include "PlotGeometry_test.moc"
