#ifndef TESTS_TERMINALFIXTURE_H
#define TESTS_TERMINALFIXTURE_H

// Helpers shared by the terminal tests: a small node tree under "t", the terminal's own
// text areas, and a product description written into the test's working folder.

#include <terminal/terminal.h>

#include <core/doral.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBrowser>
#include <QTextEdit>

namespace fixture {

// t: alpha {beta {leaf 1}, bravo 2}, list [10, 20, 30], text "hi", value 5
inline const char *const TreeJson =
    R"({"alpha": {"beta": {"leaf": 1}, "bravo": 2}, "list": [10, 20, 30],)"
    R"( "text": "hi", "value": 5})";

inline doral::ModuleObject *resetTree()
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    root->remove(nullptr, QStringLiteral("t"));
    root->insert(nullptr, QStringLiteral("t"));
    doral::ModuleObject *t = doral::m(QStringLiteral("t"));
    t->importFromJson(nullptr, QJsonDocument::fromJson(TreeJson).object());
    return t;
}

inline QString compactJson(const doral::ModuleObject *node)
{
    const QJsonValue value = node->exportToJson();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

inline QTextBrowser *outputArea()
{
    return Terminal::instance()->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
}

inline QTextEdit *inputField()
{
    return Terminal::instance()->findChild<QTextEdit *>(QStringLiteral("textEdit"));
}

// The output area's lines after the mark that startOutput() left.
inline QStringList outputLines()
{
    return outputArea()->toPlainText().split(QLatin1Char('\n')).mid(1);
}

inline void startOutput()
{
    outputArea()->clear();
    Terminal::instance()->out(QStringLiteral("#mark"));
}

// Runs a line the way the server does (no echo, no history) and gives its output lines.
inline QStringList run(const QString &line)
{
    startOutput();
    Terminal::instance()->execute(line);
    return outputLines();
}

// Moves the terminal to a node (empty: the root), leaving root mode and log tracking as
// they are.
inline void goTo(const QString &path)
{
    Terminal::instance()->execute(path.isEmpty() ? QStringLiteral("m")
                                                 : QStringLiteral("m ") + path);
}

inline void writeProduct(const QJsonObject &product)
{
    QFile file(QStringLiteral("product.json"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(product).toJson());
    file.close();
    doral::loadProduct(QStringLiteral("product.json"));
}

// The digest of admin~secret, worked out apart from the station's code so that a changed
// salt or digest form shows.
inline const char *const AdminDigest = "de53497839a97c756da0eb0ac9d7483d";

inline void writeRootProduct(const QJsonObject &extra = QJsonObject())
{
    QJsonObject product = extra;
    product.insert(QStringLiteral("root"),
                   QJsonArray{QStringLiteral("0123456789abcdef0123456789abcdef"),
                              QString::fromLatin1(AdminDigest)});
    writeProduct(product);
}

} // namespace fixture

#endif
