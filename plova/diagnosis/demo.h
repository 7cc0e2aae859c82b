#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QHash>

namespace plova {

// The demonstration module: runs the controller's built-in demonstrations and keeps its
// choice and run state in "plova.demo".
class PLOVA_EXPORT Demo : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Demo(QObject *parent = nullptr);

    // The translated name of a demonstration of the list; the entry itself when there is
    // none.
    QString displayName(const QString &demo) const;

private:
    QHash<QString, QString> m_displayNames;
};

} // namespace plova
