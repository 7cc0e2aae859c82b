#pragma once

#include "basemonitorpage.h"

#include <QHash>
#include <QJsonValue>

class QTableWidget;
class QTimer;

namespace senk {
class EnableButton;
}

namespace plova {

// The "IO Signal" tab of the monitor window: every IO signal of the controller with its
// value, polled every 300 ms while the tab is visible (paused until 300 ms after the last
// resize), and a control per signal: switches for digital signals, number fields for group
// and other numeric signals. Outputs are written directly, inputs only in the controller's
// IO simulation mode, which the page switches; signals assigned to system functions are
// never written. Simulation needs level 2 in manual mode (or no login at all): losing that
// switches simulation off on the controller and locks the switches.
//
// Rows are found through a name index kept in step with the table; a value refresh redraws
// only the rows whose value changed and a control is rebuilt only when its signal's type
// changes. Numbers go out once, when the user is done with the field (Enter or focus out).
class PLOVA_EXPORT IoMonitor : public BaseMonitorPage
{
    Q_OBJECT
public:
    static constexpr int PollMs = 300;
    static constexpr int ResizePauseMs = 300;

    IoMonitor(QWidget *parentWidget, QObject *parent);
    ~IoMonitor() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The row of a signal, -1 when it has none.
    int findRow(const QString &name) const;
    QTableWidget *table() const { return m_table; }
    bool isPolling() const;
    // Rows added, removed and value cells redrawn since construction (for measurements).
    struct Counters {
        int added = 0;
        int removed = 0;
        int redrawn = 0;
        int rebuilt = 0;
        int refreshes = 0;
    };
    Counters counters() const { return m_counters; }

public slots:
    void init() override;
    void idle() override;
    void updateAvailability() override;

protected:
    void render() override;

private:
    void buildForm();
    void addRow(const QString &name);
    void removeRow(const QString &name);
    void buildControls();
    QWidget *makeControl(const QString &name, int type);
    void refreshValues();
    void setSwitchesEnabled(bool enabled);
    void showSwitchesOff();
    void poll();
    void requestDetails();
    void onSimulationSwitched(bool on);
    void onSimulationMode(const QVariant &value, QObject *sender);
    void writeSwitch(senk::EnableButton *button, const QString &name, bool input, bool on);
    void writeNumber(const QString &name, bool input, int value);
    void send(const QString &name, const QJsonValue &value);
    bool isSystemIo(const QString &name) const;
    bool simulating() const;

    QTableWidget *m_table = nullptr;
    senk::EnableButton *m_btnSimulationMode = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_resizeTimer = nullptr;
    bool m_allowed = false;
    bool m_detailsQueued = false;
    QHash<QString, int> m_builtTypes;
    QHash<QString, int> m_rows;
    Counters m_counters;
};

} // namespace plova
