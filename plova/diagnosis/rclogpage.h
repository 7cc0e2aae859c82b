#pragma once

#include "frame/plovaglobal.h"
#include "loglistpage.h"

#include <QVariant>

namespace plova {

// The controller log page: the controller's own alarm log, asked for twenty entries at a
// time with "system.alarm.query", filtered by level and one search text (sent as title,
// content and time filter), each entry's content, reason and repair advice behind a click.
// The page keeps nothing between requests: the table shows the latest answer.
class PLOVA_EXPORT RCLogPage : public LogListPage
{
    Q_OBJECT
public:
    static const QString Request;

    RCLogPage(QWidget *parentWidget, QObject *parent);
    ~RCLogPage() override;

    // Fills the request's filter, limit and offset and sends it; its answer (only that of
    // the latest request of this page) comes to onResponseLogs.
    void queryLogs(int offset, int limit);

public slots:
    void showDetails();
    void onSearchLog();
    // var: the fields the answer carried, as a JSON object.
    void onResponseLogs(const QVariant &var, const QVariant &oldVar, QObject *changer);
    void onLevelChanged(int state);

protected:
    void init() override;
    void render() override;
    void queryPage(int first) override;
};

} // namespace plova
