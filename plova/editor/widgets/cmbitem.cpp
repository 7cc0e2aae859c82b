/*
 * Offers one value from a drop-down whose entries depend on a kind string: variables of a data
 * type, project tasks, IO signals, sockets, TRAP or other routines, or a fixed "/"-separated list.
 * setKind fills the list and selects its first entry. refresh refills only the kinds drawn from
 * the program, so a fixed list keeps its choice. The optional "+" button emits CreateVar for the
 * kind's data type.
 */
#include "cmbitem.h"

#include "editor/knempression.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <mestra/textutils.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

bool startsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QStringList taskNames()
{
    QStringList names;
    // Read anew on each call, so the entries follow the project's current tasks.
    for (doral::ModuleObject *task : doral::m(QStringLiteral("plova.project.task._list"))->cmobjs())
        names.append(task->cmobj(QStringLiteral("name"))->getString());
    return names;
}

} // namespace

CmbItem::CmbItem(const QString &label, const QString &args, bool horizontal, QWidget *parent)
    : ValueItem(label, args, horizontal, parent)
    , m_list(new QComboBox(this))
{
    m_list->setObjectName(QStringLiteral("cmbValue"));
    m_list->setView(new QListView(m_list));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (part(1) == QLatin1String("true")) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        m_btnNew = new QPushButton(QStringLiteral("+"), this);
        m_btnNew->setObjectName(QStringLiteral("btnNew"));
        connect(m_btnNew, &QPushButton::clicked, this, &CmbItem::NewVar);
        // At its own height, as the choosers without "+" have: stretched to the button's
        // height it stood taller than its neighbours.
        row->addWidget(m_list, 0, Qt::AlignVCenter);
        row->addWidget(m_btnNew);
        box()->addLayout(row);
    } else {
        box()->addWidget(m_list);
    }
    setKind(part(0));
}

int CmbItem::ioType(const QString &text)
{
    static const char *const Kinds[] = {"DI", "DO", "GI", "GO", "AI", "AO"};
    // The first match wins in the order DI, DO, GI, GO, AI, AO, so "IO_DO" gives 2 and "ao" gives
    // 6.
    for (int i = 0; i < 6; ++i) {
        if (text.contains(QLatin1String(Kinds[i]), Qt::CaseInsensitive))
            return i + 1;
    }
    return -1;
}

// The entries of the kind; fromSource tells a list that changes with the program or the
// project from a fixed one.
QStringList CmbItem::entries(bool *fromSource) const
{
    *fromSource = true;
    // Data type names are tested first, so such a kind never reaches the prefix tests below.
    if (KNGrammar::dataTypeFromName(m_kind) != KNDefines::NONE) {
        KNEmpression *panel = builder();
        return panel ? panel->varNames(m_kind.toLower()) : QStringList();
    }
    if (startsWith(m_kind, "TASK")) {
        *fromSource = false;
        return taskNames();
    }
    if (startsWith(m_kind, "IO")) {
        KNHelper *helper = KNHelper::instance();
        // The text after the last underscore picks the signal type, so "IO_GI" gives 3. A kind
        // without an underscore uses the whole text.
        const QString signalKind = m_kind.section(QLatin1Char('_'), -1);
        return helper ? helper->ioSignals(ioType(signalKind), true) : QStringList();
    }
    if (startsWith(m_kind, "SOCKET")) {
        KNEmpression *panel = builder();
        return panel ? panel->insNames(QStringLiteral("SocketCreate")) : QStringList();
    }
    if (startsWith(m_kind, "TRAP")) {
        KNEmpression *panel = builder();
        return panel ? panel->funcNames(QStringLiteral("TRAP")) : QStringList();
    }
    if (startsWith(m_kind, "FUNC")) {
        KNEmpression *panel = builder();
        return panel ? panel->funcNames(QString()) : QStringList();
    }
    *fromSource = false;
    // Anything else is a literal list: "on/off" gives two entries, and empty parts are kept, so
    // "a//b" gives three.
    return m_kind.split(QLatin1Char('/'), Qt::KeepEmptyParts);
}

void CmbItem::setKind(const QString &kind)
{
    m_kind = kind;
    m_list->clear();
    bool fromSource = false;
    m_list->addItems(entries(&fromSource));
    if (m_list->count() > 0)
        m_list->setCurrentIndex(0);
}

void CmbItem::setEditable(bool editable, const QString &patternKey)
{
    m_list->setEditable(editable);
    if (editable) {
        // Typed names are held to 24 characters and to the pattern named by patternKey.
        m_list->lineEdit()->setValidator(patternValidator(patternKey, m_list->lineEdit()));
        m_list->lineEdit()->setMaxLength(24);
    }
}

void CmbItem::refresh()
{
    bool fromSource = false;
    const QStringList list = entries(&fromSource);
    // Fixed lists are left alone so their current choice stays.
    if (fromSource)
        refill(m_list, list);
}

void CmbItem::setValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (m_list->isEditable()) {
        // An editable list shows the text as given, whether or not it is listed.
        m_list->setEditText(trimmed);
        return;
    }
    const int index = m_list->findText(trimmed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unlisted text selects the first entry, or nothing when the list is empty.
    m_list->setCurrentIndex(index >= 0 ? index : (m_list->count() > 0 ? 0 : -1));
}

QString CmbItem::value() const
{
    const QString text = m_list->currentText();
    // The entry that writes nothing; the list holds it as the grammar's templates translate it.
    static const char *const Null = "NULL";
    // The entry is compared with its translated text, so the test holds in any UI language.
    if (text == QCoreApplication::translate("KNGrammar", Null))
        return QString();
    // A switch such as "\High" gets a leading space that separates it from the previous argument.
    if (text.startsWith(QLatin1Char('\\')))
        return QLatin1Char(' ') + text;
    return text;
}

// A name typed into an editable list is a new name: the name rules decide.
bool CmbItem::check()
{
    const QString text = m_list->currentText();
    if (text.isEmpty()) {
        report(QStringLiteral("error"), mestra::errorStr(mestra::ErrorNothingChosen, itemName()));
        return false;
    }
    // A listed entry passes without the name check.
    if (m_list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return true;
    KNHelper *helper = KNHelper::instance();
    // Without a helper, any typed name is accepted.
    return !helper || helper->checkName(text, itemName(), 15, true);
}

void CmbItem::NewVar()
{
    emit CreateVar(KNDefines::DataType(KNGrammar::dataTypeFromName(m_kind.toUpper())));
}
