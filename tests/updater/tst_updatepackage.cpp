/*
 * Checks PackageExtractor, listingLinks, listingRichText and UrlHistory against zips built by
 * makeZip and small HTML pages. Each hostile package kind must fail extraction, name the offending
 * entry and leave no target folder. A good package unpacks and reports its single top folder.
 * Listing links are resolved against a base address, some schemes are dropped, and link texts are
 * unescaped for reading but escaped again in the rich text. The history keeps a bounded number of
 * entries.
 */
#include "listing.h"
#include "packageextractor.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace doral_update;

// Unpacking and browsing: what a package or a listing from the network may and may not do.
class TestUpdatePackage : public QObject
{
    Q_OBJECT
private slots:
    void hostilePackagesAreRefusedWhole_data();
    void hostilePackagesAreRefusedWhole();
    void goodPackageUnpacksItsTopFolder();
    void headerSizesAreEnforced();
    void listingLinks_data();
    void listingLinks();
    void listingTextsAreEscaped();
    void historyKeepsTheNewestHundred();
};

void TestUpdatePackage::hostilePackagesAreRefusedWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry"); // what the refusal names
    QTest::newRow("absolute name") << "absolute" << "/tmp/evil.txt";
    QTest::newRow("dot-dot step") << "dotdot" << "pkg/../../evil.txt";
    QTest::newRow("backslash") << "backslash" << "pkg\\..\\evil.txt";
    QTest::newRow("drive letter") << "drive" << "C:/evil.txt";
    QTest::newRow("symbolic link") << "symlink" << "pkg/link";
    QTest::newRow("duplicate entry") << "duplicate" << "pkg/a.txt";
    QTest::newRow("damaged entry (CRC)") << "crc" << "pkg/a.txt";
}

void TestUpdatePackage::hostilePackagesAreRefusedWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    QVERIFY(writeFile(program + QStringLiteral("/keep.txt"), "old"));
    const QString zip = dir.filePath(QStringLiteral("package.zip"));
    QVERIFY(makeZip(zip, kind));
    // The digest covers the zip and the program folder. Only the update folder is removed before
    // comparing, so any other change a refusal leaves behind fails the check.
    const QByteArray withZip = treeDigest(dir.path());

    PackageExtractor extractor;
    const QString target = program + QStringLiteral("/update/new");
    QVERIFY(!extractor.extract(zip, target));
    QCOMPARE(extractor.errorString(), entry);
    QVERIFY(!QFileInfo::exists(target));
    QDir(program + QStringLiteral("/update")).removeRecursively();
    QCOMPARE(treeDigest(dir.path()), withZip);
}

void TestUpdatePackage::goodPackageUnpacksItsTopFolder()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("package.zip"));
    QVERIFY(makeZip(zip, QStringLiteral("good")));
    PackageExtractor extractor;
    const QString target = dir.filePath(QStringLiteral("new"));
    QVERIFY2(extractor.extract(zip, target), qPrintable(extractor.errorString()));
    QCOMPARE(extractor.topFolder(target), QStringLiteral("pkg"));
    QCOMPARE(readFile(target + QStringLiteral("/pkg/sub/b.txt")), QByteArray("new b\n"));

    // For each of these kinds extraction still succeeds, yet topFolder gives an empty name and
    // sets an error string. A caller must therefore check topFolder and not only the result of
    // extract.
    for (const char *kind : {"notop", "reserved_update", "reserved_previous"}) {
        QVERIFY(makeZip(zip, QLatin1String(kind)));
        QVERIFY(extractor.extract(zip, target));
        QVERIFY2(extractor.topFolder(target).isEmpty(), kind);
        QVERIFY(!extractor.errorString().isEmpty());
    }
}

