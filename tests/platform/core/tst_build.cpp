/*
 * Fails the build unless it is compiled against Qt 5.15 or later.
 */
#include <QtTest>

class TestBuild : public QObject
{
    Q_OBJECT
private slots:
    void qtIsTheExpectedVersion() { QVERIFY(QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)); }
};

QTEST_APPLESS_MAIN(TestBuild)
#include "tst_build.moc"
