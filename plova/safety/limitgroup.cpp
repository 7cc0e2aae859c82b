/*
 * Builds the group box for one monitored limit and moves its threshold and switch between those
 * widgets and a node. The box holds a translated title, an optional italic note, a switch row and
 * a frame of number fields. The constructor lays out the box, then buildFields fills the frame.
 * load and save use the same two keys, both made from the definition's key under a prefix the
 * caller gives. With a count of 1 the threshold is a single double; otherwise it is a list with
 * one entry per field, handled by SafetyRobotPage's joint helpers.
 */
#include "limitgroup.h"

#include "safetyrobotpage.h"

#include <core/doral.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

LimitGroup::LimitGroup(const Definition &def, const char *context, const QString &open,
                       const QString &params, QWidget *parent)
    : m_def(def)
{
    // Every object name below ends in this suffix, so the groups on one form get distinct names:
    // suffix "Jms" gives "grbJms", "btnEnableJms" and "frameJms".
    const QString suffix = QLatin1String(def.suffix);
    m_box = new QGroupBox(QCoreApplication::translate(context, def.title), parent);
    m_box->setObjectName(QStringLiteral("grb") + suffix);
    auto *column = new QVBoxLayout(m_box);
    if (def.note) {
        // The translation is escaped, so markup characters in it show as text inside the italic
        // tags.
        auto *note =
            new QLabel(QStringLiteral("<i>%1</i>")
                           .arg(QCoreApplication::translate(context, def.note).toHtmlEscaped()),
                       m_box);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    auto *row = new QHBoxLayout;
    m_button = new senk::EnableButton(m_box);
    m_button->setObjectName(QStringLiteral("btnEnable") + suffix);
    row->addWidget(m_button);
    row->addWidget(new QLabel(open, m_box));
    row->addStretch(1);
    column->addLayout(row);
    // The frame holds only the fields. Disabling the frame locks the threshold while the switch
    // above it stays usable.
    m_frame = new QFrame(m_box);
    m_frame->setObjectName(QStringLiteral("frame") + suffix);
    m_frame->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_frame);
    // Runs last because the grid is built inside m_frame, which must exist by now.
    buildFields(params);
}

void LimitGroup::buildFields(const QString &params)
{
    const QString suffix = QLatin1String(m_def.suffix);
    auto *grid = new QGridLayout(m_frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(params, m_frame), 0, 0);
    // maxima must hold count entries; each field ranges from 0 to its own maximum.
    for (int i = 0; i < m_def.count; ++i) {
        // The name carries the joint number and the suffix: i = 2 with suffix "Jmt" gives
        // "dspnJ3Jmt".
        auto *field = SafetyRobotPage::numberField(
            QStringLiteral("dspnJ%1%2").arg(i + 1).arg(suffix), 0, m_def.maxima[i], m_frame);
        field->setSingleStep(1);
        m_fields << field;
        // A single field takes column 1 with no joint label, and the break ends the loop after it.
        if (m_def.count == 1) {
            grid->addWidget(field, 0, 1);
            // The field as wide as one of a joint row's, spacers after it.
            grid->setColumnStretch(1, 1);
            grid->setColumnStretch(2, 3);
            break;
        }
        // Four joints on the first row, three on the second: "J1" field ", J2" field …
        const int gridRow = i < 4 ? 0 : 1;
        // Traced: i = 0 puts "J1" at row 0, column 1 and its field at column 2. i = 5 puts ", J6"
        // at row 1, column 3 and its field at column 4.
        const int gridColumn = 1 + 2 * (i < 4 ? i : i - 4);
        const QString name = QStringLiteral("J%1").arg(i + 1);
        const bool first = i == 0 || i == 4;
        grid->addWidget(new QLabel(first ? name : QStringLiteral(", ") + name, m_frame), gridRow,
                        gridColumn);
        grid->addWidget(field, gridRow, gridColumn + 1);
        grid->setColumnStretch(gridColumn + 1, 1);
    }
}

QString LimitGroup::switchKey(const QString &prefix) const
{
    // With an empty prefix and key "jnt_max_speed", this gives "enable_jnt_max_speed".
    return prefix + QStringLiteral("enable_") + QLatin1String(m_def.key);
}

QString LimitGroup::valueKey(const QString &prefix) const
{
    return prefix + QLatin1String(m_def.key);
}

void LimitGroup::load(const doral::ModuleObject *node, const QString &prefix) const
{
    // The second argument false matches SafetyRobotPage::showSwitch: the switch shows the stored
    // state without signalling an edit.
    m_button->setIsEnabled(node->rmobj(switchKey(prefix))->getBool(), false);
    const doral::ModuleObject *value = node->rmobj(valueKey(prefix));
    // A single field reads one double. A joint group reads a list, and fields past its end show 0.
    if (m_def.count == 1)
        m_fields.first()->setValue(value->getDouble());
    else
        SafetyRobotPage::showJoints(value->get(), m_fields);
}

void LimitGroup::save(doral::ModuleObject *node, const QString &prefix, QObject *changer) const
{
    const QString enable = switchKey(prefix);
    const QString value = valueKey(prefix);
    if (m_def.locked) {
        // What the page cannot edit goes back as it came, not as the fields clamp it.
        for (const QString &key : {enable, value}) {
            const doral::ModuleObject *stored = node->rmobj(key);
            // Only keys the node already holds are written back; a missing key stays missing.
            if (doral::exists(stored))
                node->set(changer, key, stored->get());
        }
        return;
    }
    // Editable groups write the switch and then the threshold, in the same shape load reads.
    node->set(changer, enable, m_button->getIsEnabled());
    if (m_def.count == 1)
        node->set(changer, value, m_fields.first()->value());
    else
        node->set(changer, value, SafetyRobotPage::jointValues(m_fields));
}

} // namespace plova
