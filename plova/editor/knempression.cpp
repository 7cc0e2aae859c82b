/*
 * Builds routine headers and instructions for the program editor, and serves name lists to the
 * parameter editors inside the panel. On the instruction page the group chooser refills the type
 * chooser and the type chooser loads the ValueWidget parameter editor, each through signals. The
 * routine page composes a header from scope, type and name. buildEmpression reads the page shown
 * and emits the text for the KNScintilla ancestor; analyseStatement goes the other way and loads a
 * parsed line into the pages. Names come from the analyser's tree per module and from the
 * plova.project records, and the set of taken variable names is cached by revision.
 */
#include "knempression.h"

#include "editor/knscintilla.h"
#include "editor/widgets/valuewidget.h"
#include "language/knanalyser.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/knvar.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/widgethelpers.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Groups from FirstHiddenGroup to LastHiddenGroup, both included, are left out of the group
// chooser, so a parsed instruction of such a group finds no chooser item.
constexpr int FirstHiddenGroup = KNDefines::INS_GROUP_FORCE_CONTROL;
constexpr int LastHiddenGroup = KNDefines::INS_GROUP_PLAYBACK;

// Writes the words, joined by spaces, to the analyser's log file with the 'd' colour and prefix.
void debugLine(const QStringList &words)
{
    doral::QFLog(doral::logColour(QLatin1Char('d')), doral::logPrefix(QLatin1Char('d')),
                 QString(), KNAnalyser::logFile())
        << words.join(QLatin1Char(' '));
}

QString dotted(const QStringList &parts)
{
    return parts.join(QLatin1Char('.'));
}

} // namespace

KNEmpression::KNEmpression(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    m_stkWgtMain->setCurrentWidget(m_pgIns);
    // Before the first parameter editor is built: it looks its builder up for names.
    if (KNHelper *helper = KNHelper::instance())
        helper->addEmpression(this);
    // analyseStatement selects both choosers by an index equal to the parsed scope and type, and
    // buildEmpression reads the scope back as the index. The grammar's lists must therefore be in
    // the order of those numbers.
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        m_cmbFuncScope->addItems(grammar->scopeTypes);
        m_cmbFuncType->addItems(grammar->funcTypes);
    }
    connectUi();
    // The groups (and with the first group the parameter editor of its first instruction)
    // come with the first opening or the first statement built: a panel the operator never
    // opens costs no editors.
}

// refreshInsGroups sets the flag before it looks for the grammar, so a call made while no grammar
// is loaded also counts as filled.
void KNEmpression::fillGroupsOnce()
{
    if (!m_groupsFilled)
        refreshInsGroups();
}

// Before the first show only the last sheet given is kept; setVisible applies it once and then
// drops it.
void KNEmpression::setLook(const QString &sheet)
{
    if (!m_everShown) {
        m_look = sheet;
        m_lookWaits = true;
        return;
    }
    mestra::setRecursiveWidgetStyleSheet(this, sheet);
}

void KNEmpression::setVisible(bool visible)
{
    // Before Qt polishes and lays out anything below for the show.
    if (visible && !m_everShown) {
        m_everShown = true;
        // The editors first: the look then reaches their choosers' pop-ups too.
        fillGroupsOnce();
        if (m_lookWaits) {
            m_lookWaits = false;
            mestra::setRecursiveWidgetStyleSheet(this, m_look);
            m_look.clear();
        }
    }
    QWidget::setVisible(visible);
}

