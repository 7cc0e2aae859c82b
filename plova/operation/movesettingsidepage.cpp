/*
 * Builds the side page that edits the jog and hand-guiding nodes of "plova.sidemove". The
 * constructor lays out a grid of buttons and a speed popup holding a slider, and init attaches the
 * nodes to them. Each icon button gets a chooser menu from buildChooser and shows the icon of its
 * node's current value. The drag-enable switch and the speed slider write their nodes directly. A
 * change of drag space also resets the Cartesian drag type. Writes carry this page as sender,
 * which lets the listeners tell the page's own changes from changes that come back from elsewhere.
 */
#include "movesettingsidepage.h"

#include "iconmenu.h"

#include <core/doral.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>
#include <senk/enablebutton.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString IconGroup = QStringLiteral("move");
const QString DragEnablePath = QStringLiteral("plova.sidemove.drag.enable");
const QString DragSpacePath = QStringLiteral("plova.sidemove.drag.space");
const QString DragTypePath = QStringLiteral("plova.sidemove.drag.type");
const QString JogSpacePath = QStringLiteral("plova.sidemove.jog.space");
const QString JogStepPath = QStringLiteral("plova.sidemove.jog.step");
const QString OverridePath = QStringLiteral("plova.sidemove.jog.override");

// Cartesian drag types.
const int DragTranslation = 0;
// These match the entry values {0, 1, 2} of the drag-type chooser built in init, where 1 is
// rotation.
const int DragFree = 2;

QPushButton *iconButton(QWidget *parent, const char *objectName, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    mestra::setThemeIcon(button, IconGroup, QLatin1String(icon));
    return button;
}

QLabel *rowLabel(QWidget *parent, const char *objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Scales the slider value to a percentage of its maximum. With the range 1..100 this is the value
// itself (75 gives 75), and the maximum is never zero.
int percentOf(const QSlider *slider)
{
    return qRound(slider->value() * 100.0 / slider->maximum());
}

} // namespace

// One chooser: the node it writes and its entries, in order.
struct MoveSettingSidePage::Chooser {
    QString path;
    QList<QVariant> values;
    QStringList texts;
    QStringList icons;
};

MoveSettingSidePage::MoveSettingSidePage(QWidget *parentWidget, QObject *parent)
    : BaseSidePage(QStringLiteral("move_setting"), parentWidget, parent)
{
    QWidget *content = contentWgt();
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setColumnStretch(1, 1);
    m_btnDragEnable = new senk::EnableButton(content);
    m_btnDragEnable->setObjectName(QStringLiteral("btnDragEnable"));
    m_btnDragSpace = iconButton(content, "btnDragSpace", "space_joint");
    m_btnDragType = iconButton(content, "btnDragType", "drag_free");
    // This placeholder text stays until the slider's first valueChanged, which rewrites it through
    // followSpeed.
    m_btnSpeed = new QPushButton(QStringLiteral("75%"), content);
    m_btnSpeed->setObjectName(QStringLiteral("btnSpeed"));
    m_btnJogSpace = iconButton(content, "btnJogSpace", "space_joint");
    m_btnContinuous = iconButton(content, "btnContinuous", "step_continuous");
    grid->addWidget(rowLabel(content, "label_4", tr("Drag")), 1, 0);
    grid->addWidget(m_btnDragEnable, 1, 1);
    grid->addWidget(m_btnDragSpace, 1, 3);
    grid->addWidget(m_btnDragType, 1, 4);
    grid->addWidget(rowLabel(content, "label_3", tr("Jog")), 2, 0);
    grid->addWidget(m_btnSpeed, 2, 1);
    grid->addWidget(m_btnJogSpace, 2, 3);
    grid->addWidget(m_btnContinuous, 2, 4);

    // The speed popup: a chooser without entries holding the slider, so that it looks and
    // is placed as the others.
    m_speedMenu = new IconMenu(this, IconGroup, QString(), {}, {}, {}, m_btnSpeed);
    // The row is parented to the popup menu, so the slider lives and is shown inside it.
    auto *row = new QWidget(m_speedMenu);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(9, 0, 0, 0);
    rowLayout->addWidget(new QLabel(tr("Speed"), row));
    m_slider = new QSlider(Qt::Horizontal, row);
    // The minimum of 1 keeps the override from ever being written as 0.
    m_slider->setRange(1, 100);
    m_slider->setPageStep(1);
    rowLayout->addWidget(m_slider);
    m_speedMenu->layout()->addWidget(row);

    setTitle(tr("Global Settings"));
}

void MoveSettingSidePage::buildChooser(const Chooser &chooser, QPushButton *anchor,
                                       bool centred, const std::function<bool()> &mayOpen)
{
    auto *menu = new IconMenu(this, IconGroup, chooser.path, chooser.icons, chooser.texts,
                              chooser.values, anchor);
    // The button shows the entry equal to the node's value (numerically: 1.0 is the step
    // 1), or the first entry for a value no entry has.
    connect(doral::m(chooser.path), &doral::ModuleObject::changed, anchor,
            [anchor, chooser](const QVariant &value) {
                // indexOf gives -1 for a value no entry holds, and qMax turns that into entry 0.
                // For example a jog step of 5 shows the "step_continuous" icon, while 0.1 finds
                // index 3 and shows "step_01".
                const int index = chooser.values.indexOf(value);
                mestra::setThemeIcon(anchor, IconGroup, chooser.icons.at(qMax(index, 0)));
            });
    // The menu is the connection's context, so the handler goes away with the menu. An empty
    // mayOpen opens the menu on every click.
    connect(anchor, &QPushButton::clicked, menu, [menu, anchor, centred, mayOpen] {
        if (!mayOpen || mayOpen())
            menu->showBesideWidget(anchor, centred);
    });
}

