#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QVariant>

class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace plova {

class Log;
class TimeAxis;
class TimeAxisView;

// The station log and the controller's alarms of one time window side by side on a vertical
// time axis, newest at the top: station entries left, controller alarms right. The window
// ends at a chosen time and reaches back 0.1 to 48 hours.
//
// Each side holds at most MaxNodes entries, the newest of the window; a note above the axis
// says when a side was cut. A new query supersedes the one before: a late answer to an older
// query is dropped.
class PLOVA_EXPORT TimelineLogPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static const QString Request;
    static const int MaxNodes = 500;

    TimelineLogPage(QWidget *parentWidget, QObject *parent);
    ~TimelineLogPage() override;

    TimeAxis *axis() const { return m_axis; }
    TimeAxisView *view() const { return m_view; }

public slots:
    // var: the fields the answer to this page's latest request carried, as a JSON object.
    void onResponseLogs(const QVariant &var);
    void onBtnQueryClicked();

protected:
    void init() override;
    void render() override;

private:
    void addStationEntries(const QDateTime &start, const QDateTime &end);
    void showCutNote();

    QDateTimeEdit *m_end = nullptr;
    QDoubleSpinBox *m_hours = nullptr;
    QPushButton *m_query = nullptr;
    QLabel *m_cutNote = nullptr;
    TimeAxis *m_axis;
    TimeAxisView *m_view = nullptr;
    Log *m_log = nullptr;
    bool m_stationCut = false;
    bool m_controllerCut = false;
};

} // namespace plova