void KNEmpression::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KNEmpression"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QHBoxLayout();
    m_btnFunc = new QPushButton(tr("Function"), this);
    m_btnFunc->setObjectName(QStringLiteral("btnFunc"));
    m_btnIns = new QPushButton(tr("Instruction"), this);
    m_btnIns->setObjectName(QStringLiteral("btnIns"));
    m_btnFunc->setCheckable(true);
    m_btnIns->setCheckable(true);
    pages->addWidget(m_btnFunc);
    pages->addWidget(m_btnIns);
    layout->addLayout(pages);

    m_stkWgtMain = new QStackedWidget(this);
    m_stkWgtMain->setObjectName(QStringLiteral("stkWgtMain"));
    m_pgFunc = new QWidget();
    m_pgFunc->setObjectName(QStringLiteral("pgFunc"));
    auto *func = new QFormLayout(m_pgFunc);
    m_cmbFuncScope = new QComboBox(m_pgFunc);
    m_cmbFuncScope->setObjectName(QStringLiteral("cmbFuncScope"));
    m_cmbFuncType = new QComboBox(m_pgFunc);
    m_cmbFuncType->setObjectName(QStringLiteral("cmbFuncType"));
    m_edtFuncName = new QLineEdit(m_pgFunc);
    m_edtFuncName->setObjectName(QStringLiteral("edtFuncName"));
    func->addRow(tr("Prefix"), m_cmbFuncScope);
    func->addRow(tr("Type"), m_cmbFuncType);
    func->addRow(tr("Name"), m_edtFuncName);
    m_stkWgtMain->addWidget(m_pgFunc);

    m_pgIns = new QWidget();
    m_pgIns->setObjectName(QStringLiteral("pgIns"));
    auto *ins = new QGridLayout(m_pgIns);
    m_cmbInsGroup = new QComboBox(m_pgIns);
    m_cmbInsGroup->setObjectName(QStringLiteral("cmbInsGroup"));
    m_lblInsType = new QLabel(tr("Type"), m_pgIns);
    m_lblInsType->setObjectName(QStringLiteral("lblInsType"));
    m_cmbInsType = new QComboBox(m_pgIns);
    m_cmbInsType->setObjectName(QStringLiteral("cmbInsType"));
    // Switches the area under the choosers between the instruction's hint text and the parameter
    // editor.
    m_btnInsInfo = new QPushButton(QStringLiteral("i"), m_pgIns);
    m_btnInsInfo->setObjectName(QStringLiteral("btnInsInfo"));
    ins->addWidget(new QLabel(tr("Group"), m_pgIns), 0, 0);
    ins->addWidget(m_cmbInsGroup, 0, 1, 1, 2);
    ins->addWidget(m_lblInsType, 1, 0);
    ins->addWidget(m_cmbInsType, 1, 1);
    ins->addWidget(m_btnInsInfo, 1, 2);
    m_stkWgtIns = new QStackedWidget(m_pgIns);
    m_stkWgtIns->setObjectName(QStringLiteral("stkWgtIns"));
    m_pgInsInfo = new QWidget();
    m_pgInsInfo->setObjectName(QStringLiteral("pgInsInfo"));
    auto *info = new QVBoxLayout(m_pgInsInfo);
    m_lblInsInfo = new QLabel(tr("No Information"), m_pgInsInfo);
    m_lblInsInfo->setObjectName(QStringLiteral("lblInsInfo"));
    m_lblInsInfo->setWordWrap(true);
    info->addWidget(m_lblInsInfo);
    info->addStretch();
    m_pgInsValue = new QWidget();
    m_pgInsValue->setObjectName(QStringLiteral("pgInsValue"));
    auto *value = new QVBoxLayout(m_pgInsValue);
    value->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_pgInsValue);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes the parameter editor as its widget and with it ownership; a long
    // parameter list then scrolls instead of growing the panel.
    m_wgtInsValue = new ValueWidget();
    m_wgtInsValue->setObjectName(QStringLiteral("wgtInsValue"));
    scroll->setWidget(m_wgtInsValue);
    value->addWidget(scroll);
    m_stkWgtIns->addWidget(m_pgInsInfo);
    m_stkWgtIns->addWidget(m_pgInsValue);
    m_stkWgtIns->setCurrentWidget(m_pgInsValue);
    ins->addWidget(m_stkWgtIns, 2, 0, 1, 3);
    ins->setRowStretch(2, 1);
    m_stkWgtMain->addWidget(m_pgIns);
    layout->addWidget(m_stkWgtMain, 1);

    auto *actions = new QHBoxLayout();
    m_btnInsert = new QPushButton(tr("Insert"), this);
    m_btnInsert->setObjectName(QStringLiteral("btnInsert"));
    m_btnReplace = new QPushButton(tr("Replace"), this);
    m_btnReplace->setObjectName(QStringLiteral("btnReplace"));
    actions->addWidget(m_btnInsert);
    actions->addWidget(m_btnReplace);
    layout->addLayout(actions);
}

