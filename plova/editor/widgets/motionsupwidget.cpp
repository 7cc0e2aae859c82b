/*
 * Edits MotionSup with two lists: an On/Off switch and a low/medium/high sensitivity that is
 * enabled only while the switch reads On. value() hands both to the grammar under the keys Switch
 * and Value. setValue() reads them back, falling back to a plain word match when the grammar's
 * pattern does not take the statement.
 */
#include "motionsupwidget.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>

namespace {
const QString Switch = QStringLiteral("Switch");
const QString Value = QStringLiteral("Value");
} // namespace

MotionSupWidget::MotionSupWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    auto *grid = new QGridLayout(this);
    auto *switchLabel = new QLabel(tr("Switch:"), this);
    switchLabel->setObjectName(QStringLiteral("label"));
    m_cmbState = new QComboBox(this);
    m_cmbState->setObjectName(QStringLiteral("cmbState"));
    m_cmbState->setView(new QListView(m_cmbState));
    auto *sensitivityLabel = new QLabel(tr("Sensitivity:"), this);
    sensitivityLabel->setObjectName(QStringLiteral("label_2"));
    m_cmbSensivity = new QComboBox(this);
    m_cmbSensivity->setObjectName(QStringLiteral("cmbSensivity"));
    m_cmbSensivity->setView(new QListView(m_cmbSensivity));
    m_cmbSensivity->addItems({QStringLiteral("low"), QStringLiteral("medium"),
                              QStringLiteral("high")});
    grid->addWidget(switchLabel, 0, 0);
    grid->addWidget(m_cmbState, 0, 1);
    grid->addWidget(sensitivityLabel, 1, 0);
    grid->addWidget(m_cmbSensivity, 1, 1);
    // Connected before the switch items are added, so adding "On" moves the index from -1 to 0 and
    // enables the sensitivity list at once.
    connect(m_cmbState, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MotionSupWidget::on_cmbState_currentIndexChanged);
    m_cmbState->addItems({QStringLiteral("On"), QStringLiteral("Off")});
}

void MotionSupWidget::on_cmbState_currentIndexChanged(int)
{
    m_cmbSensivity->setEnabled(m_cmbState->currentText().contains(QLatin1String("On")));
}

QString MotionSupWidget::value() const
{
    QHash<QString, QString> values;
    values.insert(Switch, m_cmbState->currentText());
    // The Value field carries its own comma and quotes: sensitivity medium gives `, "medium"`, and
    // a disabled list gives an empty Value.
    values.insert(Value, m_cmbSensivity->isEnabled()
                             ? QStringLiteral(", \"%1\"").arg(m_cmbSensivity->currentText())
                             : QString());
    const KNGrammar *grammar = KNHelper::grammar();
    QString statement;
    if (!grammar || !grammar->buildInstruction(values, KNDefines::MotionSup, &statement))
        return QString();
    return statement;
}

// The sensitivity is optional in the language; the pattern requires it. Without a match
// the switch comes from the word after the keyword, so "MotionSup On" stays on.
void MotionSupWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    QString state = QStringLiteral("Off");
    if (grammar && grammar->parseInstruction(statement, KNDefines::MotionSup, &values)) {
        state = values.value(Switch).trimmed();
    } else {
        static const QRegularExpression word(QStringLiteral("^\\s*MotionSup\\s+(on|off)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = word.match(statement);
        if (match.hasMatch())
            state = match.captured(1).toLower() == QLatin1String("on") ? QStringLiteral("On")
                                                                       : QStringLiteral("Off");
    }
    // A switch text other than exactly "On" or "Off" finds no item, and index -1 leaves the switch
    // unselected and the sensitivity disabled.
    m_cmbState->setCurrentIndex(
        m_cmbState->findText(state, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Called directly because setting an unchanged index emits no signal, and the enabled state
    // must still follow the switch.
    on_cmbState_currentIndexChanged(m_cmbState->currentIndex());
    if (m_cmbSensivity->isEnabled() && values.contains(Value)) {
        // Undoes value()'s wrapping: ` , "high"` trims to `, "high"`, loses its quotes to `,
        // high`, then drops the comma to `high`, which selects that entry of the list.
        QString sensitivity = values.value(Value).trimmed();
        sensitivity.remove(QLatin1Char('"'));
        if (sensitivity.startsWith(QLatin1Char(',')))
            sensitivity = sensitivity.mid(1).trimmed();
        m_cmbSensivity->setCurrentText(sensitivity);
    }
}
