/*
 * Builds a menu of theme icon buttons stacked vertically, one per icon. Each click optionally
 * writes a value to a doral node and closes the menu. The menu can be placed under an anchor
 * widget, and its style sheet is regenerated on every show.
 */
#include "iconmenu.h"

#include <core/doral.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

IconMenu::IconMenu(QObject *owner, const QString &iconGroup, const QString &mobjPath,
                   const QStringList &icons, const QStringList &texts,
                   const QList<QVariant> &values, QWidget *parent)
    : QMenu(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("IconMenu"));
    resize(146, 32);
    setWindowOpacity(0.95);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A changer deleted before the click makes data() yield null rather than a dangling pointer.
    const QPointer<QObject> changer(owner);
    for (int i = 0; i < icons.size(); ++i) {
        auto *button = new QPushButton(mestra::ThemeManager::getIcon(iconGroup, icons.at(i)),
                                       texts.value(i), this);
        layout->addWidget(button);
        // A button without a value (a caller's slip) only closes the menu: writing a null
        // would reset the node.
        const bool hasValue = i < values.size();
        const QVariant value = values.value(i);
        connect(button, &QPushButton::clicked, this, [this, changer, mobjPath, hasValue, value] {
            if (hasValue)
                doral::m(mobjPath)->set(changer.data(), value);
            close();
        });
    }
}

IconMenu::~IconMenu() = default;

void IconMenu::showBesideWidget(QWidget *anchor, bool centred)
{
    if (!anchor)
        return;
    show();
    raise();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    // Example: an anchor 100 wide and a menu 146 wide give dx = 50 - 73 = -23 when centred, and
    // 100 - 146 = -46 otherwise, which lines up the right edges.
    const int dx = centred ? anchor->width() / 2 - width() / 2 : anchor->width() - width();
    move(topLeft.x() + dx, topLeft.y() + anchor->height() + mestra::ThemeManager::getSize(1));
}

void IconMenu::showEvent(QShowEvent *event)
{
    // Regenerated on each show so a theme change since the last show takes effect.
    setStyleSheet(mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("move"), QStringLiteral("icon_menu"))));
    QMenu::showEvent(event);
}