void KNEmpression::connectUi()
{
    // The page buttons read as tabs: the one of the shown page stays checked.
    const auto markShownPage = [this] {
        m_btnFunc->setChecked(m_stkWgtMain->currentWidget() == m_pgFunc);
        m_btnIns->setChecked(m_stkWgtMain->currentWidget() == m_pgIns);
    };
    // This also follows page changes made in code, as when analyseStatement switches to the page
    // of the parsed line.
    connect(m_stkWgtMain, &QStackedWidget::currentChanged, this, markShownPage);
    connect(m_btnFunc, &QPushButton::clicked, this, [this, markShownPage] {
        m_stkWgtMain->setCurrentWidget(m_pgFunc);
        markShownPage();
    });
    connect(m_btnIns, &QPushButton::clicked, this, [this, markShownPage] {
        m_stkWgtMain->setCurrentWidget(m_pgIns);
        markShownPage();
    });
    // The constructor shows the instruction page before this connection exists, so its change
    // signal was missed; this call checks the Instruction button.
    markShownPage();
    // Refilling the type chooser emits currentTextChanged, first with an empty text, which
    // refreshInsType ignores, and then with the first type, which loads its editor.
    connect(m_cmbInsGroup, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KNEmpression::refreshInsTypes);
    connect(m_cmbInsType, &QComboBox::currentTextChanged, this, &KNEmpression::refreshInsType);
    connect(m_btnInsInfo, &QPushButton::clicked, this, [this] {
        m_stkWgtIns->setCurrentWidget(m_stkWgtIns->currentWidget() == m_pgInsValue
                                          ? m_pgInsInfo : m_pgInsValue);
    });
    // A statement the parameter editor inserts by itself goes out unchanged as statementAdded.
    connect(m_wgtInsValue, &ValueWidget::DirectInsert, this, &KNEmpression::statementAdded);
    connect(m_wgtInsValue, &ValueWidget::SwitchToVar, this, &KNEmpression::changeToVarPage);
    connect(m_btnInsert, &QPushButton::clicked, this, [this] { buildEmpression(false); });
    connect(m_btnReplace, &QPushButton::clicked, this, [this] { buildEmpression(true); });
}

// The module decides which local routines and variables the name lists include. It is also part of
// the cache key of takenNames.
void KNEmpression::setModule(const QString &module)
{
    m_module = module;
    m_wgtInsValue->RefreshContent();
}

// Whether the editor put the last emitted text into the program (it refuses, for one, a
// statement at a cursor inside a declaration); without an editor page an emitted text counts
// as placed.
bool KNEmpression::placed() const
{
    const KNScintilla *page = editor();
    return !page || page->lastInsertPlaced();
}

// The lookup is left to the helper; without a helper instance there is no panel.
KNEmpression *KNEmpression::containing(QWidget *widget)
{
    KNHelper *helper = KNHelper::instance();
    return helper ? helper->empressionOf(widget) : nullptr;
}

// Walks up the parent chain and returns the first KNScintilla found, however deep the panel is
// nested.
KNScintilla *KNEmpression::editor() const
{
    for (QObject *above = parent(); above; above = above->parent()) {
        if (auto *page = qobject_cast<KNScintilla *>(above))
            return page;
    }
    return nullptr;
}

// Groups 15 to 17 (force control, conveyor, playback) are not offered.
void KNEmpression::refreshInsGroups()
{
    m_groupsFilled = true;
    m_cmbInsGroup->clear();
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return;
    for (int group = 0; group < grammar->groupNames.size(); ++group) {
        if (group < FirstHiddenGroup || group > LastHiddenGroup)
            m_cmbInsGroup->addItem(grammar->groupNames.at(group), group);
    }
}

