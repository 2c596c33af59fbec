// The guide shown by the program is the one shipped in docs/.
#include "UsersGuide.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

class UsersGuideTest : public QObject {
  Q_OBJECT

 private slots:
  // The docs copy is found relative to this source file, two folders up. It must equal the
  // compiled-in text, so a stale resource fails here.
  void shownGuideIsTheShippedDocument() {
    const QString path = QFileInfo(QStringLiteral(__FILE__))
                             .dir()
                             .filePath(QStringLiteral("../../docs/users-guide.md"));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(usersGuideText(), QString::fromUtf8(f.readAll()));
    QVERIFY(usersGuideText().contains(QStringLiteral("Posterior graphs")));
  }

  void linksOfTheGuideOpenTheirDocuments_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("heading");
    QTest::newRow("file formats") << "file-formats.md"
                                  << "multAl_in.txt";
    QTest::newRow("results") << "results.md"
                             << "qtI100";
  }
  void linksOfTheGuideOpenTheirDocuments() {
    QFETCH(QString, link);
    QFETCH(QString, heading);
    QVERIFY(usersGuideText().contains("(" + link + ")"));
    // The browser has no parent, so unique_ptr deletes it.
    std::unique_ptr<QTextBrowser> browser(usersGuideBrowser(nullptr));
    QVERIFY(browser->toPlainText().contains("Posterior graphs"));
    // What a click on the link does: the link resolved against the guide.
    browser->setSource(browser->source().resolved(QUrl(link)));
    QVERIFY2(browser->toPlainText().contains(heading), qPrintable(browser->source().toString()));
    // Following the link puts the guide in the history, which is what turns on the dialog's Back
    // button.
    QVERIFY(browser->isBackwardAvailable());
  }
};

QTEST_MAIN(UsersGuideTest)
#include "UsersGuide_test.moc"
