#ifndef DORAL_CORE_RESOURCEWATCHER_H
#define DORAL_CORE_RESOURCEWATCHER_H

#include <core/coreglobal.h>

#include <QJsonValue>
#include <QObject>

namespace doral {

// Announces each value set on one key of one resource name (see ResourceManager).
class DORAL_CORE_EXPORT ResourceWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ResourceWatcher(QObject *parent = nullptr) : QObject(parent) {}

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

signals:
    // Also for a value equal to the previous one.
    void valueChanged(const QJsonValue &value, const QString &key, QObject *sender);

private:
    bool m_enabled = true;
};

} // namespace doral

#endif
