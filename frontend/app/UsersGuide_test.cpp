// The guide shown by the program is the one shipped in docs/.
#include "UsersGuide.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

class UsersGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void shownGuideIsTheShippedDocument() {
    const QString path = QFileInfo(QStringLiteral(__FILE__))
                             .dir()
                             .filePath(QStringLiteral("../../docs/users-guide.md"));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(usersGuideText(), QString::fromUtf8(f.readAll()));
    QVERIFY(usersGuideText().contains(QStringLiteral("Posterior graphs")));
  }
};

QTEST_GUILESS_MAIN(UsersGuideTest)
#include "UsersGuide_test.moc"
