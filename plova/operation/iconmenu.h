#pragma once

#include "frame/plovaglobal.h"

#include <QList>
#include <QMenu>
#include <QStringList>
#include <QVariant>

// A small popup of icon buttons: a click on button i writes values[i] into the node at
// mobjPath, with owner as the changer, and closes the menu. Whoever watches the node reacts;
// the menu itself sends nothing anywhere. values holds an entry for every icon.
class PLOVA_EXPORT IconMenu : public QMenu
{
    Q_OBJECT
public:
    IconMenu(QObject *owner, const QString &iconGroup, const QString &mobjPath,
             const QStringList &icons, const QStringList &texts, const QList<QVariant> &values,
             QWidget *parent = nullptr);
    ~IconMenu() override;

    // Shows and raises the menu one theme unit below the anchor, centred on it or with the
    // right edges aligned. A null anchor leaves the menu as it is.
    void showBesideWidget(QWidget *anchor, bool centred);

protected:
    void showEvent(QShowEvent *event) override;
};
