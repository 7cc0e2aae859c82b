#pragma once

// How long the GUI thread went at most without turning its event loop while watched: a zero
// timer ticks on every turn, and the longest gap between two ticks is the longest hold. Tests
// print it as evidence; they never assert on it (the machine's load decides it too).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class GuiHold : public QObject
{
public:
    GuiHold()
    {
        m_clock.start();
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longestMs = std::max(m_longestMs, now - m_lastMs);
            m_lastMs = now;
            ++m_turns;
        });
        m_ticker.start(0);
    }

    int turns() const { return m_turns; }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    qint64 m_longestMs = 0;
    int m_turns = 0;
};
