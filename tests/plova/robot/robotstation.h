#pragma once

// The robot settings module in a window with the side bar and the centre unit, brought to
// the idle stage as the station brings it, for the robot page tests. The module's node is
// removed when the station goes, so each test starts from the template.

#include "robot/robot.h"

#include <core/doral.h>
#include <mestra/basesettingpage.h>
#include <senk/centerwidget.h>
#include <senk/enablebutton.h>
#include <senk/sidebar.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>

#include <memory>

class RobotStation
{
public:
    RobotStation()
    {
        auto *layout = new QHBoxLayout(&m_window);
        m_left = new senk::SideBar(true, &m_window);
        m_centre = new senk::CenterWidget(&m_window);
        layout->addWidget(m_left);
        layout->addWidget(m_centre, 1);
        m_window.resize(1024, 640);
        m_robot.reset(new plova::Robot);
        m_robot->runToState(senk::BModule::Idle);
        m_window.show();
    }
    ~RobotStation()
    {
        m_robot->runToState(senk::BModule::Detached);
        m_robot.reset();
        doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("plova.robot"));
    }

    plova::Robot *robot() const { return m_robot.get(); }
    QWidget *window() { return &m_window; }
    senk::CenterWidget *centre() const { return m_centre; }

    // Every setting page of the module, in side-tree order.
    QList<mestra::BaseSettingPage *> pages() const
    {
        QList<mestra::BaseSettingPage *> pages;
        for (senk::BModule *group : m_robot->submodules()) {
            for (senk::BModule *module : group->submodules()) {
                if (auto *page = qobject_cast<mestra::BaseSettingPage *>(module))
                    pages << page;
            }
        }
        return pages;
    }

    template <typename Page>
    Page *page() const
    {
        for (mestra::BaseSettingPage *page : pages()) {
            if (auto *wanted = qobject_cast<Page *>(page))
                return wanted;
        }
        return nullptr;
    }

    // Shows a page in the centre unit, as a click in the side tree does.
    void show(mestra::BaseSettingPage *page) { m_centre->showPage(page->wgt()); }

private:
    QWidget m_window;
    senk::SideBar *m_left = nullptr;
    senk::CenterWidget *m_centre = nullptr;
    std::unique_ptr<plova::Robot> m_robot;
};

// What a field of a page shows: a switch's state, a number, a chosen entry's index, a slider's
// position or a text; invalid for anything else.
inline QVariant shownValue(const QWidget *field)
{
    if (auto *button = qobject_cast<const senk::EnableButton *>(field))
        return button->getIsEnabled();
    if (auto *spin = qobject_cast<const QSpinBox *>(field))
        return spin->value();
    if (auto *spin = qobject_cast<const QDoubleSpinBox *>(field))
        return spin->value();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentIndex();
    if (auto *slider = qobject_cast<const QSlider *>(field))
        return slider->value();
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    return {};
}
