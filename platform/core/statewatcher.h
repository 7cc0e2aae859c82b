#ifndef DORAL_CORE_STATEWATCHER_H
#define DORAL_CORE_STATEWATCHER_H

#include <core/coreglobal.h>

#include <QObject>

namespace doral {

class StateObject;

// Announces every state change of one owner.
class DORAL_CORE_EXPORT StateWatcher : public QObject
{
    Q_OBJECT
public:
    explicit StateWatcher(QObject *parent = nullptr) : QObject(parent) {}

signals:
    // left is the empty state on the first change of an owner without a current state.
    void changed(doral::StateObject *left, doral::StateObject *entered);
};

} // namespace doral

#endif
