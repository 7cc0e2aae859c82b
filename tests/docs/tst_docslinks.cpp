// The notes in docs/ are read by following their links: a note moved or renamed must not
// leave a link behind that leads nowhere, and the map must stay a map.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Every path the tests read is joined to this root; the rest of the file names files relative to
// it, as "docs/core.md".
const QString SourceRoot = QStringLiteral(DORAL_SOURCE_ROOT);
const QString MapFile = QStringLiteral("docs/architecture.md");
// A map read in a quarter of an hour.
const int MapMaxLines = 300;

// The notes are the docs folder's .md files, sorted by name, plus three README files named here; a
// README not in this list is never checked.
QStringList markdownFiles()
{
    QStringList files;
    const QDir docs(SourceRoot + QStringLiteral("/docs"));
    for (const QString &name : docs.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        files << QStringLiteral("docs/") + name;
    files << QStringLiteral("README.md") << QStringLiteral("bench/README.md")
          << QStringLiteral("tools/rcsim/README.md");
    return files;
}

// A file that cannot be opened gives an empty list, so it shows no links and no anchors;
// linksLeadSomewhere checks that the file exists before relying on this.
QStringList readLines(const QString &relative)
{
    QFile file(SourceRoot + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// The lines outside fenced code blocks, with inline code taken out: what a reader sees as
// text and links.
QStringList proseLines(const QString &relative)
{
    static const QRegularExpression inlineCode(QStringLiteral("`[^`]*`"));
    QStringList prose;
    bool fenced = false;
    for (const QString &line : readLines(relative)) {
        // A line that starts with three backticks opens or closes a fence and is itself dropped;
        // an unclosed fence hides the rest of the file.
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            continue;
        }
        if (!fenced)
            prose << QString(line).remove(inlineCode);
    }
    return prose;
}

// The anchor a heading gets: lower case, punctuation dropped, blanks as hyphens.
QString anchorOf(const QString &heading)
{
    QString anchor;
    // For example, "Threads & locks" becomes "threads--locks": the ampersand is dropped, and each
    // of the two spaces becomes a hyphen.
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
    }
    return anchor;
}

QSet<QString> anchorsOf(const QString &relative)
{
    // One or more '#' and then whitespace; the rest of the line, trailing marks included, becomes
    // the anchor.
    static const QRegularExpression heading(QStringLiteral("^#+\\s+(.*)$"));
    QSet<QString> anchors;
    for (const QString &line : proseLines(relative)) {
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch())
            anchors.insert(anchorOf(match.captured(1)));
    }
    return anchors;
}

// Relative link targets as written ("core.md", "../bench/README.md#figures", "#threads").
QStringList linkTargets(const QString &relative)
{
    // Only the [text](target) form matches, with a target free of ')' and blanks; lower-case
    // schemes such as "https:" or "mailto:" are left out as external.
    static const QRegularExpression link(QStringLiteral("\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    static const QRegularExpression external(QStringLiteral("^[a-z]+:"));
    QStringList targets;
    for (const QString &line : proseLines(relative)) {
        auto it = link.globalMatch(line);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (!external.match(target).hasMatch())
                targets << target;
        }
    }
    return targets;
}

} // namespace

class TestDocsLinks : public QObject
{
    Q_OBJECT

private slots:
    void linksLeadSomewhere_data();
    void linksLeadSomewhere();
    void mapListsEveryNote();
    void mapStaysShort();
};

void TestDocsLinks::linksLeadSomewhere_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : markdownFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestDocsLinks::linksLeadSomewhere()
{
    QFETCH(QString, file);
    QVERIFY2(QFileInfo::exists(SourceRoot + QLatin1Char('/') + file), qPrintable(file));
    const QDir folder = QFileInfo(SourceRoot + QLatin1Char('/') + file).dir();
    QStringList broken;
    for (const QString &target : linkTargets(file)) {
        // The split is at the first '#': "../bench/README.md#figures" gives path
        // "../bench/README.md" and anchor "figures", while "#threads" has an empty path and so
        // points at this file itself.
        const int hash = target.indexOf(QLatin1Char('#'));
        const QString path = hash < 0 ? target : target.left(hash);
        const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
        const QString resolved =
            path.isEmpty() ? SourceRoot + QLatin1Char('/') + file : folder.filePath(path);
        if (!QFileInfo::exists(resolved)) {
            broken << target;
            continue;
        }
        // Anchors are checked only in markdown targets; the path goes back to being relative to
        // the root because anchorsOf reads files that way.
        const QString inRoot = QDir(SourceRoot).relativeFilePath(resolved);
        if (!anchor.isEmpty() && inRoot.endsWith(QLatin1String(".md"))
            && !anchorsOf(inRoot).contains(anchor))
            broken << target;
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1String(", "))));
}

void TestDocsLinks::mapListsEveryNote()
{
    QSet<QString> linked;
    for (const QString &target : linkTargets(MapFile))
        linked.insert(target.section(QLatin1Char('#'), 0, 0));
    QStringList missing;
    for (const QString &file : markdownFiles()) {
        const QString name = file.mid(int(qstrlen("docs/")));
        if (file.startsWith(QLatin1String("docs/")) && file != MapFile && !linked.contains(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

void TestDocsLinks::mapStaysShort()
{
    QStringList lines = readLines(MapFile);
    // A file ending in a newline splits into one extra empty entry: 300 lines give 301 entries,
    // and the count after this step is 300.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QVERIFY2(lines.size() <= MapMaxLines, qPrintable(QString::number(lines.size())));
}

// No application object is made; the tests only read files.
QTEST_APPLESS_MAIN(TestDocsLinks)
#include "tst_docslinks.moc"
