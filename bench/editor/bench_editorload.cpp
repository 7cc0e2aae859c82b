// Loading a large program module into the text editor: a 100 000-line module (routines,
// Chinese comments, CR LF line ends, about 2.7 MB) is loaded, coloured to its end and painted
// once, offscreen, five times; the median is set against a bare QScintilla control with the
// C++ lexer and the same keywords, which is as fast as the editor can be. Then one save and
// one completion list.
//
//   bench_editorload [lines]

#include "../benchfigures.h"

#include "editor/knscintilla.h"
#include "editor/scintilla.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/modulemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QByteArray makeModule(int lines)
{
    QByteArray text;
    text.reserve(lines * 28);
    int written = 0;
    text += "VAR int n1 = 0\r\n";
    ++written;
    for (int routine = 0; written < lines; ++routine) {
        text += "GLOBAL PROC r" + QByteArray::number(routine) + "()\r\n";
        ++written;
        for (int step = 0; step < 8 && written + 6 < lines; ++step) {
            text += QString::fromUtf8("\t// 移动到第%1个点，再检查信号\r\n").arg(step).toUtf8();
            text += "\tMoveJ Offs(p" + QByteArray::number(step)
                    + ", 0, 0, 100), v1000, z50, tool0\r\n";
            text += "\tIF (n1 > " + QByteArray::number(step) + " AND di_ready = 1)\r\n";
            text += "\t\tn1 = n1 + 1\r\n";
            text += "\tENDIF\r\n";
            written += 5;
        }
        text += "ENDPROC\r\n";
        ++written;
    }
    return text;
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// Colour to the end and paint once.
void colourAndPaint(QsciScintilla *control)
{
    control->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    control->grab();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    mestra::SettingManager::setFile(dir.filePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    KNHelper helper;

    const QString path = dir.filePath("main.mod");
    const QByteArray module = makeModule(lines);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(module) != module.size())
            return 1;
    }
    std::printf("module: %d lines, %.2f MB\n", lines, module.size() / 1e6);

    const int runs = 5;
    std::vector<double> editorLoad, editorTotal, floorTotal, saves, completions;
    for (int run = 0; run < runs; ++run) {
        KNScintilla editor;
        editor.setFileMode(0);
        editor.render();
        editor.resize(780, 560); // inside the offscreen screen
        editor.show();
        QCoreApplication::processEvents(); // on a screen before the completion list opens
        double load = timeMs([&] { editor.loadFile(path, KN::Saved); });
        double rest = timeMs([&] { colourAndPaint(editor.textControl()); });
        editorLoad.push_back(load);
        editorTotal.push_back(load + rest);

        Scintilla *sci = editor.textControl();
        sci->setCursorPosition(lines / 2, 0);
        sci->insert(QStringLiteral("x"));
        saves.push_back(timeMs([&] { editor.saveNow(); }));
        sci->setCursorPosition(lines / 2, 0);
        sci->insert(QStringLiteral("\tMo"));
        sci->setCursorPosition(lines / 2, 3);
        // The list opens at the cursor, which must be on the screen.
        sci->ensureCursorVisible();
        QCoreApplication::processEvents();
        completions.push_back(timeMs([&] { sci->autoCompleteFromAll(); }));
        sci->cancelList();

        QsciLexerCPP lexer(nullptr, false); // outlives the control that uses it
        QsciScintilla bare;
        bare.setUtf8(true);
        bare.setLexer(&lexer);
        const QByteArray words = KNHelper::grammar()->keywords.join(' ').toUtf8();
        const QByteArray types = KNHelper::grammar()->typeKeywords.join(' ').toUtf8();
        bare.SendScintilla(QsciScintilla::SCI_SETKEYWORDS, 0UL, words.constData());
        bare.SendScintilla(QsciScintilla::SCI_SETKEYWORDS, 1UL, types.constData());
        bare.resize(780, 560);
        bare.show();
        floorTotal.push_back(timeMs([&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bare.setText(QString::fromUtf8(file.readAll()).replace("\r\n", "\n"));
            colourAndPaint(&bare);
        }));
    }

    const double editor = figures(editorTotal).median;
    const double floor = figures(floorTotal).median;
    std::printf("editor: loadFile %.1f ms, load + colour + paint %.1f ms (median of %d)\n",
                figures(editorLoad).median, editor, runs);
    std::printf("floor (bare QsciScintilla, C++ lexer): %.1f ms\n", floor);
    std::printf("ratio: %.2f\n", editor / floor);
    std::printf("save: %.1f ms\n", figures(saves).median);
    std::printf("completion: %.1f ms\n", figures(completions).median);
    return 0;
}
