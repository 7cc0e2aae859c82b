#pragma once

#include "senk_global.h"

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

namespace senk {

class BModule;

// A window unit: a widget of the host window that modules fill with named items. Each
// unit registers itself with the resource manager as "senk_<key>", which is how the
// instantiated* functions find the host's units; without a host they give null, which
// widgets accept as a parent. The unit's own box layout holds exactly the items added.
class SENK_EXPORT BUnit : public QWidget
{
    Q_OBJECT
public:
    // A unit whose items sit in a box layout of that direction.
    BUnit(const QString &key, QBoxLayout::Direction direction, QWidget *parent);
    // A unit that manages its own layout and holds no named items.
    BUnit(const QString &key, QWidget *parent);
    ~BUnit() override;

    QString key() const { return m_key; }
    static QString resourceName(const QString &key);

    // Inserts widget as item name at index (-1 appends); the unit becomes its parent.
    // False when the name is taken or the widget is null.
    bool insertItem(QObject *owner, const QString &name, QWidget *widget, int index = -1,
                    int stretch = 0);
    // Removes the item that owner added under name; deleteWidget deletes it, otherwise it
    // stays a hidden child of the unit. False when there is no such item of that owner.
    bool removeItem(QObject *owner, const QString &name, bool deleteWidget = true);
    QWidget *item(const QString &name) const;
    QStringList itemNames() const;
    QBoxLayout *itemLayout() const { return m_layout; }

private:
    struct Item {
        QString name;
        QPointer<QObject> owner;
        QPointer<QWidget> widget;
    };
    int indexOf(const QString &name) const;
    void forgetDestroyed();

    QString m_key;
    QBoxLayout *m_layout = nullptr;
    QList<Item> m_items;
};

// The unit registered as "senk_<key>", or null.
SENK_EXPORT BUnit *findUnit(QObject *asker, const QString &key);

// The unit registered as "senk_<key>" when it is a T, else null.
template <typename T>
T *instantiatedUnit(QObject *asker, const QString &key)
{
    return qobject_cast<T *>(findUnit(asker, key));
}

} // namespace senk
