// The Chinese interface stays complete: every catalogue of the tree ("*_cn.ts") is fully
// translated, and every text that the sources of a program or library pass through the
// translation function has a translation in that program's or library's catalogues. The
// sources are read with lupdate, so a page added with new texts and no translations fails
// here, and the failure lists the untranslated texts per translation context.
//
// With the station's fonts, a translated label draws glyphs, not the boxes of missing ones;
// the grab is left as "chinese-label.png" in the test's working folder.

#include "../englishwords.h"
#include "frame/bodytb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

const QString SourceRoot = QStringLiteral(DORAL_SOURCE_ROOT);

// A message of a catalogue: its context, source text and disambiguation.
struct MessageKey {
    QString context;
    QString source;
    QString comment;
    bool operator==(const MessageKey &other) const
    {
        return context == other.context && source == other.source && comment == other.comment;
    }
};

uint qHash(const MessageKey &key, uint seed = 0)
{
    return ::qHash(key.context, seed) ^ ::qHash(key.source, seed + 1)
           ^ ::qHash(key.comment, seed + 2);
}

struct Message {
    MessageKey key;
    bool translated = false;
    QString translation;
};

// Every message of a .ts file; false when it cannot be read.
bool readCatalogue(const QString &file, QVector<Message> *messages, QString *error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QXmlStreamReader xml(&in);
    QString context;
    Message message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                message = Message();
                message.key.context = context;
            } else if (inMessage && name == QLatin1String("source")) {
                message.key.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                message.key.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Plural forms sit in <numerusform> children: any text counts.
                const QString text =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements);
                message.translated = type.isEmpty() && !text.isEmpty();
                message.translation = text;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages->append(message);
            inMessage = false;
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    return true;
}

// "context: text, text" lines, one per context.
QString listByContext(const QVector<MessageKey> &keys)
{
    QMap<QString, QStringList> byContext;
    for (const MessageKey &key : keys)
        byContext[key.context].append(QLatin1Char('"') + key.source + QLatin1Char('"'));
    QString text;
    for (auto it = byContext.cbegin(); it != byContext.cend(); ++it)
        text += QStringLiteral("\n  %1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return text;
}

// The catalogues below the folders (relative to the source root).
QStringList cataloguesBelow(const QStringList &folders)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(SourceRoot + QLatin1Char('/') + folder, {QStringLiteral("*_cn.ts")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();
    return files;
}

// A program or library with one Chinese catalogue built from the .ts files below its
// catalogue folders, and the folders whose sources show their texts through it.
struct Catalogue {
    const char *name;
    QStringList sources;
    QStringList catalogues;
};

const QVector<Catalogue> &catalogueTable()
{
    static const QVector<Catalogue> table = {
        // The host program and its terminal console.
        {"doral", {"host"}, {"host"}},
        // The lowest layer's own reasons (file operations), in a catalogue of its own.
        {"doral_core", {"platform/core"}, {"platform/core"}},
        // The main module library with its language engine; the page layer's texts (message
        // box titles, name clashes) and Qt's own dialog buttons show in its pages and sit in
        // its catalogue; the file reasons the page layer gives come from the lowest layer's,
        // which the library's alias brings along.
        {"plova",
         {"plova/frame", "plova/editor", "plova/project", "plova/operation", "plova/wizards",
          "plova/robot", "plova/safety", "plova/diagnosis", "plova/language", "platform/mestra"},
         {"plova/frame", "plova/editor", "plova/project", "plova/operation", "plova/wizards",
          "plova/robot", "plova/safety", "plova/diagnosis", "plova/language", "platform/core"}},
        {"plova_3d", {"plova_3d"}, {"plova_3d"}},
    };
    return table;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT
private slots:
    void everyCatalogueIsTranslated_data();
    void everyCatalogueIsTranslated();
    void everyTextOfTheSourcesHasATranslation_data();
    void everyTextOfTheSourcesHasATranslation();
    void noEnglishWordIsLeftInAChineseText_data();
    void noEnglishWordIsLeftInAChineseText();
    void oneChineseWordForOneThing_data();
    void oneChineseWordForOneThing();
    void chineseLabelDrawsGlyphs();
};

void TestCatalogues::everyCatalogueIsTranslated_data()
{
    QTest::addColumn<QString>("file");
    const QStringList folders = {QStringLiteral("host"), QStringLiteral("platform"),
                                 QStringLiteral("plova"), QStringLiteral("plova_3d"),
                                 QStringLiteral("updater")};
    const QStringList files = cataloguesBelow(folders);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(QDir(SourceRoot).relativeFilePath(file))) << file;
}

void TestCatalogues::everyCatalogueIsTranslated()
{
    QFETCH(QString, file);
    QVector<Message> messages;
    QString error;
    QVERIFY2(readCatalogue(file, &messages, &error), qPrintable(error));
    QVector<MessageKey> untranslated;
    for (const Message &message : messages) {
        if (!message.translated)
            untranslated.append(message.key);
    }
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("untranslated for \"cn\":") + listByContext(untranslated)));
}