// The group is read from the item's data, not its index: after the hidden range the two differ by
// the number of groups left out. An emptied chooser has no data, which reads as group 0.
void KNEmpression::refreshInsTypes()
{
    const KNGrammar *grammar = KNHelper::grammar();
    const int group = m_cmbInsGroup->currentData().toInt();
    const QList<int> types = grammar ? grammar->groupInstructions.value(group) : QList<int>();
    m_cmbInsType->clear();
    const bool chooser = !types.isEmpty();
    m_lblInsType->setVisible(chooser);
    m_cmbInsType->setVisible(chooser);
    m_btnInsInfo->setVisible(chooser);
    // A new group always brings back the parameter editor, even if the hint text was shown.
    m_stkWgtIns->setCurrentWidget(m_pgInsValue);
    // A group without instruction types is edited as a whole, so the parameter editor gets the
    // group itself and the type chooser is hidden.
    if (!chooser) {
        m_wgtInsValue->setGroup(KNDefines::InsGroup(group));
        return;
    }
    for (int type : types)
        m_cmbInsType->addItem(KNGrammar::instructionTypeName(type), type);
}

void KNEmpression::refreshInsType(QString ins_type)
{
    if (ins_type.isEmpty())
        return;
    // The hint is empty when the grammar has none for the type or no grammar is loaded.
    const int type = KNGrammar::instructionTypeFromName(ins_type);
    const KNGrammar *grammar = KNHelper::grammar();
    m_lblInsInfo->setText(grammar ? grammar->instructionHints.value(type) : QString());
    m_wgtInsValue->setInstruction(KNDefines::InstructionType(type));
}

void KNEmpression::showInsValue()
{
    // Reloads the text of the instruction last parsed or built into the parameter editor.
    m_wgtInsValue->setValue(m_ins.text);
}

void KNEmpression::changeToVarPage(KNDefines::DataType var_type)
{
    // Only logs the requested data type's number; the page shown stays the same.
    debugLine({QStringLiteral("change to: ") + QString::number(int(var_type))});
}

void KNEmpression::analyseStatement(QString statement)
{
    if (!isVisible())
        return;
    const QString line = statement.trimmed();
    const KNGrammar *grammar = KNHelper::grammar();
    if (line.isEmpty() || !grammar)
        return;
    KNVar var;
    KNFunc func;
    KNIns ins;
    // A declaration is tried first and only logged, so such a line leaves both pages as they were;
    // a routine header comes next, then an instruction.
    if (grammar->parseVar(line, &var)) {
        debugLine({QStringLiteral("var line")});
    } else if (grammar->parseFunc(line, &func)) {
        debugLine({QStringLiteral("func line")});
        // A trap routine is always shown with global scope, whatever scope was parsed.
        if (func.type == KNDefines::TRAP)
            func.scope = KNDefines::GLOBAL;
        m_func = func;
        m_stkWgtMain->setCurrentWidget(m_pgFunc);
        m_cmbFuncScope->setCurrentIndex(m_func.scope);
        m_cmbFuncType->setCurrentIndex(m_func.type);
        m_edtFuncName->setText(m_func.name);
    } else if (grammar->findInstruction(line, &ins)) {
        debugLine({QStringLiteral("ins line")});
        m_ins = ins;
        m_stkWgtMain->setCurrentWidget(m_pgIns);
        const int group = m_cmbInsGroup->findData(m_ins.group);
        // A new group index refills the type chooser through refreshInsTypes, so the type is
        // looked up after this. The type change then loads the editor for that instruction before
        // setValue puts the line's values into it.
        m_cmbInsGroup->setCurrentIndex(group);
        // A group that is not offered has no editor to load the line into.
        if (group < 0)
            return;
        m_cmbInsType->setCurrentIndex(m_cmbInsType->findData(m_ins.type));
        m_wgtInsValue->setValue(line);
    } else {
        debugLine({QStringLiteral("unknown line")});
    }
}

