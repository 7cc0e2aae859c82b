/*
 * Builds the timeline page and fills its time axis for one window from two sources. Station log
 * rows are read at once with SQL, and controller alarms are asked for through the request's queue
 * and added when the answer comes. A query cancels this page's pending request, clears the axis
 * and both cut flags, adds the station entries and then sends the request. The answer adds the
 * alarms, lays out the axis and refreshes the note. The two cut flags are set by the station step
 * and the controller step, and only showCutNote turns them into text.
 */
#include "timelinelogpage.h"

#include "formnames.h"

#include "controllerrequestqueue.h"
#include "log.h"
#include "logstore.h"
#include "robot/settingform.h"
#include "timeaxis.h"
#include "timeaxisview.h"

#include <core/moduleobject.h>

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace plova {

const QString TimelineLogPage::Request = QStringLiteral("system.alarm.statis");

namespace {

// The controller's alarm time format, used both in the request's range and in the answers. It
// differs from TimeAxis::TimeFormat only in having a space instead of a slash.
const char *const AlarmTimeFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace

TimelineLogPage::TimelineLogPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("log_timeline"), tr("Log Timeline"), parentWidget,
                              parent)
    , m_axis(new TimeAxis)
    , m_log(qobject_cast<Log *>(parent))
{
    QWidget *content = contentWgt();
    auto *layout = named(new QVBoxLayout(content), "verticalLayout");
    auto *row = named(new QHBoxLayout, "horizontalLayout");
    row->addWidget(named(new QLabel(tr("Time"), content), "label_2"));
    m_end = named(new QDateTimeEdit(content), "dateTimeEditEnd");
    m_end->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_end->setMinimumDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    row->addWidget(m_end);
    row->addWidget(named(new QLabel(tr("before"), content), "label"));
    m_hours = named(new QDoubleSpinBox(content), "dspnBeforeHour");
    m_hours->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_hours->setDecimals(1);
    m_hours->setRange(0.1, 48);
    m_hours->setSuffix(tr("hour"));
    m_hours->setValue(0.1);
    row->addWidget(m_hours);
    m_query = named(new QPushButton(tr("query"), content), "btnQuery");
    addWhole(row, m_query);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    m_cutNote = named(new QLabel(content), "lblCutNote");
    m_cutNote->setWordWrap(true);
    m_cutNote->hide();
    layout->addWidget(m_cutNote);
    setTitle(label());

    // The view adds the axis to its own scene, which then holds the parentless item created in the
    // initialiser list.
    m_view = named(new TimeAxisView(m_axis, content), "timeAxisView");
    layout->addWidget(m_view, 1);
}

TimelineLogPage::~TimelineLogPage() = default;

void TimelineLogPage::init()
{
    m_end->setDateTime(QDateTime::currentDateTime());
    // Each showing of the page runs a query with the current window, the same as pressing the
    // button.
    connect(this, &mestra::BaseSettingPage::shown, this, &TimelineLogPage::onBtnQueryClicked);
    connect(m_query, &QPushButton::clicked, this, &TimelineLogPage::onBtnQueryClicked);
}

void TimelineLogPage::render()
{
    mestra::BaseSettingPage::render();
}

void TimelineLogPage::onBtnQueryClicked()
{
    ControllerRequestQueue *queue = ControllerRequestQueue::forRequest(Request);
    // The answer to an earlier query would add its alarms to this one's window.
    queue->cancel(this);
    // The flags are reset and the note refreshed before either side is filled, so a note from the
    // previous query does not stay up while the controller's answer is pending.
    m_axis->clearNodes();
    m_stationCut = false;
    m_controllerCut = false;
    showCutNote();

    const QDateTime end = m_end->dateTime();
    // Converts the hours to seconds and truncates; for example, 0.1 h gives 360 s before the end.
    const QDateTime start = end.addSecs(-qint64(m_hours->value() * 3600));
    addStationEntries(start, end);

    const QString format = QLatin1String(AlarmTimeFormat);
    // BETWEEN includes both ends, so an alarm at exactly the start or the end time is in the
    // window.
    const QString range = QStringLiteral("time BETWEEN '%1' AND '%2'")
                              .arg(start.toString(format), end.toString(format));
    queue->send(
        this,
        [this, range](doral::ModuleObject *request) {
            // The request node is cleared first so that fields written for another request do not
            // go along with this one.
            request->clear(this, true, false);
            request->set(this, QStringLiteral("select"), QStringLiteral("*"));
            request->set(this, QStringLiteral("range"), range);
            request->set(this, QStringLiteral("order"), QStringLiteral("time DESC"));
            // At most MaxNodes alarms, newest first; the answer's total_num tells whether more of
            // them matched.
            request->set(this, QStringLiteral("limit"), MaxNodes);
        },
        [this](const QJsonObject &answer) { onResponseLogs(answer); });
}

void TimelineLogPage::addStationEntries(const QDateTime &start, const QDateTime &end)
{
    // Without a Log (the parent was not one) the station side stays empty and its cut flag stays
    // false.
    if (!m_log)
        return;
    const QString format = QLatin1String(TimeAxis::TimeFormat);
    // The newest of the window through the date_time index; one more than shown tells
    // whether the side was cut.
    QSqlQuery rows = m_log->execSql(
        QStringLiteral("SELECT level,title,date_time FROM %1 WHERE date_time >= ? AND "
                       "date_time <= ? ORDER BY date_time DESC LIMIT %2")
            .arg(QLatin1String(LogStore::Table))
            .arg(MaxNodes + 1),
        {start.toString(format), end.toString(format)});
    int added = 0;
    while (rows.next()) {
        // The query asks for MaxNodes + 1 rows. The extra row is never shown and only marks the
        // side as cut: with 501 rows, 500 are added and the 501st sets m_stationCut.
        if (added == MaxNodes) {
            m_stationCut = true;
            break;
        }
        TimeAxisRecord record;
        record.level = rows.value(0).toString();
        record.title = rows.value(1).toString();
        record.time = rows.value(2).toString();
        record.fromStation = true;
        m_axis->addNode(record);
        ++added;
    }
    // The station side's note shows at once; the axis is laid out later, when the answer arrives
    // or when it is first painted.
    showCutNote();
}

void TimelineLogPage::onResponseLogs(const QVariant &var)
{
    const QJsonObject answer = var.toJsonObject();
    // An answer without "logs" changes nothing, and the station entries stay in place without a
    // forced layout.
    if (!answer.contains(QStringLiteral("logs")))
        return;
    const QJsonArray logs = answer.value(QStringLiteral("logs")).toArray();
    // The count is clamped even though the request asked for MaxNodes, so a longer answer cannot
    // overfill the controller side.
    const int shown = qMin(int(logs.size()), int(MaxNodes));
    for (int i = 0; i < shown; ++i) {
        const QJsonObject alarm = logs.at(i).toObject();
        TimeAxisRecord record;
        record.title = alarm.value(QStringLiteral("title")).toString();
        record.level = alarm.value(QStringLiteral("level")).toString();
        const QDateTime time = QDateTime::fromString(
            alarm.value(QStringLiteral("time")).toString(), QLatin1String(AlarmTimeFormat));
        // A time that does not parse leaves record.time empty, and TimeAxis then places that entry
        // below every other entry.
        if (time.isValid())
            record.time = time.toString(QLatin1String(TimeAxis::TimeFormat));
        record.fromStation = false;
        m_axis->addNode(record);
    }
    // The side counts as cut when the answer carried more entries than were shown, or when
    // total_num reports more. For example, 500 shown with total_num 730 is cut. A missing
    // total_num reads as 0.
    m_controllerCut =
        logs.size() > shown || answer.value(QStringLiteral("total_num")).toInt() > shown;
    // The axis is laid out once, after both sides are in, rather than after each node.
    m_axis->layoutNodes();
    showCutNote();
}

void TimelineLogPage::showCutNote()
{
    QStringList notes;
    if (m_stationCut)
        notes << tr("Only the newest %1 station log entries of this time are shown.")
                     .arg(MaxNodes);
    if (m_controllerCut)
        notes << tr("Only the newest %1 controller alarms of this time are shown.")
                     .arg(MaxNodes);
    // Both notes are joined into one label; with neither flag set the label hides.
    m_cutNote->setText(notes.join(QLatin1Char(' ')));
    m_cutNote->setVisible(!notes.isEmpty());
}

} // namespace plova