void TestCatalogues::noEnglishWordIsLeftInAChineseText_data()
{
    everyCatalogueIsTranslated_data();
}

// A Chinese text keeps only names (the table of englishwords.h) and the words of code it
// copies from its source: the robot language's and the console's own words, in lower case
// or with capitals inside ("mass(kg)", "true/false", "clear [-nad]", "WaitSyncTask").
void TestCatalogues::noEnglishWordIsLeftInAChineseText()
{
    QFETCH(QString, file);
    QVector<Message> messages;
    QString error;
    QVERIFY2(readCatalogue(file, &messages, &error), qPrintable(error));
    QStringList left;
    for (const Message &message : qAsConst(messages)) {
        QStringList words;
        for (const QString &word : english::wordsIn(message.translation)) {
            const bool code = word == word.toLower() || word.mid(1) != word.mid(1).toLower();
            if (!code || !message.key.source.contains(word))
                words << word;
        }
        if (!words.isEmpty())
            left << QStringLiteral("%1: \"%2\" (%3)")
                        .arg(message.key.context, message.translation.left(60),
                             words.join(QLatin1Char(' ')));
    }
    QVERIFY2(left.isEmpty(), qPrintable(QLatin1Char('\n') + left.join(QLatin1Char('\n'))));
}

void TestCatalogues::oneChineseWordForOneThing_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QStringList>("others");
    // The contexts whose texts the English words name the thing in (empty: every context).
    QTest::addColumn<QString>("contexts");
    // Whether the Chinese word names this thing only (a noun), or says more (a verb).
    QTest::addColumn<bool>("only");
    // The English words of one thing, its one Chinese word, and words that once stood for it
    // beside that one.
    QTest::newRow("project") << "\\bprojects?\\b" << QStringLiteral("项目")
                             << QStringList{QStringLiteral("工程")} << QString() << true;
    QTest::newRow("task") << "\\btasks?\\b" << QStringLiteral("任务") << QStringList()
                          << QString() << true;
    QTest::newRow("program pointer")
        << "\\bPP( |To)|\\bprogram pointer\\b" << QStringLiteral("程序指针")
        << QStringList{QStringLiteral("PP"), QStringLiteral("Main")} << QString() << true;
    // A function switched on: the switch beside it on a robot or safety page, and what a
    // message asks to switch on.
    QTest::newRow("switched on")
        << "\\bturn(ed)? on\\b|\\bswitch is on\\b" << QStringLiteral("开启")
        << QStringList{QStringLiteral("打开")} << QString() << false;
    QTest::newRow("a page's switch")
        << "\\bopen\\b(?! to)" << QStringLiteral("开启") << QStringList{QStringLiteral("打开")}
        << "RobotPage$" << false;
    QTest::newRow("motor power on")
        << "\\bmotors?( power)? on\\b" << QStringLiteral("上电")
        << QStringList{QStringLiteral("打开")} << QString() << false;
}

