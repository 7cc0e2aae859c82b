/*
 * Edits SocketCreate with an address, a port and a socket name; the socket type list and the
 * terminator field are built but hidden. value() quotes the address and hands the three values to
 * the grammar under the template's three fields. setValue() reads them back from the pattern's
 * captures. check() validates the address and requires a non-empty name that passes the helper's
 * name check. check(bool) also lets a name stand when it matches the SocketCreate line under the
 * editor's cursor.
 */
#include "socketcreatewidget.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/widgets/valueitem.h"
#include "language/keyconstants.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <mestra/managerhelper.h>
#include <mestra/textutils.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(QLatin1String(name));
    return caption;
}

// Four whole numbers of 0 to 255 joined by dots, blanks around each allowed.
bool isAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        // Each part is trimmed first, so " 1 . 2 . 3 . 4" passes too.
        const int number = part.trimmed().toInt(&ok, 10);
        if (!ok || number < 0 || number > 255)
            return false;
    }
    return true;
}

} // namespace

SocketCreateWidget::SocketCreateWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    auto *grid = new QGridLayout(this);
    m_lblSocketType = label("lblSocketType", tr("Socket Type:"), this);
    m_cmbSocketType = new QComboBox(this);
    m_cmbSocketType->setObjectName(QStringLiteral("cmbSocketType"));
    m_cmbSocketType->setView(new QListView(m_cmbSocketType));
    m_cmbSocketType->addItems({QStringLiteral("CLIENT"), QStringLiteral("SERVER")});
    m_lblIP = label("lblIP", tr("IP:"), this);
    m_edtIP = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    m_edtIP->setObjectName(QStringLiteral("edtIP"));
    m_edtIP->setValidator(ValueItem::patternValidator(KEY_IP, m_edtIP));
    m_spnPort = new senk::Spin(this);
    m_spnPort->setObjectName(QStringLiteral("spnPort"));
    m_spnPort->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Port range 1 to 65535, starting at 1010; with no buttons the value is typed.
    m_spnPort->setRange(1, 65535);
    m_spnPort->setValue(1010);
    m_edtSocketName = new QLineEdit(this);
    m_edtSocketName->setObjectName(QStringLiteral("edtSocketName"));
    m_edtSocketName->setValidator(
        ValueItem::patternValidator(QStringLiteral("p_name"), m_edtSocketName));
    m_lblTerminator = label("lblTerminator", tr("Terminator:"), this);
    m_edtTerminator = new QLineEdit(this);
    m_edtTerminator->setObjectName(QStringLiteral("edtTerminator"));
    m_edtTerminator->setMaxLength(10);

    grid->addWidget(m_lblSocketType, 0, 0);
    grid->addWidget(m_cmbSocketType, 0, 1);
    grid->addWidget(m_lblIP, 1, 0);
    grid->addWidget(m_edtIP, 1, 1);
    grid->addWidget(label("label_4", tr("Port:"), this), 2, 0);
    grid->addWidget(m_spnPort, 2, 1);
    grid->addWidget(label("label_6", tr("name:"), this), 3, 0);
    grid->addWidget(m_edtSocketName, 3, 1);
    grid->addWidget(m_lblTerminator, 4, 0);
    grid->addWidget(m_edtTerminator, 4, 1);
    m_lblSocketType->hide();
    m_cmbSocketType->hide();
    m_lblTerminator->hide();
    m_edtTerminator->hide();
    // Connected after the items are added, so the initial "CLIENT" selection sends nothing; the
    // address row is visible from the start.
    connect(m_cmbSocketType, &QComboBox::currentTextChanged, this,
            &SocketCreateWidget::on_cmbSocketType_currentIndexChanged);
}

void SocketCreateWidget::on_cmbSocketType_currentIndexChanged(const QString &arg1)
{
    // Any type other than "SERVER" counts as a client and shows the address row.
    const bool client = arg1 != QLatin1String("SERVER");
    m_lblIP->setVisible(client);
    m_edtIP->setVisible(client);
}

QString SocketCreateWidget::value() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return QString();
    const QStringList fields = grammar->templateFields(KNDefines::SocketCreate);
    // Anything but exactly three template fields, read as address, port and name in that order,
    // builds no statement.
    if (fields.size() != 3)
        return QString();
    // Commits text typed into the port box but not yet taken, so the number read next matches what
    // is shown.
    m_spnPort->interpretText();
    QHash<QString, QString> values;
    // The address goes in with its quote marks around it; the name goes in bare.
    values.insert(fields.at(0), QLatin1Char('"') + m_edtIP->text() + QLatin1Char('"'));
    values.insert(fields.at(1), QString::number(m_spnPort->value()));
    values.insert(fields.at(2), m_edtSocketName->text());
    QString statement;
    if (!grammar->buildInstruction(values, KNDefines::SocketCreate, &statement))
        return QString();
    return statement;
}

void SocketCreateWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || !grammar->parseInstruction(statement, KNDefines::SocketCreate, &values))
        return;
    // The parse only confirms that the statement is a SocketCreate; the three values come from the
    // capture pattern's groups, in the order address, port, name.
    const QStringList captures = grammar->captures(
        statement, grammar->pattern(KNGrammar::instructionCaptureKey(KNDefines::SocketCreate)));
    if (captures.size() < 3)
        return;
    m_edtIP->setText(captures.at(0));
    // A port text that is not a number reads as 0.
    m_spnPort->setValue(captures.at(1).trimmed().toInt());
    m_edtSocketName->setText(captures.at(2));
}

void SocketCreateWidget::report(const QString &text)
{
    // Errors go to the log as "error" entries through the manager helper.
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

// An empty address, or one with a part outside 0 to 255 or below 0, is no address.
bool SocketCreateWidget::checkAddress()
{
    if (!m_edtIP->text().isEmpty() && isAddress(m_edtIP->text()))
        return true;
    report(mestra::errorStr(mestra::ErrorInvalidValue, tr("IP")));
    return false;
}

bool SocketCreateWidget::checkNewName()
{
    KNHelper *helper = KNHelper::instance();
    // Without a helper any name passes; otherwise the helper's checkName decides.
    return !helper || helper->checkName(m_edtSocketName->text(), tr("Socket"), 15, true);
}

bool SocketCreateWidget::check()
{
    if (!checkAddress())
        return false;
    if (m_edtSocketName->text().isEmpty()) {
        report(mestra::errorStr(mestra::ErrorInvalidValue, tr("Socket")));
        return false;
    }
    return checkNewName();
}

// Replacing a SocketCreate line may keep that line's socket name.
bool SocketCreateWidget::check(bool)
{
    if (!checkAddress())
        return false;
    if (m_edtSocketName->text().isEmpty()) {
        report(mestra::errorStr(mestra::ErrorInvalidValue, tr("Socket")));
        return false;
    }
    KNEmpression *builder = KNEmpression::containing(this);
    KNScintilla *editor = builder ? builder->editor() : nullptr;
    const KNGrammar *grammar = KNHelper::grammar();
    // The name may be kept only when the cursor's line parses as SocketCreate and its last field,
    // the name, equals the typed name exactly; otherwise it must pass as new.
    if (editor && grammar) {
        QHash<QString, QString> values;
        const QStringList fields = grammar->templateFields(KNDefines::SocketCreate);
        if (!fields.isEmpty()
            && grammar->parseInstruction(editor->lineText(editor->cursorLine()), KNDefines::SocketCreate,
                                         &values)
            && values.value(fields.last()) == m_edtSocketName->text())
            return true;
    }
    return checkNewName();
}
