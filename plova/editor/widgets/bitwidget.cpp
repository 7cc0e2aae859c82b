/*
 * Edits a bit instruction by filling the grammar template of its instruction type from a variable
 * chooser and a bit-position spin. The constructor hides the position when the template has no
 * $index$ field, and shows the byte/int chooser only for BitClear and BitSet. Switching that
 * chooser refills the variables from the enclosing expression builder and keeps the kind in m_kind
 * for refresh. value builds the statement through the grammar, and setValue parses one back into
 * the fields.
 */
#include "bitwidget.h"

#include "editor/knempression.h"
#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <mestra/managerhelper.h>
#include <mestra/textutils.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>

namespace {
const QString ByteField = QStringLiteral("byte_name_1");
const QString IndexField = QStringLiteral("index");
// Indexed by m_kind: 0 asks the builder for byte variables, 1 for int variables.
const char *const Kinds[] = {"byte", "int"};
} // namespace

BitWidget::BitWidget(QWidget *parent, KNDefines::InstructionType type)
    : BaseContentWidget(parent)
    , m_type(type)
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (grammar)
        m_template = grammar->templates.value(KNGrammar::instructionTemplateKey(type));
    auto *grid = new QGridLayout(this);
    m_lblByteType = new QLabel(tr("dataType:"), this);
    m_lblByteType->setObjectName(QStringLiteral("lblByteType"));
    m_cmbByteType = new QComboBox(this);
    m_cmbByteType->setObjectName(QStringLiteral("cmbByteType"));
    m_lblBitFunc_1 = new QLabel(this);
    m_lblBitFunc_1->setObjectName(QStringLiteral("lblBitFunc_1"));
    m_cmbData = new QComboBox(this);
    m_cmbData->setObjectName(QStringLiteral("cmbData"));
    m_lblBitFunc_3 = new QLabel(this);
    m_lblBitFunc_3->setObjectName(QStringLiteral("lblBitFunc_3"));
    m_spnBitFunc = new senk::Spin(this);
    m_spnBitFunc->setObjectName(QStringLiteral("spnBitFunc"));
    // With wrapping, stepping up from 8 gives 1 and stepping down from 1 gives 8.
    m_spnBitFunc->setRange(1, 8);
    m_spnBitFunc->setWrapping(true);
    m_spnBitFunc->setFrame(false);
    m_spnBitFunc->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spnBitFunc->setAccelerated(false);
    m_spnBitFunc->setKeyboardTracking(true);
    grid->addWidget(m_lblByteType, 0, 0);
    grid->addWidget(m_cmbByteType, 0, 1);
    grid->addWidget(m_lblBitFunc_1, 1, 0);
    grid->addWidget(m_cmbData, 1, 1);
    grid->addWidget(m_lblBitFunc_3, 2, 0);
    grid->addWidget(m_spnBitFunc, 2, 1);

    const bool indexed = m_template.contains(QStringLiteral("$index$"));
    m_lblBitFunc_3->setVisible(indexed);
    m_spnBitFunc->setVisible(indexed);
    const bool typed = type == KNDefines::BitClear || type == KNDefines::BitSet;
    m_lblByteType->setVisible(typed || indexed);
    m_cmbByteType->setVisible(typed);
    m_lblBitFunc_1->setText(tr("byte:"));
    m_lblBitFunc_3->setText(tr("Bit pos(1~8):"));
    // The list is filled with byte variables before the chooser has entries. Adding the two
    // entries below makes index 0 current, and since the handler is already connected it refills
    // the list with byte variables again.
    m_cmbData->addItems(variables(0));
    connect(m_cmbByteType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &BitWidget::on_cmbByteType_currentIndexChanged);
    m_cmbByteType->addItems({QStringLiteral("byte"), QStringLiteral("int")});
}

QStringList BitWidget::variables(int kind) const
{
    // containing takes a non-const widget, so the constness is cast away. Outside a builder the
    // list is empty.
    KNEmpression *builder = KNEmpression::containing(const_cast<BitWidget *>(this));
    return builder ? builder->varNames(QLatin1String(Kinds[kind])) : QStringList();
}

void BitWidget::on_cmbByteType_currentIndexChanged(int index)
{
    // Index -1 comes when the chooser is cleared; it and any other index leave the kind and the
    // list unchanged.
    if (index != 0 && index != 1)
        return;
    m_kind = index;
    m_cmbData->clear();
    m_cmbData->addItems(variables(index));
    m_lblBitFunc_1->setText(index == 0 ? tr("byte:") : tr("int:"));
}

QString BitWidget::value() const
{
    QHash<QString, QString> values;
    if (m_template.contains(ByteField))
        values.insert(ByteField, m_cmbData->currentText());
    if (m_template.contains(IndexField)) {
        // interpretText takes a number still being typed, so it counts without the box losing
        // focus first.
        m_spnBitFunc->interpretText();
        values.insert(IndexField, QString::number(m_spnBitFunc->value()));
    }
    const KNGrammar *grammar = KNHelper::grammar();
    QString statement;
    // A missing grammar or a failed build gives an empty string, which marks the statement as
    // unbuildable.
    if (!grammar || !grammar->buildInstruction(values, m_type, &statement))
        return QString();
    return statement;
}

void BitWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || !grammar->parseInstruction(statement, m_type, &values))
        return;
    const QString name = values.value(ByteField).trimmed();
    // The kind is judged by the name: a byte variable selects byte and anything else int. This
    // also refills m_cmbData before the name is looked up; a name that isn't found leaves no entry
    // selected.
    m_cmbByteType->setCurrentIndex(variables(0).contains(name) ? 0 : 1);
    m_cmbData->setCurrentIndex(
        m_cmbData->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // A missing or non-numeric index reads as 0.
    m_spnBitFunc->setValue(values.value(IndexField).trimmed().toInt());
}

bool BitWidget::check()
{
    // Only an empty variable choice fails, and the error names the chosen data type.
    if (!m_cmbData->currentText().isEmpty())
        return true;
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("error"),
        mestra::errorStr(mestra::ErrorInvalidValue, m_cmbByteType->currentText()));
    return false;
}

// The chosen variable is kept by its name; when it is gone, the first one.
void BitWidget::refresh()
{
    ValueItem::refill(m_cmbData, variables(m_kind));
}