// A thing has one Chinese word throughout: every text that names it in English says it with
// that word and no other, and the word names nothing else ("选择项目" for "Select Items" read
// as "select a project"). A code word kept as it is ("task") says nothing in Chinese.
void TestCatalogues::oneChineseWordForOneThing()
{
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QFETCH(QStringList, others);
    QFETCH(QString, contexts);
    QFETCH(bool, only);
    const QRegularExpression named(english, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression where(contexts);
    QStringList faults;
    const QStringList files =
        cataloguesBelow({QStringLiteral("host"), QStringLiteral("platform"),
                         QStringLiteral("plova"), QStringLiteral("plova_3d")});
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        QVector<Message> messages;
        QString error;
        QVERIFY2(readCatalogue(file, &messages, &error), qPrintable(error));
        for (const Message &message : qAsConst(messages)) {
            if (!message.key.context.contains(where))
                continue;
            const QString &source = message.key.source;
            const QString &translation = message.translation;
            const bool names = source.contains(named) && translation != source;
            const bool other = std::any_of(others.begin(), others.end(),
                                           [&translation](const QString &word) {
                                               return translation.contains(word);
                                           });
            if ((names && (!translation.contains(chinese) || other))
                || (only && !names && translation.contains(chinese) && translation != source))
                faults << QStringLiteral("%1: \"%2\" -> \"%3\"")
                              .arg(message.key.context, source.left(50), translation.left(30));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

void TestCatalogues::everyTextOfTheSourcesHasATranslation_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("catalogues");
    for (const Catalogue &entry : catalogueTable())
        QTest::newRow(entry.name) << entry.sources << entry.catalogues;
}

void TestCatalogues::everyTextOfTheSourcesHasATranslation()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, catalogues);

    QStringList folders;
    for (const QString &folder : sources) {
        if (QDir(SourceRoot + QLatin1Char('/') + folder).exists())
            folders.append(SourceRoot + QLatin1Char('/') + folder);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString found = dir.filePath(QStringLiteral("found_cn.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE),
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"),
                              QStringLiteral("none")}
                      + folders + QStringList{QStringLiteral("-ts"), found});
    QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish");
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    QVector<Message> texts;
    QString error;
    if (QFile::exists(found))
        QVERIFY2(readCatalogue(found, &texts, &error), qPrintable(error));

    QSet<MessageKey> translated;
    for (const QString &file : cataloguesBelow(catalogues)) {
        QVector<Message> messages;
        QVERIFY2(readCatalogue(file, &messages, &error), qPrintable(file + ": " + error));
        for (const Message &message : messages) {
            if (message.translated)
                translated.insert(message.key);
        }
    }
    QVector<MessageKey> missing;
    for (const Message &text : texts) {
        if (!translated.contains(text.key))
            missing.append(text.key);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no translation for \"cn\" (run lupdate on the folder "
                                       "into its catalogue and translate):")
                        + listByContext(missing)));
}

void TestCatalogues::chineseLabelDrawsGlyphs()
{
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/plova/language/plova_cn.qm")));
    QCoreApplication::installTranslator(&catalogue);
    const QString text = plova::BodyTB::projectButtonText(QString());
    QCoreApplication::removeTranslator(&catalogue);
    QCOMPARE(text, QStringLiteral("无项目"));

    // The station's bar font; a family without Chinese falls back to one that has it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);

    // A missing character is drawn as glyph 0 (the box) of whichever font is asked.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        for (quint32 index : run.glyphIndexes()) {
            QVERIFY2(index != 0, "a Chinese character has no glyph in any installed font");
            ++glyphs;
        }
    }
    QCOMPARE(glyphs, text.size());

    // On the screen: every box looks alike, so two characters drawing alike are boxes.
    const auto grab = [&font](const QString &text) {
        QLabel label(text);
        label.setFont(font);
        label.setStyleSheet(QStringLiteral("color: #e6e6e6; background-color: #1e1e1e;"));
        label.adjustSize();
        return label.grab().toImage();
    };
    QVERIFY(grab(text).save(QStringLiteral("chinese-label.png")));
    const QImage first = grab(text.left(1));
    const QImage second = grab(text.mid(1, 1));
    QCOMPARE(first.size(), second.size());
    QVERIFY2(first != second, "the two characters draw alike: boxes, not glyphs");
}

QTEST_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
