/*
 * Edits a TriggIO statement through a grid of lists and spin boxes, and turns it into text and
 * back through the language grammar. value gathers the fields into a key-to-text table that the
 * grammar builds into a statement. setValue has the grammar parse a statement into the same keys,
 * then selects each entry by exact, case-sensitive text. The DO and GO radio buttons pick which
 * signal and value pair is used, and check tests the chosen pair, a GO against the bit width
 * recorded for that output.
 */
#include "triggio.h"

#include "editor/knempression.h"
#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/finitenumber.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>
#include <senk/doublespin.h>
#include <senk/spin.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace {

// Signal kinds passed to KNHelper::ioSignals, one for the DO list and one for the GO list.
constexpr int DigitalOutput = 2;
constexpr int GroupOutput = 4;

QComboBox *combo(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setView(new QListView(box));
    return box;
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(QLatin1String(name));
    return caption;
}

void selectExactly(QComboBox *box, const QString &text)
{
    // findText gives -1 for text not in the list, which clears the selection and leaves
    // currentText empty; check then reports the field as not chosen.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TriggIO::TriggIO(QWidget *parent)
    : BaseContentWidget(parent)
{
    setupUi();
    // Without a helper the DO and GO lists start empty; refresh fills them later if one exists by
    // then.
    KNHelper *helper = KNHelper::instance();
    if (helper) {
        m_cmbDO->addItems(helper->ioSignals(DigitalOutput, true));
        m_cmbGO->addItems(helper->ioSignals(GroupOutput, true));
    }
    // DO is checked by default, so only the truth-value list starts enabled.
    m_spinGOValue->setEnabled(false);
    m_cmbTriggName->addItems(triggerData());
    auto *group = new QButtonGroup(this);
    group->addButton(m_rbtnDo);
    group->addButton(m_rbtnGO);
    // The group makes DO and GO exclusive. Only clicks reach OnBtnGroupIOClicked, so code that
    // checks a button itself must go through setMode.
    connect(group, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this,
            &TriggIO::OnBtnGroupIOClicked);
}

void TriggIO::setupUi()
{
    auto *grid = new QGridLayout(this);
    m_cmbTriggName = combo("cmbTriggName", this);
    auto *newData = new QPushButton(QStringLiteral("+"), this);
    newData->setObjectName(QStringLiteral("btnNewTriggData"));
    newData->setFixedSize(newData->sizeHint().height(), newData->sizeHint().height());
    connect(newData, &QPushButton::clicked, this, &TriggIO::on_btnNewTriggData_clicked);
    m_cmbFunction = combo("cmbFunction", this);
    // The reference words as written into the statement; End is the one that value writes as no
    // option.
    m_cmbFunction->addItems({QStringLiteral("End"), QStringLiteral("Start"),
                             QStringLiteral("Time")});
    m_dspDistance = new senk::DoubleSpin(this);
    m_dspDistance->setObjectName(QStringLiteral("dspDistance"));
    m_dspDistance->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dspDistance->setDecimals(9);
    m_dspDistance->setRange(0.0, 999999999.0);
    m_dspDistance->setSingleStep(0.1);
    m_dspDistance->setValue(0.0);
    m_rbtnDo = new QRadioButton(QStringLiteral("DO"), this);
    m_rbtnDo->setObjectName(QStringLiteral("rbtnDo"));
    m_rbtnDo->setChecked(true);
    m_cmbDO = combo("cmbDO", this);
    m_rbtnGO = new QRadioButton(QStringLiteral("GO"), this);
    m_rbtnGO->setObjectName(QStringLiteral("rbtnGO"));
    m_cmbGO = combo("cmbGO", this);
    m_cmbDOValue = combo("cmbDOValue", this);
    m_cmbDOValue->addItems({QStringLiteral("true"), QStringLiteral("false")});
    m_spinGOValue = new senk::Spin(this);
    m_spinGOValue->setObjectName(QStringLiteral("spinGOValue"));
    m_spinGOValue->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spinGOValue->setRange(0, 86400);
    m_spinGOValue->setSingleStep(0);
    m_spinGOValue->setValue(0);

    grid->addWidget(label("label", tr("TriggData:"), this), 0, 0);
    grid->addWidget(m_cmbTriggName, 0, 1);
    grid->addWidget(newData, 0, 2);
    grid->addWidget(label("label_2", tr("Distance:"), this), 1, 0);
    grid->addWidget(m_cmbFunction, 1, 1, 1, 2);
    grid->addWidget(m_dspDistance, 2, 1, 1, 2);
    grid->addWidget(label("label_3", tr("IO:"), this), 3, 0);
    grid->addWidget(m_rbtnDo, 3, 1);
    grid->addWidget(m_cmbDO, 4, 1, 1, 2);
    grid->addWidget(m_rbtnGO, 5, 1);
    grid->addWidget(m_cmbGO, 6, 1, 1, 2);
    grid->addWidget(label("label_18", tr("Value:"), this), 7, 0);
    grid->addWidget(m_cmbDOValue, 7, 1, 1, 2);
    grid->addWidget(m_spinGOValue, 8, 1, 1, 2);
}

QStringList TriggIO::triggerData() const
{
    // containing takes a non-const widget, hence the cast; with no builder there are no trigger
    // data names to offer.
    KNEmpression *builder = KNEmpression::containing(const_cast<TriggIO *>(this));
    return builder ? builder->varNames(QStringLiteral("triggdata")) : QStringList();
}

void TriggIO::refresh()
{
    KNHelper *helper = KNHelper::instance();
    // refill keeps each list's current entry when the new names still hold it.
    ValueItem::refill(m_cmbDO, helper ? helper->ioSignals(DigitalOutput, true) : QStringList());
    ValueItem::refill(m_cmbGO, helper ? helper->ioSignals(GroupOutput, true) : QStringList());
    ValueItem::refill(m_cmbTriggName, triggerData());
}

void TriggIO::OnBtnGroupIOClicked(QAbstractButton *button)
{
    m_cmbDOValue->setEnabled(button == m_rbtnDo);
    m_spinGOValue->setEnabled(button == m_rbtnGO);
}

void TriggIO::on_btnNewTriggData_clicked()
{
    emit CreateVar(KNDefines::TRIGGDATA);
}

void TriggIO::setMode(bool digital)
{
    (digital ? m_rbtnDo : m_rbtnGO)->setChecked(true);
    // setChecked does not emit buttonClicked, so the enabled state of the two value editors is set
    // here as well.
    m_cmbDOValue->setEnabled(digital);
    m_spinGOValue->setEnabled(!digital);
}

QString TriggIO::value() const
{
    QHash<QString, QString> values;
    values.insert(QStringLiteral("triggdata"), m_cmbTriggName->currentText());
    // Commits text still being typed, so the distance read is the one shown.
    m_dspDistance->interpretText();
    values.insert(QStringLiteral("distance"),
                  senk::DoubleSpin::formatValue(m_dspDistance->value(), m_dspDistance->decimals()));
    const QString reference = m_cmbFunction->currentText();
    // End, or no reference at all, adds no option; Start gives " \Start" and Time gives " \Time".
    values.insert(QStringLiteral("optional"),
                  reference == QLatin1String("End") || reference.isEmpty()
                      ? QString()
                      : QStringLiteral(" \\") + reference);
    if (m_rbtnDo->isChecked()) {
        values.insert(QStringLiteral("io_signal"), m_cmbDO->currentText());
        values.insert(QStringLiteral("value"), m_cmbDOValue->currentText());
    } else {
        values.insert(QStringLiteral("io_signal"), m_cmbGO->currentText());
        m_spinGOValue->interpretText();
        values.insert(QStringLiteral("value"), QString::number(m_spinGOValue->value()));
    }
    const KNGrammar *grammar = KNHelper::grammar();
    QString statement;
    // With no grammar, or a build that fails, the statement is empty.
    if (!grammar || !grammar->buildInstruction(values, KNDefines::TriggIO, &statement))
        return QString();
    return statement;
}

void TriggIO::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    // A statement that does not parse leaves every field as it was.
    if (!grammar || !grammar->parseInstruction(statement, KNDefines::TriggIO, &values))
        return;
    selectExactly(m_cmbTriggName, values.value(QStringLiteral("triggdata")).trimmed());
    m_dspDistance->setValue(doral::finiteNumber(values.value(QStringLiteral("distance"))));
    const QString reference = values.value(QStringLiteral("optional")).trimmed();
    // A statement without a reference option is taken as End, matching how value writes it.
    selectExactly(m_cmbFunction, reference.isEmpty() ? QStringLiteral("End") : reference);
    const QString value = values.value(QStringLiteral("value")).trimmed();
    const QString signal = values.value(QStringLiteral("io_signal")).trimmed();
    // DO or GO is judged by the value alone: "true" or "false" in any case means DO. Anything else
    // is read as a GO number, and text that is no number gives 0.
    const bool digital = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                         || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (digital) {
        selectExactly(m_cmbDOValue, value);
        selectExactly(m_cmbDO, signal);
    } else {
        m_spinGOValue->setValue(value.toInt());
        selectExactly(m_cmbGO, signal);
    }
    // Called after both branches so the radio buttons and value editors match the pair just
    // loaded.
    setMode(digital);
}

