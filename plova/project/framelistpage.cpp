/*
 * Extends the record list page with a pane under the table that shows the current frame's
 * calibration result, and with one state per step in the frame spec, each of which shows a
 * calibration, manual input or load step when it is entered. The pane follows the table's current
 * row and is refreshed again when the list node is activated. doFinish renames the body node's
 * reference along with the record before the base commits.
 */
#include "framelistpage.h"

#include "wizards/calibratemanualinputwizard.h"
#include "wizards/calibratewizard.h"
#include "wizards/loadwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>

namespace plova {

namespace {

QString fixed(const doral::ModuleObject *record, const char *path)
{
    return QString::number(record->rmobj(QLatin1String(path))->getDouble(0.0), 'f', 2);
}

} // namespace

FrameListPage::FrameListPage(const RecordListSpec &listDef, const FrameListSpec &frameDef,
                             const QString &label, QWidget *parentWidget, QObject *parent)
    : RecordListPage(listDef, label, parentWidget, parent)
    , m_frameDef(frameDef)
{
    auto *pane = new QHBoxLayout;
    keepOffTheSides(pane);
    auto *title = new QLabel(QStringLiteral("<h3>%1</h3>").arg(tr("Calibration Result")),
                             listArea());
    title->setObjectName(QStringLiteral("label"));
    m_lblResult = new QLabel(tr("No result"), listArea());
    m_lblResult->setObjectName(QStringLiteral("lblResult"));
    m_lblResult->setWordWrap(true);
    m_lblResult->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pane->addWidget(title);
    pane->addWidget(m_lblResult, 1);
    // The list area's layout must be a box layout for this cast; the pane goes under whatever the
    // base placed there.
    static_cast<QBoxLayout *>(listArea()->layout())->addLayout(pane);
    connect(table(), &QTableWidget::currentItemChanged, m_lblResult, [this] { refreshResult(); });
}

QString FrameListPage::resultText(const doral::ModuleObject *record)
{
    if (!record->cmobj(QStringLiteral("calibrated"))->getBool())
        return tr("No result");
    // The first arg call has nine values and so fills %1 to %9 (position, quaternion, then Euler a
    // and b); the second fills %10 with Euler c and %11 with the degree sign.
    return tr("Position: (x: %1, y: %2, z: %3)mm\tEuler: (a: %8, b: %9, c: %10)%11\t"
              "Quaternion: (%4, %5, %6, %7)")
        .arg(fixed(record, "frame.pos.x"), fixed(record, "frame.pos.y"),
             fixed(record, "frame.pos.z"), fixed(record, "frame.ori.quaternion.q1"),
             fixed(record, "frame.ori.quaternion.q2"), fixed(record, "frame.ori.quaternion.q3"),
             fixed(record, "frame.ori.quaternion.q4"), fixed(record, "frame.ori.euler.a"),
             fixed(record, "frame.ori.euler.b"))
        .arg(fixed(record, "frame.ori.euler.c"), QString(QChar(0x00B0)));
}

void FrameListPage::init()
{
    RecordListPage::init();
    doral::StateManager *states = doral::StateManager::instance();
    // Each step in the spec becomes a page state, and entering it shows that step with its title.
    for (const FrameListSpec::Step &step : qAsConst(m_frameDef.steps)) {
        doral::StateObject *state = states->regist(this, QLatin1String(step.state));
        connect(state, &doral::StateObject::rein, table(),
                [this, step] { showStep(step.state, step.title); });
    }
    // A row refilled in place may be the one the pane shows.
    connect(listNode(), &doral::ModuleObject::activated, m_lblResult, [this] { refreshResult(); });
}

void FrameListPage::showStep(const char *state, const char *title)
{
    doral::ModuleObject *edit = editNode();
    // The title is formatted with the edited record's name.
    setTitle(text(title).arg(edit->cmobj(QStringLiteral("name"))->getString()));
    const QLatin1String name(state);
    BaseWizard *wizard = nullptr;
    // Any state that is neither calibrate nor input_calibration gets a load step.
    if (name == QLatin1String("calibrate"))
        wizard = new CalibrateWizard(edit, this, stepArea());
    else if (name == QLatin1String("input_calibration"))
        wizard = new CalibrateManualInputWizard(edit, this, stepArea());
    else
        wizard = new LoadWizard(this, stepArea());
    showWizard(wizard);
}

void FrameListPage::refreshResult()
{
    // currentRow is -1 when no row is selected, which is tested together with the record's
    // existence below.
    const int row = table()->currentRow();
    const doral::ModuleObject *record = listNode()->cmobj(doral::mIndex(row));
    m_lblResult->setText(row < 0 || !doral::exists(record) ? tr("No result")
                                                           : resultText(record));
}

bool FrameListPage::doFinish()
{
    // The body names the current record: a new name reaches it before the build, which
    // would otherwise find no record of the old name and fall back to the predefined one.
    if (m_frameDef.bodyNode) {
        doral::ModuleObject *edit = editNode();
        const int id = edit->cmobj(QStringLiteral("id"))->getInt(-1);
        const doral::ModuleObject *old = listNode()->cmobj(doral::mIndex(id));
        const QString oldName = old->cmobj(QStringLiteral("name"))->getString();
        const QString newName = edit->cmobj(QStringLiteral("name"))->getString();
        doral::ModuleObject *body = doral::m(QLatin1String(m_frameDef.bodyNode));
        // Example: a record renamed from "tool1" to "gripA" whose body held "tool1" now points at
        // "gripA"; a body holding another name, a new record (id -1) or an unchanged name leaves
        // the body as it is.
        if (id >= 0 && doral::exists(old) && oldName != newName
            && body->getString() == oldName) {
            body->set(this, newName);
        }
    }
    // The base commit runs in every case, after the body has been updated.
    return RecordListPage::doFinish();
}

} // namespace plova
