/*
 * Implements window units. Each unit registers itself in the resource manager under senk_<key>
 * when built and cancels that when destroyed; findUnit looks units up under the same name. Items
 * are kept in m_items at the same indexes as in the box layout, each with its name, owner and
 * widget as guarded pointers. Lookups skip entries whose widget was deleted, and insertItem and
 * removeItem first purge such entries so the indexes stay in step with the layout.
 */
#include "bunit.h"

#include <core/resourcemanager.h>

namespace senk {

BUnit::BUnit(const QString &key, QBoxLayout::Direction direction, QWidget *parent)
    : BUnit(key, parent)
{
    // Only this constructor makes a layout. Units built with the other one keep m_layout null, and
    // their insertItem always returns false.
    m_layout = new QBoxLayout(direction, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

BUnit::BUnit(const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
{
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    // A failed registration is only logged; the unit is built anyway.
    if (!doral::resource()->regist(this, resourceName(key), true))
        qWarning("senk: a second unit %s was not registered", qPrintable(key));
}

BUnit::~BUnit()
{
    doral::resource()->cancel(this, resourceName(m_key));
}

QString BUnit::resourceName(const QString &key)
{
    return QStringLiteral("senk_") + key;
}

bool BUnit::insertItem(QObject *owner, const QString &name, QWidget *widget, int index,
                       int stretch)
{
    forgetDestroyed();
    if (!m_layout || !widget || indexOf(name) >= 0)
        return false;
    // An out-of-range index appends: with 3 items, both index 7 and index -1 become 3.
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    widget->setParent(this);
    m_layout->insertWidget(index, widget, stretch);
    m_items.insert(index, Item{name, owner, widget});
    widget->show();
    return true;
}

bool BUnit::removeItem(QObject *owner, const QString &name, bool deleteWidget)
{
    forgetDestroyed();
    const int i = indexOf(name);
    // The owner must match. If the owner has been destroyed, its guarded pointer is null, and only
    // removeItem(nullptr, ...) can remove that item.
    if (i < 0 || m_items.at(i).owner != owner)
        return false;
    QWidget *widget = m_items.takeAt(i).widget;
    if (m_layout)
        m_layout->removeWidget(widget);
    if (deleteWidget)
        delete widget;
    else
        widget->hide();
    return true;
}

QWidget *BUnit::item(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_items.at(i).widget.data();
}

QStringList BUnit::itemNames() const
{
    QStringList names;
    for (const Item &item : m_items) {
        if (item.widget)
            names.append(item.name);
    }
    return names;
}

int BUnit::indexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).name == name && m_items.at(i).widget)
            return i;
    }
    return -1;
}

void BUnit::forgetDestroyed()
{
    for (int i = m_items.size() - 1; i >= 0; --i) {
        if (!m_items.at(i).widget)
            m_items.removeAt(i);
    }
}

BUnit *findUnit(QObject *asker, const QString &key)
{
    return qobject_cast<BUnit *>(
        doral::resource()->getModulePtr(asker, BUnit::resourceName(key)));
}

} // namespace senk