void TriggIO::report(const QString &level, const QString &text)
{
    mestra::ManagerHelper::throwLog(this, level, text);
}

bool TriggIO::check()
{
    // Reports the unchosen field as an error and gives false for the caller to return.
    const auto missing = [this](const QString &subject) {
        report(QStringLiteral("error"), mestra::errorStr(mestra::ErrorNothingChosen, subject));
        return false;
    };
    if (m_cmbTriggName->currentText().isEmpty())
        return missing(tr("a TriggData"));
    if (m_rbtnDo->isChecked() && m_cmbDO->currentText().isEmpty())
        return missing(tr("a DO"));
    // A truth value the list does not hold ("TRUE" as loaded) would build "...,do1,".
    if (m_rbtnDo->isChecked() && m_cmbDOValue->currentText().isEmpty()) {
        report(QStringLiteral("error"), mestra::errorStr(mestra::ErrorNothingChosen, tr("a value")));
        return false;
    }
    if (m_rbtnGO->isChecked() && m_cmbGO->currentText().isEmpty())
        return missing(tr("a GO"));
    // A DO needs no range test; only a GO value is tested against the width of its record.
    if (!m_rbtnGO->isChecked())
        return true;
    // The largest number the group output's ports can carry; 0 without a record.
    qint64 width = -1;
    for (doral::ModuleObject *record : doral::m(QStringLiteral("plova.project.io._list"))->cmobjs()) {
        if (record->cmobj(QStringLiteral("name"))->getString() == m_cmbGO->currentText()) {
            // The width counts both ends: start 0 and end 7 give 8 ports.
            width = record->cmobj(QStringLiteral("end"))->getInt()
                    - record->cmobj(QStringLiteral("start"))->getInt() + 1;
            break;
        }
    }
    qint64 largest = 0;
    // At 63 or more bits the shift would overflow a qint64, so the limit is the largest qint64.
    // Width 8 gives (1 << 8) - 1 = 255, and a width below 0 leaves 0.
    if (width >= 63)
        largest = std::numeric_limits<qint64>::max();
    else if (width >= 0)
        largest = (qint64(1) << width) - 1;
    m_spinGOValue->interpretText();
    // A value over the limit is reported only as a warning, yet check still fails.
    if (m_spinGOValue->value() > largest) {
        report(QStringLiteral("warning"),
               tr("The number should not be greater than %1!").arg(largest));
        return false;
    }
    return true;
}