void TestUpdatePackage::headerSizesAreEnforced()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("package.zip"));
    QVERIFY(makeZip(zip, QStringLiteral("large")));
    PackageExtractor extractor;
    // A 4000-byte total is too small for the large package, and the refusal names its big entry.
    // The default limit lets the same zip through.
    extractor.setMaxTotal(4000);
    QVERIFY(!extractor.extract(zip, dir.filePath(QStringLiteral("new"))));
    QCOMPARE(extractor.errorString(), QStringLiteral("pkg/big.bin"));
    extractor.setMaxTotal(PackageExtractor::DefaultMaxTotal);
    QVERIFY(extractor.extract(zip, dir.filePath(QStringLiteral("new"))));
}

void TestUpdatePackage::listingLinks_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("resolved"); // empty: left out
    const QString base = QStringLiteral("http://127.0.0.1:8000/Quillo/");
    QTest::newRow("relative folder") << "next/" << base + "next/";
    QTest::newRow("absolute path") << "/abs/" << "http://127.0.0.1:8000/abs/";
    // The parent step resolves to the host root.
    QTest::newRow("parent") << "../" << "http://127.0.0.1:8000/";
    QTest::newRow("sort query") << "?C=M;O=A" << base + "?C=M;O=A";
    QTest::newRow("absolute http") << "http://127.0.0.1:9000/x/"
                                   << "http://127.0.0.1:9000/x/";
    QTest::newRow("package") << "s%201.zip" << base + "s%201.zip";
    // javascript: and file: links yield no link at all.
    QTest::newRow("javascript") << "javascript:alert(1)" << QString();
    QTest::newRow("file") << "file:///etc/passwd" << QString();
}

void TestUpdatePackage::listingLinks()
{
    QFETCH(QString, href);
    QFETCH(QString, resolved);
    // Each row is a single anchor in a minimal page, so either exactly one link or none is
    // expected.
    const QByteArray html = "<html><body><ul><li><a href=\"" + href.toUtf8()
        + "\">label</a></li></ul></body></html>";
    const QList<ListingLink> links =
        doral_update::listingLinks(html, QUrl(QStringLiteral("http://127.0.0.1:8000/Quillo/")));
    if (resolved.isEmpty()) {
        QVERIFY(links.isEmpty());
        return;
    }
    QCOMPARE(links.size(), 1);
    // toEncoded keeps the percent-encoding, so the package row compares with s%201.zip as written.
    QCOMPARE(QString::fromUtf8(links.first().url.toEncoded()), resolved);
    QCOMPARE(links.first().text, QStringLiteral("label"));
}

void TestUpdatePackage::listingTextsAreEscaped()
{
    // The link text holds entity-escaped markup, and a script element sits beside the link.
    const QByteArray html = "<a href='a.zip'><b>&lt;img src=x onerror=1&gt;</b></a>"
                            "<script>x()</script>";
    const QList<ListingLink> links =
        doral_update::listingLinks(html, QUrl(QStringLiteral("http://127.0.0.1/")));
    QCOMPARE(links.size(), 1);
    // The text is decoded for reading, while the rich text must encode it again and drop the
    // script.
    QCOMPARE(links.first().text, QStringLiteral("<img src=x onerror=1>"));
    const QString rich = listingRichText(links);
    QVERIFY(rich.contains(QStringLiteral("&lt;img src=x onerror=1&gt;")));
    QVERIFY(!rich.contains(QStringLiteral("<img")));
    QVERIFY(!rich.contains(QStringLiteral("script")));
}

void TestUpdatePackage::historyKeepsTheNewestHundred()
{
    UrlHistory history;
    // back gives an empty string both with no entries and with only one.
    QVERIFY(history.back().isEmpty());
    history.append(QStringLiteral("only"));
    QVERIFY(history.back().isEmpty());
    // These appends make 102 entries after 'only'. The checks expect 100 entries from 2 to 101,
    // then back to return 100 and to leave 99 as the last entry.
    for (int i = 1; i <= 101; ++i)
        history.append(QString::number(i));
    QCOMPARE(history.entries().size(), 100);
    QCOMPARE(history.entries().first(), QStringLiteral("2"));
    QCOMPARE(history.back(), QStringLiteral("100"));
    QCOMPARE(history.entries().last(), QStringLiteral("99"));
}

QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_updatepackage.moc"