void KNEmpression::buildEmpression(bool replace)
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return;
    // A statement built before the panel was ever shown still needs the groups and the first
    // instruction's editor.
    fillGroupsOnce();
    QString text;
    KN::EmpressionType kind = KN::Ins;
    if (m_stkWgtMain->currentWidget() == m_pgFunc) {
        kind = KN::Func;
        const QString name = m_edtFuncName->text();
        // "main" may be created without the name check only while no routine of any module has
        // that name in any letter case.
        const bool newMain = name == QLatin1String("main")
                             && !funcNames(QString()).contains(name, Qt::CaseInsensitive);
        // Replacing a routine without renaming it skips the check, which would otherwise find the
        // routine's own name. Any other name must pass the helper's check; without a helper
        // nothing is built.
        const bool unchanged = replace && name == m_func.name;
        KNHelper *helper = KNHelper::instance();
        if (!newMain && !unchanged
            && (!helper || !helper->checkName(name, tr("function"), 20, true))) {
            return;
        }
        // The scope is taken as the chooser's index but the type through its name, so the type
        // chooser's text must be a name the grammar knows.
        m_func.scope = m_cmbFuncScope->currentIndex();
        m_func.type = KNGrammar::funcTypeFromName(m_cmbFuncType->currentText());
        m_func.name = name;
        text = grammar->composeFunc(m_func);
    } else {
        // The parameter editor decides, with the replace flag, whether its values are complete;
        // when they are not, nothing is built.
        if (!m_wgtInsValue->check(replace))
            return;
        m_ins.type = KNGrammar::instructionTypeFromName(m_cmbInsType->currentText());
        m_ins.text = m_wgtInsValue->value();
        text = m_ins.text;
    }
    debugLine({replace ? QStringLiteral("replace") : QStringLiteral("insert"),
               QStringLiteral("statement"), QString::number(int(kind)), QStringLiteral(":"),
               text});
    // An empty composition emits neither signal.
    if (text.isEmpty())
        return;
    emit empressionBuilded(text, replace, kind);
    // placed() reads how the editor handled the emission just made, so it must be checked after
    // empressionBuilded. The parameter editor then stores names only for text that really went
    // into the program.
    if (placed())
        emit empressionPlaced(text);
}

QStringList KNEmpression::moduleNames() const
{
    KNHelper *helper = KNHelper::instance();
    // The analyser's names at the empty path are the module names; without a helper there are
    // none.
    return helper ? helper->analyser()->names(QString()) : QStringList();
}

QStringList KNEmpression::childNames(const QString &module, const QString &path) const
{
    KNHelper *helper = KNHelper::instance();
    // A path under one module, e.g. module "A" with path "ins.all" reads "A.ins.all".
    return helper ? helper->analyser()->names(module + QLatin1Char('.') + path) : QStringList();
}

// Global routines of every module and the local ones of this module, by kind; every routine
// of every module for the empty kind.
QStringList KNEmpression::funcNames(const QString &func_type) const
{
    QStringList names;
    for (const QString &module : moduleNames()) {
        if (func_type.isEmpty()) {
            names += childNames(module, QStringLiteral("func.all"));
            continue;
        }
        // For module "A" and kind k this reads "A.func.GLOBAL.k", and for the open module also
        // "A.func.LOCAL.k". Lists are appended as read, so duplicates stay.
        names += childNames(module, dotted({QStringLiteral("func.GLOBAL"), func_type}));
        if (module == m_module)
            names += childNames(module, dotted({QStringLiteral("func.LOCAL"), func_type}));
    }
    return names;
}

QStringList KNEmpression::insNames(const QString &ins_key) const
{
    // An empty key reads every instruction name of each module; duplicates across modules stay in
    // the list.
    const QString path = ins_key.isEmpty() ? QStringLiteral("ins.all")
                                           : dotted({QStringLiteral("ins"), ins_key});
    QStringList names;
    for (const QString &module : moduleNames())
        names += childNames(module, path);
    return names;
}

