/*
 * Lets a parameter be either a variable of one data type, picked from the builder's list, or a
 * constant typed into a validated line edit. A radio button chooses between the two. The type
 * comes from the first argument part. setValue picks the mode by whether the text names a listed
 * variable, and value and check follow the checked button.
 */
#include "ceitem.h"

#include "editor/knempression.h"
#include "language/kngrammar.h"

#include <mestra/textutils.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

CEItem::CEItem(const QString &label, const QString &args, QWidget *parent)
    : ValueItem(label, args, true, parent)
    , m_type(KNDefines::DataType(KNGrammar::dataTypeFromName(part(0).toUpper())))
    , m_rbVar(new QRadioButton(this))
    , m_list(new QComboBox(this))
    , m_rbConst(new QRadioButton(this))
    , m_edit(new QLineEdit(this))
{
    m_rbVar->setObjectName(QStringLiteral("rbVar"));
    m_rbConst->setObjectName(QStringLiteral("rbConst"));
    m_list->setObjectName(QStringLiteral("cmbVar"));
    m_list->setView(new QListView(m_list));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_edit->setObjectName(QStringLiteral("edtConst"));
    m_edit->setMaxLength(256);
    m_edit->setValidator(patternValidator(part(1), m_edit));
    m_rbVar->setChecked(true);

    auto *choices = new QGridLayout();
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(0);
    choices->addWidget(m_rbVar, 0, 0);
    choices->addWidget(m_list, 0, 1);
    choices->addWidget(m_rbConst, 1, 0);
    choices->addWidget(m_edit, 1, 1);
    choices->setColumnStretch(1, 1);
    box()->addLayout(choices, 1);
    m_list->addItems(variables());
}

QStringList CEItem::variables() const
{
    KNEmpression *panel = builder();
    return panel ? panel->varNames(KNGrammar::dataTypeName(m_type).toLower()) : QStringList();
}

void CEItem::refresh()
{
    refill(m_list, variables());
}

void CEItem::setValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A listed variable name takes precedence over a constant with the same text.
    const int index = m_list->findText(trimmed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_rbVar->setChecked(true);
        m_list->setCurrentIndex(index);
        m_edit->clear();
        return;
    }
    m_rbConst->setChecked(true);
    m_list->setCurrentIndex(-1);
    // For a constant, the text between the first two double quotes is shown. Without a closing
    // quote it is everything after the first one, so "ab gives ab. With no quote at all, the
    // untrimmed text is shown.
    const int quote = text.indexOf(QLatin1Char('"'));
    if (quote < 0) {
        m_edit->setText(text);
        return;
    }
    const int end = text.indexOf(QLatin1Char('"'), quote + 1);
    m_edit->setText(text.mid(quote + 1, end < 0 ? -1 : end - quote - 1));
}

QString CEItem::value() const
{
    if (m_rbVar->isChecked())
        return m_list->currentText();
    // Only STRING constants get their quotes back, so "ab" survives a setValue and value round
    // trip.
    if (m_type == KNDefines::STRING)
        return QLatin1Char('"') + m_edit->text() + QLatin1Char('"');
    return m_edit->text();
}

bool CEItem::check()
{
    const QString constant = m_edit->text();
    const bool byConstant = m_rbConst->isChecked();
    // An empty STRING constant passes and writes a pair of quotes; any other empty constant, or an
    // empty variable choice, fails.
    if ((byConstant && constant.isEmpty() && m_type != KNDefines::STRING)
        || (!byConstant && m_list->currentText().isEmpty())) {
        report(QStringLiteral("error"), mestra::errorStr(mestra::ErrorInvalidValue, itemName()));
        return false;
    }
    if (m_type == KNDefines::BYTE && byConstant) {
        bool ok = false;
        const int number = constant.trimmed().toInt(&ok, 10);
        // The byte must lie in 0 to 255, so "300" and "-1" fail. Text that isn't a decimal number
        // counts as 0 here.
        if ((ok ? number : 0) < 0 || (ok ? number : 0) > 255) {
            report(QStringLiteral("info"), tr("Byte range is 0 - 255!"));
            return false;
        }
    }
    if (m_type == KNDefines::STRING && hasStatementBreakers(constant)) {
        report(QStringLiteral("info"), tr("Include illegal characters!"));
        return false;
    }
    return true;
}
