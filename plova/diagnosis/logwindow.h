#pragma once

#include "frame/plovaglobal.h"

#include <QJsonObject>
#include <QWidget>

class QListWidget;
class QPushButton;
class QTimer;

// The log pop-up: the newest station log entries at the bottom right of the main window,
// just above the status bar. It is a child widget drawn over the window's content; it
// closes by itself a while after the last entry (longer once an error was among the
// entries shown) or by its close button, and closing empties it.
class PLOVA_EXPORT LogWindow : public QWidget
{
    Q_OBJECT
public:
    // The list holds at most this many entries: the oldest goes before one more is added.
    static const int MaxEntries = 11;
    // Longer titles are cut to this many characters and "...".
    static const int TitleLength = 100;
    static const int CloseMs = 3000;
    static const int ErrorCloseMs = 30000;

    explicit LogWindow(QWidget *parent = nullptr);
    ~LogWindow() override;

    // Shows one station log record {"level", "title", ...} as the last entry and restarts
    // the close timer.
    void addLog(const QJsonObject &entry);
    // As high as its entries need (within the style's bounds), at the bottom right of the
    // host window, two units from its right edge and above its status bar, when no control
    // of the window lies there; else the first place up the right, then the left edge of
    // the page area where it covers none (or the fewest). While shown, it places itself
    // again whenever something is shown in the window (another page, a step).
    void updatePosition();
    // Icons, style and placement for the current theme.
    void render();

    QListWidget *list() const { return m_list; }
    QPushButton *closeButton() const { return m_close; }
    // The interval the close timer runs with now; 0 while it is stopped.
    int closeInterval() const;
    bool isErrorShown() const { return m_errorShown; }
    // Tests shorten the waits; both are restored by passing the constants above.
    void setCloseIntervals(int normalMs, int errorMs);

public slots:
    void closeWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitEntries();

    QListWidget *m_list;
    QPushButton *m_close;
    QTimer *m_closeTimer;
    bool m_errorShown = false;
    bool m_placePending = false;
    int m_normalMs = CloseMs;
    int m_errorMs = ErrorCloseMs;
};