QStringList KNEmpression::varNames(const QString &type_name) const
{
    QStringList names;
    for (const QString &module : moduleNames()) {
        // Every module's global variables of the type and, for the open module only, its local
        // ones.
        names += childNames(module, dotted({QStringLiteral("var.GLOBAL"), type_name}));
        if (module == m_module)
            names += childNames(module, dotted({QStringLiteral("var.LOCAL"), type_name}));
    }
    // Project variables: one entry per element, "[0]" indices dropped.
    doral::ModuleObject *vars = doral::m(QStringLiteral("plova.project.var"));
    // The system records are read first, then the operator's.
    for (const char *list : {"system_list", "_list"}) {
        for (doral::ModuleObject *record : vars->cmobj(QLatin1String(list))->cmobjs()) {
            if (record->cmobj(QStringLiteral("type"))->getString() != type_name)
                continue;
            const QString name = record->cmobj(QStringLiteral("name"))->getString();
            for (const QString &key : record->cmobj(QStringLiteral("value"))->cmobjNames())
                names.append(name + QString(key).remove(QStringLiteral("[0]")));
        }
    }
    // A jointtarget asks for the points whose property is "joint", a robtarget for all the others.
    const bool joint = type_name == QLatin1String("jointtarget");
    if (joint || type_name == QLatin1String("robtarget")) {
        for (doral::ModuleObject *point :
             doral::m(QStringLiteral("plova.project.point._list"))->cmobjs()) {
            const bool isJoint =
                point->cmobj(QStringLiteral("property"))->getString() == QLatin1String("joint");
            if (isJoint == joint)
                names.append(point->cmobj(QStringLiteral("name"))->getString());
        }
    }
    // Tools and work objects are listed by record name from both the system list and the
    // operator's list of their own project node.
    if (type_name == QLatin1String("tool") || type_name == QLatin1String("wobj")) {
        doral::ModuleObject *kind = doral::m(dotted({QStringLiteral("plova.project"), type_name}));
        for (const char *list : {"system_list", "_list"}) {
            for (doral::ModuleObject *record : kind->cmobj(QLatin1String(list))->cmobjs())
                names.append(record->cmobj(QStringLiteral("name"))->getString());
        }
    }
    return names;
}

// Reading the names walks the whole program and project (tens of milliseconds with ten
// thousand points), and a builder proposes names in runs: the set is kept while the
// revisions of the analysis tree and of the project stay.
const QSet<QString> &KNEmpression::takenNames(const QString &type_name) const
{
    KNHelper *helper = KNHelper::instance();
    // Without a helper the analysis revision reads as 0, so the cache then follows only the
    // project and the module.
    const quint64 analysis = helper ? helper->analyser()->revision() : 0;
    const quint64 project = doral::m(QStringLiteral("plova.project"))->revision();
    TakenNames &cache = m_takenNames;
    // Any change of type, module or either revision refills the set. The reference returned is
    // overwritten by the next refill, so a caller must not keep it across calls for another type.
    if (!cache.read || cache.type != type_name || cache.module != m_module
        || cache.analysis != analysis || cache.project != project) {
        // The revisions are taken before the names: a change while they are read is seen
        // next time.
        const QStringList names = varNames(type_name);
        cache.type = type_name;
        cache.module = m_module;
        cache.analysis = analysis;
        cache.project = project;
        cache.read = true;
        // Names repeated across modules and lists count once in the set.
        cache.names = QSet<QString>(names.cbegin(), names.cend());
    }
    return cache.names;
}

// The last number of the start text raised by one (or "0" appended), then raised until the
// name is neither a variable of the type nor taken.
QString KNEmpression::newVarName(const QString &type_name, const QString &start,
                                 const QStringList &taken) const
{
    // With an empty start the name is built on the type name, e.g. type "tool" gives "tool0", and
    // "tool1" if "tool0" is taken.
    QString result = start.isEmpty() ? type_name : start;
    const KNGrammar *grammar = KNHelper::grammar();
    const QStringList numbers = grammar ? grammar->captureAll(start, QStringLiteral("\\s*(-?\\d+)\\s*"))
                                        : QStringList();
    qlonglong n = 0;
    if (!numbers.isEmpty()) {
        const QString digits = numbers.last();
        // E.g. start "p10" gives n 11 and "p11"; start "x-3" gives n -2 and "x-2".
        n = digits.toLongLong() + 1;
        result.replace(digits, QString::number(n));
    } else {
        result += QLatin1Char('0');
    }
    const QSet<QString> &names = takenNames(type_name);
    const QSet<QString> used(taken.cbegin(), taken.cend());
    // Names the caller has already handed out are avoided as well as the cached variables. Each
    // round raises the number in the name by one, e.g. "p11" taken becomes "p12", until a free
    // name is found.
    while (names.contains(result) || used.contains(result)) {
        const QString number = QString::number(n);
        if (!result.contains(number))
            break; // nothing left to count up
        result.replace(number, QString::number(n + 1));
        ++n;
    }
    return result;
}
