/*
 * A side page of three large touch buttons (home, drag, transport). While a button is held, it
 * asks the controller for a quick turn to that posture. The constructor lays the buttons out,
 * init() binds their hold behaviour and icons, and updateAvailability() enables the page only
 * while holding is available.
 */
#include "adjustmentsidepage.h"

#include "frame/touchbutton.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>

#include <QHBoxLayout>

namespace plova {

namespace {

// One key names both the motion object that gets the posture and the request that runs it.
const QString QuickTurn = QStringLiteral("motion.move.quick_turn");

TouchButton *postureButton(QWidget *parent, const char *objectName)
{
    auto *button = new TouchButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setProperty("feature", QStringLiteral("big"));
    return button;
}

} // namespace

AdjustmentSidePage::AdjustmentSidePage(QWidget *parentWidget, QObject *parent)
    : BaseSidePage(QStringLiteral("adjustment"), parentWidget, parent)
{
    QWidget *content = contentWgt();
    auto *layout = new QHBoxLayout(content);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_tchBtnHome = postureButton(content, "tchBtnHome");
    m_tchBtnDrag = postureButton(content, "tchBtnDrag");
    m_tchBtnPosture = postureButton(content, "tchBtnPosture");
    // Spacers go before, between and after the buttons (spacer, button, spacer, button, spacer,
    // button, spacer), so the three are spread evenly across the page.
    const auto spacer = [layout] {
        layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    };
    spacer();
    for (TouchButton *button : {m_tchBtnHome, m_tchBtnDrag, m_tchBtnPosture}) {
        layout->addWidget(button);
        spacer();
    }
    setTitle(tr("Quick Adjustment"));
}

void AdjustmentSidePage::init()
{
    autoUpdate(true, true, true, false);
    const struct {
        TouchButton *button;
        const char *posture;
        const char *icon;
    } postures[] = {
        {m_tchBtnHome, "home", "posture_home"},
        {m_tchBtnDrag, "drag", "posture_drag"},
        {m_tchBtnPosture, "transport", "posture_transport"},
    };
    for (const auto &p : postures) {
        const QString posture = QLatin1String(p.posture);
        const QString icon = QLatin1String(p.icon);
        bindHold(p.button, icon, icon + QStringLiteral("_pressed"), [this, posture] {
            auto *controller = mestra::ControllerManager::instance();
            // The posture name is set on the motion object before the request is sent, so the
            // request carries the posture of the button being held.
            controller->requestMobj(QuickTurn)->set(this, QStringLiteral("name"), posture);
            controller->request(QuickTurn);
        });
    }
}

void AdjustmentSidePage::updateAvailability()
{
    // The page may have no form widget yet, hence the null test.
    if (QWidget *form = wgt())
        form->setEnabled(holdAvailable());
}

} // namespace plova
