/*
 * A popup menu with one row of tool buttons, one for each HomeButtons entry, each showing its
 * theme icon with the text under it. setupUi builds the buttons in table order, and retranslateUi
 * names them. The constructor then connects each click so that it navigates to that entry's root
 * and closes the menu. The Move entry is built but hidden.
 */
#include "homemenu.h"

#include "navigation.h"

#include <mestra/widgethelpers.h>

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct HomeButton {
    const char *objectName;
    const char *icon; // group "body"
    const char *text;
    const char *root;
};

// In layout order.
const HomeButton HomeButtons[] = {
    {"tbtnMove", "menu_move", QT_TRANSLATE_NOOP("HomeMenu", "Move"), "move"},
    {"tbtnProject", "menu_project", QT_TRANSLATE_NOOP("HomeMenu", "Project"), "project"},
    {"tbtnRobot", "menu_robot", QT_TRANSLATE_NOOP("HomeMenu", "Robot"), "robot"},
    {"tbtnLog", "menu_log", QT_TRANSLATE_NOOP("HomeMenu", "Diagnosis"), "log"},
    {"tbtnDemo", "menu_guide", QT_TRANSLATE_NOOP("HomeMenu", "Demo"), "demo"},
    {"tbtnOption", "menu_option", QT_TRANSLATE_NOOP("HomeMenu", "Option"), "option"},
    {"tbtnHelp", "menu_help", QT_TRANSLATE_NOOP("HomeMenu", "Help"), "help"},
};

} // namespace

HomeMenu::HomeMenu(QWidget *parent)
    : QMenu(parent)
{
    setupUi();
    // Index i matches HomeButtons[i] because setupUi appends exactly one button per table entry,
    // in order.
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QString root = QLatin1String(HomeButtons[i].root);
        connect(m_buttons.at(i), &QToolButton::clicked, this,
                [this, root] { onButtonClicked(root); });
    }
    // Moving has its own side bar; the entry stays for a layout that wants it back.
    m_buttons.first()->hide();
}

HomeMenu::~HomeMenu() = default;

void HomeMenu::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HomeMenu"));
    // Only a starting size: the body's render later fixes the menu's size from the theme.
    resize(360, 56);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    for (const HomeButton &entry : HomeButtons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(entry.objectName));
        mestra::setThemeIcon(button, QStringLiteral("body"), QLatin1String(entry.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        layout->addWidget(button);
        m_buttons.append(button);
    }
    retranslateUi();
}

void HomeMenu::retranslateUi()
{
    // The texts were marked with the context "HomeMenu", so tr finds their translations here.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setText(tr(HomeButtons[i].text));
}

void HomeMenu::onButtonClicked(const QString &root)
{
    plova::navigateTo(this, root);
    close();
}
