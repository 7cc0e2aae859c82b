/*
 * Holds the base shared by the safety pages: it binds a page to its node, asks the controller for
 * the parameters, and provides static helpers that build and fill form pieces. A subclass calls
 * newForm once, then adds widgets made by numberField, switchRow and twoColumns. Its loadForm and
 * saveForm then use showJoints, jointValues and showSwitch to move lists and switch states.
 * readRobotPosition makes one request to the controller and accepts the answer only if it holds
 * three numbers.
 */
#include "safetyrobotpage.h"

#include "robot/settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace plova {

SafetyRobotPage::SafetyRobotPage(const QString &name, const QString &label, const QString &item,
                                 QWidget *centre, QObject *module)
    : DeferredFormPage(name, label, centre, module)
    , m_item(item)
{
}

void SafetyRobotPage::init()
{
    // The bound node is built from the item: item "soft_limit" gives "plova.robot.soft_limit".
    autoBind(this, QStringLiteral("plova.robot.") + m_item);
    autoUpdate(true, true, true, false);
}

void SafetyRobotPage::loadFromRC()
{
    // For item "monitor" the request is "safety.monitor.get_params".
    mestra::ControllerManager::instance()->request(
        QStringLiteral("safety.%1.get_params").arg(m_item));
}

void SafetyRobotPage::showJoints(const QVariant &list, const QVector<QDoubleSpinBox *> &fields)
{
    // A value that toList cannot convert gives an empty list, so every field then shows 0.
    const QVariantList values = list.toList();
    // Traced: with 5 entries and 7 fields, fields 1 to 5 take the entries and fields 6 and 7 show
    // 0.
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setValue(i < values.size() ? values.at(i).toDouble() : 0.0);
}

QVariantList SafetyRobotPage::jointValues(const QVector<QDoubleSpinBox *> &fields)
{
    QVariantList values;
    for (const QDoubleSpinBox *field : fields)
        values << field->value();
    return values;
}

void SafetyRobotPage::showSwitch(senk::EnableButton *button, bool on)
{
    button->setIsEnabled(on, false);
}

senk::DoubleSpin *SafetyRobotPage::numberField(const QString &name, double minimum, double maximum,
                                               QWidget *parent)
{
    // Calls the free function plova::numberField, not this static one; the 6 is the decimal count.
    senk::DoubleSpin *field = plova::numberField(name, minimum, maximum, 6, parent);
    field->setValue(0);
    return field;
}

QLabel *SafetyRobotPage::namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

senk::EnableButton *SafetyRobotPage::switchRow(QWidget *box, const QString &openText,
                                               const QString &labelName)
{
    auto *button = new senk::EnableButton(box);
    button->setObjectName(QStringLiteral("btnEnable"));
    // The row becomes box's layout, so box must not already have one.
    auto *row = new QHBoxLayout(box);
    row->addWidget(button);
    row->addWidget(namedLabel(labelName, openText, box));
    row->addStretch(1);
    return button;
}

QLabel *SafetyRobotPage::twoColumns(QWidget *form, QLayout *left, const QString &noteHtml)
{
    auto *note = namedLabel(QStringLiteral("lblNote"), QString(), form);
    note->setWordWrap(true);
    note->setTextFormat(Qt::RichText);
    note->setText(noteHtml);
    auto *right = new QVBoxLayout;
    right->addWidget(note);
    right->addStretch(1);
    // Installs the columns as form's layout. With stretch 7 to 3, the left column takes seven
    // tenths of the spare width.
    auto *columns = new QHBoxLayout(form);
    columns->addLayout(left, 7);
    columns->addLayout(right, 3);
    return note;
}

QWidget *SafetyRobotPage::newForm(const QString &name)
{
    // The outer layout is set on contentWgt, so newForm can be called only once per page.
    auto *form = new QWidget(contentWgt());
    form->setObjectName(name);
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    return form;
}

bool SafetyRobotPage::readRobotPosition(double xyz[3])
{
    const QString name = QStringLiteral("motion.move.get_pos");
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // The page can be destroyed before execRequest returns. The QPointer detects that, and then
    // nothing more is touched.
    QPointer<SafetyRobotPage> self(this);
    const bool answered =
        !rc->execRequest(QStringLiteral("motion"), QStringLiteral("move.get_pos"), QJsonValue())
             ->isEmptyMobj();
    if (!self)
        return false;
    // The node keeps what earlier answers held: only what this answer carried counts.
    const QJsonArray position =
        answered ? rc->lastResponseData(name).value(QLatin1String("position")).toArray()
                 : QJsonArray();
    // Traced: [100.5, -20, 300] passes. [100, "a", 3] fails at index 1, and a warning is logged.
    bool numbers = position.size() >= 3;
    for (int i = 0; numbers && i < 3; ++i)
        numbers = position.at(i).isDouble();
    if (!numbers) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Failed to read the robot position."));
        return false;
    }
    // xyz is written only after every check has passed, so a failure leaves the caller's array
    // untouched.
    for (int i = 0; i < 3; ++i)
        xyz[i] = position.at(i).toDouble();
    return true;
}

} // namespace plova
