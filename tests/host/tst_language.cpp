/*
 * Tests how host::chooseLanguage reads common/language from config.ini in a run folder, installs a
 * catalogue under doral::translator(), and stores "cn" when the value has no catalogue. Each case
 * builds INI settings on the folder's file through install, then checks the return value, the
 * stored language, the exact file bytes and what QCoreApplication::translate yields. cleanup
 * deletes every QTranslator child of doral::translator() so that each case starts untranslated.
 * One case limits file size with FileSizeLimit to check that a failed write leaves the file as it
 * was.
 */
#include "../filesizelimit.h"
#include "language.h"
#include "runfolder.h"

#include <core/translationmanager.h>

#include <QSettings>
#include <QTranslator>

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void languageFromConfig_data();
    void languageFromConfig();
    void missingCatalogueGivesChineseFromTheNextStart();
    void languageNotSavedKeepsTheFile();
    void catalogueHoldsTheHostTexts_data();
    void catalogueHoldsTheHostTexts();

private:
    // Opens config.ini in the run folder as INI settings and passes them to host::chooseLanguage;
    // the settings object is destroyed on return, so whatever it changed is synced to disk before
    // the caller reads the file back.
    static bool install(const RunFolder &run);
};

void TestLanguage::cleanup()
{
    // Each case starts untranslated: a deleted catalogue leaves the application.
    qDeleteAll(doral::translator()->findChildren<QTranslator *>());
}

bool TestLanguage::install(const RunFolder &run)
{
    QSettings config(run.path(QStringLiteral("config.ini")), QSettings::IniFormat);
    return host::chooseLanguage(config);
}

void TestLanguage::languageFromConfig_data()
{
    // untouched asks for the file's bytes to match the input exactly, so it is false for the rows
    // whose language gets rewritten to "cn".
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("untouched");

    // A null QByteArray writes no file at all, so the language is missing and "cn" is stored for
    // the next start.
    QTest::newRow("no config.ini") << QByteArray() << false << "cn" << false;
    QTest::newRow("language empty") << QByteArray("[common]\nlanguage=\n") << false << "cn"
                                    << false;
    QTest::newRow("en keeps English and the file")
        << QByteArray("[common]\nlanguage=en\n") << false << "en" << true;
    // The match is case-sensitive: "EN" finds no catalogue, so it is treated like "de" and
    // replaced with "cn".
    QTest::newRow("EN is compared with case")
        << QByteArray("[common]\nlanguage=EN\n") << false << "cn" << false;
    QTest::newRow("language without catalogue")
        << QByteArray("[common]\nlanguage=de\n") << false << "cn" << false;
    QTest::newRow("cn installs Chinese")
        << QByteArray("[common]\nlanguage=cn\n") << true << "cn" << true;
    // With no language key, "cn" is added to [common] while workspace and the whole theme group
    // stay, as checked below.
    QTest::newRow("other groups stay")
        << QByteArray("[common]\nworkspace=/w\n[theme]\nname=dark\n") << false << "cn"
        << false;
}

void TestLanguage::languageFromConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, installed);
    QFETCH(QString, stored);
    QFETCH(bool, untouched);
    RunFolder run;
    if (!config.isNull())
        QVERIFY(run.writeFile(QStringLiteral("config.ini"), config));

    QCOMPARE(install(run), installed);

    QSettings after(run.path(QStringLiteral("config.ini")), QSettings::IniFormat);
    QCOMPARE(after.value(QStringLiteral("common/language")).toString(), stored);
    if (untouched)
        QCOMPARE(run.readFile(QStringLiteral("config.ini")), config);
    // Only the row with other groups has "theme" in its bytes.
    if (config.contains("theme")) {
        QCOMPARE(after.value(QStringLiteral("common/workspace")).toString(),
                 QStringLiteral("/w"));
        QCOMPARE(after.value(QStringLiteral("theme/name")).toString(), QStringLiteral("dark"));
    }
    const QString english = QStringLiteral("Loading submodules...");
    // The Chinese text appears only when a catalogue was installed; otherwise translate returns
    // the source text unchanged.
    QCOMPARE(QCoreApplication::translate("Doral", "Loading submodules..."),
             installed ? QStringLiteral("正在加载模块……") : english);
}

void TestLanguage::missingCatalogueGivesChineseFromTheNextStart()
{
    RunFolder run;
    // The first call finds no config.ini, installs nothing and stores "cn"; the second call reads
    // that "cn" and installs Chinese, as the next start would.
    QVERIFY(!install(run));
    QCOMPARE(QCoreApplication::translate("Doral", "Preparing content..."),
             QStringLiteral("Preparing content..."));
    QVERIFY(install(run));
    QCOMPARE(QCoreApplication::translate("Doral", "Preparing content..."),
             QStringLiteral("正在准备数据内容……"));
}

// "cn" written back on a disk that refuses more than 1000 bytes: the file stays as it was,
// and the host's settings, still open, save nothing when they go.
void TestLanguage::languageNotSavedKeepsTheFile()
{
    RunFolder run;
    // 5000 'w' bytes keep the file far above the 1000-byte limit, so rewriting it with "cn" cannot
    // fit.
    const QByteArray config = "[common]\nlanguage=de\nworkspace=" + QByteArray(5000, 'w') + '\n';
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), config));
    {
        QSettings host(run.path(QStringLiteral("config.ini")), QSettings::IniFormat);
        {
            FileSizeLimit limit(1000);
            // Returns false because "de" has no catalogue, while the write of "cn" fails under the
            // limit.
            QVERIFY(!host::chooseLanguage(host));
        }
        // Checked while the settings are still open and again after their destructor runs, so
        // neither the failed write nor the final sync changes the file.
        QCOMPARE(run.readFile(QStringLiteral("config.ini")), config);
    }
    QCOMPARE(run.readFile(QStringLiteral("config.ini")), config);
}

void TestLanguage::catalogueHoldsTheHostTexts_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("translation");

    // Each row gives a translation context, the source text and the expected Chinese; the source
    // also names the test row.
    const struct { const char *context, *source, *translation; } rows[] = {
        {"Doral", "Program starting...", "程序正在启动……"},
        {"Doral", "Loading submodules...", "正在加载模块……"},
        {"Doral", "Initializing interface elements...", "正在初始化界面元素……"},
        {"Doral", "Rendering...", "正在渲染显示效果……"},
        {"Doral", "Preparing content...", "正在准备数据内容……"},
        {"Doral", "Loading submodule: %1...", "正在加载模块： %1 ……"},
        {"Doral", "Doral", "Doral"},
        {"QObject", "Loading: %1%2...", "正在加载：%1%2 ……"},
        {"QObject", "Initializing: %1%2...", "正在初始化：%1%2 ……"},
        {"QObject", "Rendering: %1%2...", "正在渲染：%1%2 ……"},
        {"QObject", "Preparing: %1%2...", "正在准备：%1%2 ……"},
        {"QObject", "Detaching: %1%2...", "正在分离：%1%2 ……"},
    };
    for (const auto &row : rows) {
        QTest::newRow(row.source) << QByteArray(row.context) << QByteArray(row.source)
                                  << QString::fromUtf8(row.translation);
    }
}

void TestLanguage::catalogueHoldsTheHostTexts()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, translation);
    RunFolder run;
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=cn\n"));
    QVERIFY(install(run));
    // The context is part of the lookup, so a text found only under another context would not
    // match.
    QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), translation);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