void MoveSettingSidePage::init()
{
    autoUpdate(true, true, true, false);

    connect(doral::m(DragEnablePath), &doral::ModuleObject::changed, this,
            [this](const QVariant &value, const QVariant &, QObject *sender) {
                // Changes made by this page itself are skipped, so the switch is not set again by
                // its own write.
                if (sender != this)
                    m_btnDragEnable->setIsEnabled(value.toBool(), false);
            });
    // The switch writes with this page as sender, which the handler above then ignores.
    connect(m_btnDragEnable, &senk::EnableButton::enabled, this,
            [this](bool on) { doral::m(DragEnablePath)->set(this, on); });
    // A refused write: the node's binding reads the parameters back, and the buttons follow
    // the node.

    buildChooser({DragSpacePath, {0, 1}, {tr("Joint Space"), tr("Cartesian Space")},
                  {"space_joint", "space_cartesian"}},
                 m_btnDragSpace, true);
    connect(doral::m(DragSpacePath), &doral::ModuleObject::changed, this,
            [this](const QVariant &value, const QVariant &, QObject *sender) {
                followDragSpace(value, sender);
            });

    // Translation and rotation restrict Cartesian guiding; in joint space there is no choice.
    buildChooser({DragTypePath, {0, 1, 2}, {tr("Translation"), tr("Rotation"), tr("Free")},
                  {"drag_translation", "drag_rotation", "drag_free"}},
                 m_btnDragType, false, [] { return doral::m(DragSpacePath)->getBool(); });

    buildChooser({JogSpacePath, {0, 1, 2, 3, 4, 5},
                  {tr("World Axis"), tr("Flange Axis"), tr("Base Axis"), tr("Tool Axis"),
                   tr("Wobj Axis"), tr("Joint Space")},
                  {"space_world", "space_flange", "space_cartesian", "space_tool", "space_wobj",
                   "space_joint"}},
                 m_btnJogSpace, true);
    // 1000 is the value that stands for continuous jogging; the other values are step sizes, and
    // all five are compared as numbers when the icon is chosen.
    buildChooser({JogStepPath, {1000, 10, 1, 0.1, 0.01},
                  {tr("Continuous"), tr("Step 10"), tr("Step 1"), tr("Step 0.1"),
                   tr("Step 0.01")},
                  {"step_continuous", "step_10", "step_1", "step_01", "step_001"}},
                 m_btnContinuous, false);

    // The filter lets eventFilter catch the mouse release that writes the override.
    m_slider->installEventFilter(this);
    m_slider->setRange(1, 100);
    m_slider->setPageStep(1);
    connect(doral::m(OverridePath), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { m_slider->setValue(qRound(value.toDouble() * 100)); });
    connect(m_slider, &QSlider::valueChanged, this, &MoveSettingSidePage::followSpeed);
    connect(m_btnSpeed, &QPushButton::clicked, this, &MoveSettingSidePage::showSpeed);
}

// The Cartesian drag type follows a chosen space: translation for Cartesian, free for
// joints. The controller's own answer and the cached copy (written by the module) hold a
// type of their own, which stays.
void MoveSettingSidePage::followDragSpace(const QVariant &space, QObject *sender)
{
    if (sender == parent())
        return;
    // Space 1 (Cartesian) sets translation (0), space 0 (joints) sets free (2). The write goes to
    // the drag-type node, not the space node, so it does not call this method again.
    doral::m(DragTypePath)->set(this, space.toInt() != 0 ? DragTranslation : DragFree);
}

void MoveSettingSidePage::followSpeed(int)
{
    // A slider at 40 labels the button "40%".
    m_btnSpeed->setText(tr("%1%").arg(percentOf(m_slider)));
}

void MoveSettingSidePage::showSpeed()
{
    // The width is applied on every opening, so it follows the theme's scale at that moment.
    m_speedMenu->setFixedWidth(mestra::ThemeManager::getSize(200));
    m_speedMenu->showBesideWidget(m_btnSpeed, true);
}

// Only a release on the slider writes: dragging it, or keys, change the shown figure only.
bool MoveSettingSidePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::MouseButtonRelease)
        doral::m(OverridePath)->set(this, percentOf(m_slider) / 100.0);
    return BaseSidePage::eventFilter(watched, event);
}

void MoveSettingSidePage::updateAvailability()
{
    const bool en = isAvailable();
    for (QWidget *w : std::initializer_list<QWidget *>{m_btnDragEnable, m_btnDragSpace,
                                                       m_btnDragType, m_btnJogSpace,
                                                       m_btnContinuous, m_btnSpeed})
        w->setEnabled(en);
    // Hand guiding can always be switched off while the arm is being guided.
    if (doral::m(QStringLiteral("mestra.r.state"))->getString() == QLatin1String("dragging"))
        m_btnDragEnable->setEnabled(true);
}

} // namespace plova
