#include "log.h"

#include "hmilogpage.h"
#include "internallogpage.h"
#include "logwindow.h"
#include "rclogpage.h"
#include "statisticslogpage.h"
#include "timelinelogpage.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/centerwidget.h>

#include <QJsonObject>
#include <QTimer>

namespace plova {

namespace {

template <typename Page>
mestra::BasePage *create(QWidget *parentWidget, QObject *parent)
{
    return new Page(parentWidget, parent);
}

using PageFactory = mestra::BasePage *(*)(QWidget *, QObject *);

// The log pages in the order of the side tree.
const PageFactory Pages[] = {
    &create<HmiLogPage>,        // "hmi_log": the station log
    &create<RCLogPage>,         // "rc_log": the controller's alarm log
    &create<TimelineLogPage>,   // "log_timeline": both logs of a time window on one axis
    &create<StatisticsLogPage>, // "log_statistics": counts of both logs
    &create<InternalLogPage>,   // "internal_log": the station's own log files
};

} // namespace

Log::Log(QObject *parent)
    : mestra::BasePage(QStringLiteral("log"), tr("Diagnosis"), parent)
    , m_commitTimer(new QTimer(this))
{
    doral::resource()->regist(this, name(), true);
    // Opened here, during the setup stage, so that entries made by any module's init are
    // stored; without a store the module and its pages run on and read no rows.
    m_store.open();
    connect(m_commitTimer, &QTimer::timeout, this, &Log::commitLogs);
    m_commitTimer->start(CommitInterval);
}

Log::~Log()
{
    // The pages read the store, also while they go (a page shown in place of a deleted one
    // refills itself): they go first, while the module and its store are whole.
    for (QList<senk::BModule *> pages = submodules(); !pages.isEmpty(); pages = submodules())
        delete pages.first();
    doral::resource()->cancel(this, name());
    delete m_window.data();
    commitLogs();
    m_store.close();
}

LogWindow *Log::logWindow() const
{
    return m_window;
}

void Log::setup()
{
    QWidget *centre = senk::instantiatedCenterWidget(this);
    for (PageFactory factory : Pages)
        addSubmodule(factory(centre, this));
}

void Log::init()
{
    mestra::ManagerHelper::installSideTree(this, QString());

    doral::ResourceManager *resources = doral::resource();
    const QString key = QStringLiteral("cur_hmi_log");
    resources->enableWatcher(this, name(), key, true, true);
    connect(resources->getWatcher(this, name(), key), &doral::ResourceWatcher::valueChanged,
            this, [this](const QJsonValue &value) { showCurLog(value); });

    auto *host = qobject_cast<senk::BModule *>(
        resources->getModulePtr(this, QStringLiteral("doral")));
    m_window = new LogWindow(host ? host->wgt() : nullptr);
    m_window->closeWindow();
    connect(resources->getWatcher(this, QStringLiteral("senk_centerwidget"),
                                  QStringLiteral("size")),
            &doral::ResourceWatcher::valueChanged, m_window.data(),
            [this] { m_window->updatePosition(); });

    mestra::ControllerManager *controller = mestra::ControllerManager::instance();
    connect(controller, &mestra::ControllerManager::rcConnected, this, [this] {
        // The controller's id is written into "mestra.r" right after this signal; the
        // entry waits for it, so that it is stored under the controller it names.
        QTimer::singleShot(0, this, [this] {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                            tr("Connection with RC established"));
        });
    });
    connect(controller, &mestra::ControllerManager::rcDisconnected, this, [this] {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"), tr("Disconnected with RC"));
    });
}

void Log::render()
{
    if (m_window)
        m_window->render();
}

void Log::showCurLog(const QJsonValue &value)
{
    // Stored first, so that the station log page's count already holds the new row.
    insertLog(value);
    doral::resource()->set(this, QStringLiteral("hmi_log"), QStringLiteral("cur_hmi_log"), value,
                           true);
    if (!m_window)
        return;
    m_window->addLog(value.toObject());
    m_window->updatePosition();
    m_window->show();
    m_window->raise();
}

QSqlQuery Log::execSql(const QString &statement, const QVariantList &values) const
{
    return m_store.exec(statement, values);
}

void Log::insertLog(const QJsonValue &value)
{
    if (m_store.insert(value.toObject()))
        commitLogs();
}

void Log::commitLogs()
{
    m_store.commit();
}

} // namespace plova
