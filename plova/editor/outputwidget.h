#pragma once

#include "frame/plovaglobal.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimer;

// What a running robot program writes: its print lines on the "Print" tab and its alarms on
// the "Console" tab, both as plain text. Print lines are gathered and written together 50 ms
// after the first of a burst. The first print line that arrives while the panel is hidden
// opens it as a dialog, once in its life; later ones are dropped while it is hidden. Both
// views keep a bounded number of lines, the oldest go first, and follow the newest line
// unless the reader scrolled away from the end.
class PLOVA_EXPORT OutputWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FlushDelayMs = 50;
    static constexpr int PrintBlocks = 500;
    static constexpr int ConsoleBlocks = 5000;

    explicit OutputWidget(QWidget *parent = nullptr);

    QTextBrowser *printView() const { return m_tbPrint; }
    QTextBrowser *consoleView() const { return m_tbConsole; }

    void setVisible(bool visible) override;

signals:
    // Before the panel shows: its page may owe it its look still (a first print line opens
    // it over another page).
    void aboutToShow();

public slots:
    void appendItem(QString strContext);
    // Writes the program alarms of the notification "project.kn_program.alarm".
    void appendKnAlarm();
    void printCache();
    void on_btnClear_clicked();
    void on_btnClearConsole_clicked();

private:
    static void appendPlain(QTextBrowser *view, const QString &text);

    QTabWidget *m_tabWgt = nullptr;
    QTextBrowser *m_tbPrint = nullptr;
    QPushButton *m_btnClear = nullptr;
    QTextBrowser *m_tbConsole = nullptr;
    QPushButton *m_btnClearConsole = nullptr;
    QStringList m_cache; // print lines waiting for the flush
    QTimer *m_timer = nullptr;
    bool m_floatOnPrint = true;
};
