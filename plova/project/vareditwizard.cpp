/*
 * Edits one variable held in the "_edit" record. load fills the form from that record. After that,
 * each change to sizes, the shown element or the type is written back at once through m_edit->set,
 * with this wizard as the source. The type combo drives refreshVarType, which may propose a name,
 * shows the type's information and resets the value editor. The dimension buttons and spins drive
 * setDimensions and sizeChanged, and the index buttons open the DMenu whose choice returns through
 * chooseElement. showVarValue moves values between the ValueWidget and the element map, and next
 * validates and commits the variable.
 */
#include "vareditwizard.h"

#include "baseguidepage.h"
#include "editor/dmenu.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/namerules.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plova {

namespace {

// The record being edited, bound to m_edit by the constructor. List holds the saved variables,
// looked up by id in next to find the variable's own record.
const QString Edit = QStringLiteral("plova.project.var._edit");
const QString List = QStringLiteral("plova.project.var._list");

// A checked name may be this long; the station's own proposals stay shorter.
constexpr int MaxNameLength = 20;
// Proposals try the type's name with the numbers below this one.
constexpr int ProposalLimit = 10000;
// The largest size a dimension spin accepts, so indices in a used dimension run from 1 to 999.
constexpr int MaxSize = 999;

// Types whose variables are the project's tools and work objects, or a tool's load: they
// have list pages of their own.
const char *const OwnPages[] = {"load", "tool", "wobj"};

// The index on an index button: "[3]" gives 3.
QString indexText(int index)
{
    return QStringLiteral("[%1]").arg(index);
}

} // namespace

VarEditWizard::VarEditWizard(BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_edit(doral::m(Edit))
{
    // The form must exist before load connects and fills it. m_loading stays true through load so
    // that the type signals it sets off count as the record's own values, not as the user's
    // choice.
    buildForm();
    load();
    m_loading = false;
}

QString VarEditWizard::elementKey(int d1, int d2, int d3)
{
    // Example: (2, 1, 0) gives "[2][1][0]". A variable without arrays keeps its single value under
    // "[0][0][0]".
    return QStringLiteral("[%1][%2][%3]").arg(d1).arg(d2).arg(d3);
}

QString VarEditWizard::typeInformation(const QString &typeName)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QString text =
        grammar ? grammar->dataTypeInfos.value(KNGrammar::dataTypeFromName(typeName)) : QString();
    // An empty text gives the fallback, whether it comes from a missing grammar or from a type
    // without an entry.
    if (text.isEmpty())
        return tr("No definition.");
    // Texts that were kept in GB2312 carry the degree sign as the bytes A1 E3, which read
    // as UTF-8 become two replacement characters.
    return text.replace(QString(2, QChar(QChar::ReplacementCharacter)), QString(QChar(0x00B0)));
}

QStringList VarEditWizard::variableTypes()
{
    const KNGrammar *grammar = KNHelper::grammar();
    // Without a grammar the list is empty and the type combo stays empty.
    QStringList types = grammar ? grammar->dataTypes : QStringList();
    // Removal by name keeps the remaining types in the grammar's order.
    for (const char *own : OwnPages)
        types.removeAll(QLatin1String(own));
    return types;
}

void VarEditWizard::buildForm()
{
    setObjectName(QStringLiteral("VarEditWizard"));
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // The left column gets three parts of the width, and the right column, added at the end, gets
    // two.
    columns->addLayout(left, 3);

    auto *typeBox = new QGroupBox(tr("Variable Type"), this);
    typeBox->setObjectName(QStringLiteral("groupBox_2"));
    auto *typeLayout = new QVBoxLayout(typeBox);
    m_cmbVarType = new QComboBox(typeBox);
    m_cmbVarType->setObjectName(QStringLiteral("cmbVarType"));
    m_cmbVarType->setView(new QListView(m_cmbVarType));
    typeLayout->addWidget(m_cmbVarType);
    left->addWidget(typeBox);

    auto *basic = new QGroupBox(tr("Basic Info"), this);
    basic->setObjectName(QStringLiteral("groupBox"));
    auto *basicLayout = new QGridLayout(basic);
    auto *nameLabel = new QLabel(tr("Name"), basic);
    nameLabel->setObjectName(QStringLiteral("label"));
    m_edtName = newNameEdit(basic);
    auto *descriptionLabel = new QLabel(tr("Description"), basic);
    descriptionLabel->setObjectName(QStringLiteral("label_2"));
    m_edtDescription = newDescriptionEdit(basic);
    auto *dimensionLabel = new QLabel(tr("Dimension"), basic);
    dimensionLabel->setObjectName(QStringLiteral("label_4"));
    auto *dimensions = new QHBoxLayout;
    m_btnPlusD = new QPushButton(QStringLiteral("+"), basic);
    m_btnPlusD->setObjectName(QStringLiteral("btnPlusD"));
    m_btnMinusD = new QPushButton(QStringLiteral("-"), basic);
    m_btnMinusD->setObjectName(QStringLiteral("btnMinusD"));
    m_lblVarNoDim = new QLabel(tr("No Array"), basic);
    m_lblVarNoDim->setObjectName(QStringLiteral("lblVarNoDim"));
    dimensions->addWidget(m_btnPlusD);
    dimensions->addWidget(m_btnMinusD);
    dimensions->addWidget(m_lblVarNoDim);
    for (int k = 0; k < 3; ++k) {
        m_spnD[k] = new senk::Spin(basic);
        m_spnD[k]->setObjectName(QStringLiteral("spnVarD%1").arg(k + 1));
        m_spnD[k]->setAlignment(Qt::AlignCenter);
        // setDimensions later shows only the used spins and raises their minimum to 1.
        m_spnD[k]->setRange(0, MaxSize);
        dimensions->addWidget(m_spnD[k]);
    }
    dimensions->addStretch(1);
    basicLayout->addWidget(nameLabel, 0, 0);
    basicLayout->addWidget(m_edtName, 0, 1);
    basicLayout->addWidget(descriptionLabel, 1, 0);
    basicLayout->addWidget(m_edtDescription, 1, 1);
    basicLayout->addWidget(dimensionLabel, 2, 0);
    basicLayout->addLayout(dimensions, 2, 1);
    left->addWidget(basic);

    auto *select = new QGroupBox(tr("Select Variable"), this);
    select->setObjectName(QStringLiteral("groupBox_3"));
    auto *selectLayout = new QHBoxLayout(select);
    auto *itemLabel = new QLabel(tr("Current Item: "), select);
    itemLabel->setObjectName(QStringLiteral("label_3"));
    m_lblItem = new QLabel(tr("No variable"), select);
    m_lblItem->setObjectName(QStringLiteral("lblItem"));
    // The variable's name, as typed or as the record file holds it.
    m_lblItem->setTextFormat(Qt::PlainText);
    selectLayout->addWidget(itemLabel);
    selectLayout->addWidget(m_lblItem, 1);
    for (int k = 0; k < 3; ++k) {
        // Each index button reads "[0]" until setDimensions sets the shown element.
        m_btnD[k] = new QPushButton(indexText(0), select);
        m_btnD[k]->setObjectName(QStringLiteral("btnD%1").arg(k + 1));
        selectLayout->addWidget(m_btnD[k]);
    }
    left->addWidget(select);

    // The value takes the height of the step: a position has over a dozen fields, and scrolls
    // when even that is not enough.
    auto *right = new QVBoxLayout;
    auto *valueBox = new QGroupBox(tr("Edit Value"), this);
    valueBox->setObjectName(QStringLiteral("grbValue"));
    auto *valueBoxLayout = new QVBoxLayout(valueBox);
    auto *scroll = new QScrollArea(valueBox);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *valueArea = new QWidget(scroll);
    auto *valueColumn = new QVBoxLayout(valueArea);
    valueColumn->setContentsMargins(0, 0, 0, 0);
    auto *valueLayout = new QHBoxLayout;
    m_value = new ValueWidget(this);
    valueLayout->addWidget(m_value);
    valueLayout->addStretch(1);
    valueColumn->addLayout(valueLayout);
    valueColumn->addStretch(1);
    scroll->setWidget(valueArea);
    scroll->viewport()->setAutoFillBackground(false);
    valueArea->setAutoFillBackground(false);
    valueBoxLayout->addWidget(scroll);
    right->addWidget(valueBox, 1);

    auto *infoTitle = new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Variable Infomation")), this);
    infoTitle->setObjectName(QStringLiteral("label_6"));
    m_lblInfo = new QLabel(tr("No Infomationl"), this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblInfo->setWordWrap(true);
    left->addWidget(infoTitle);
    left->addWidget(m_lblInfo);
    left->addStretch(1);
    columns->addLayout(right, 2);

    // The five buttons that change dimensions or indices carry the dynamic property func =
    // "operation", which style sheets can match.
    for (QPushButton *button : {m_btnMinusD, m_btnPlusD, m_btnD[0], m_btnD[1], m_btnD[2]})
        button->setProperty("func", QStringLiteral("operation"));
    m_indexChooser = new DMenu(this);
}

void VarEditWizard::load()
{
    // The current-item label follows the name as it is typed.
    connect(m_edtName, &QLineEdit::textChanged, m_lblItem, &QLabel::setText);
    // Connected before the items are added. Filling the empty combo makes its first type current,
    // so refreshVarType runs while m_loading is still true.
    connect(m_cmbVarType, &QComboBox::currentTextChanged, this, &VarEditWizard::refreshVarType);
    m_cmbVarType->addItems(variableTypes());
    m_indexChooser->close();
    connect(m_btnPlusD, &QPushButton::clicked, this, &VarEditWizard::plusD);
    connect(m_btnMinusD, &QPushButton::clicked, this, &VarEditWizard::minusD);
    for (int k = 0; k < 3; ++k) {
        connect(m_btnD[k], &QPushButton::clicked, this, [this, k] { openIndexChooser(k); });
        connect(m_spnD[k], qOverload<int>(&QSpinBox::valueChanged), this,
                [this, k] { sizeChanged(k); });
    }
    connect(m_indexChooser, &DMenu::selected, this, &VarEditWizard::chooseElement);

    // The stored type must match exactly and case-sensitively. A type not in the list, or none at
    // all, makes findText give -1, and qMax then picks the first entry.
    const int type = m_cmbVarType->findText(m_edit->cmobj(QStringLiteral("type"))->getString(),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_cmbVarType->setCurrentIndex(qMax(type, 0));
    const QString name = m_edit->cmobj(QStringLiteral("name"))->getString();
    // An empty stored name leaves in place the name refreshVarType proposed for the type.
    if (!name.isEmpty())
        m_edtName->setText(name);
    m_edtDescription->setText(m_edit->cmobj(QStringLiteral("description"))->getString());

    int sizes[3];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        // Sizes are read from "d", and a missing entry counts as 0. Example: d = [4, 2, 0] gives
        // count 2.
        sizes[k] = m_edit->rmobj(QStringLiteral("d.#%1").arg(k))->getInt(0);
        count += sizes[k] > 0;
    }
    // clearValues is false, so stored element values are kept. showVarValue(false) then shows the
    // first element, or its default, with nothing to save yet.
    setDimensions(count, sizes[0], sizes[1], sizes[2], false);
    showVarValue(false);
}

doral::ModuleObject *VarEditWizard::values() const
{
    return m_edit->cmobj(QStringLiteral("value"));
}

void VarEditWizard::setElement(const QString &key, const QString &text)
{
    // Written through the record as "value.[i1][i2][i3]", with this wizard as the source of the
    // change.
    m_edit->set(this, QStringLiteral("value.") + key, text);
}

QString VarEditWizard::defaultValue() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    // The default of the type currently chosen, or empty when no grammar is loaded.
    return grammar ? grammar->defaultValue(KNGrammar::dataTypeFromName(m_cmbVarType->currentText()))
                   : QString();
}

void VarEditWizard::setIndex(int k, int index)
{
    // The index array and the button text are always changed together, so the button shows the
    // element that currentKey uses.
    m_index[k] = index;
    m_btnD[k]->setText(indexText(index));
}

QString VarEditWizard::currentKey() const
{
    return elementKey(m_index[0], m_index[1], m_index[2]);
}

void VarEditWizard::setDimensions(int count, int d1, int d2, int d3, bool clearValues)
{
    m_count = count;
    m_lblVarNoDim->setVisible(count < 1);
    const int sizes[3] = {d1, d2, d3};
    QVariantList d;
    for (int k = 0; k < 3; ++k) {
        const bool used = count > k;
        // Blocks valueChanged so that resetting the spins does not run sizeChanged, which would
        // save and move the shown element partway through the change.
        const QSignalBlocker block(m_spnD[k]);
        m_spnD[k]->setVisible(used);
        m_btnD[k]->setVisible(used);
        // A used dimension has at least one element.
        m_spnD[k]->setMinimum(used ? 1 : 0);
        m_spnD[k]->setValue(used ? sizes[k] : 0);
        // The shown element goes back to the first one: index 1 in each used dimension, 0 in each
        // unused one.
        setIndex(k, used ? 1 : 0);
        d.append(m_spnD[k]->value());
    }
    // Example: count 2 with sizes 4 and 2 writes d = [4, 2, 0] and shows [1][1][0].
    m_edit->set(this, QStringLiteral("d"), d);
    if (clearValues)
        values()->clear(this);
}

void VarEditWizard::plusD()
{
    // Adding a dimension resets every size to 1 and drops all element values. With three
    // dimensions in use the click does nothing.
    if (m_count < 3)
        setDimensions(m_count + 1, 1, 1, 1, true);
}

void VarEditWizard::minusD()
{
    // Removing a dimension also resets the sizes and values. With no dimension in use the click
    // does nothing.
    if (m_count > 0)
        setDimensions(m_count - 1, 1, 1, 1, true);
}

QString VarEditWizard::proposedName(const QString &type) const
{
    const KNHelper *helper = KNHelper::instance();
    // The taken names are gathered once: a project may hold thousands of them.
    const QSet<QString> taken = helper ? helper->takenNames() : QSet<QString>();
    for (int i = 0; i < ProposalLimit; ++i) {
        // Example for type "num": "num0", "num1" and so on, until one is short enough, an
        // identifier, and not found among the taken names once case-folded.
        const QString candidate = type + QString::number(i);
        if (candidate.size() <= NameRules::kProposalMaxLength
            && NameRules::isIdentifier(candidate) && !taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
    // When no number below ProposalLimit fits, type plus "0" is used even if taken. checkName in
    // next still tests it.
    return type + QLatin1Char('0');
}

void VarEditWizard::refreshVarType(const QString &var_type)
{
    // A record whose id reads as -1 is a variable not yet in the list.
    const bool isNew = m_edit->cmobj(QStringLiteral("id"))->getInt(-1) < 0;
    // A name is proposed for a new variable only, and never over one the user typed.
    const bool propose = m_loading ? m_edit->cmobj(QStringLiteral("name"))->getString().isEmpty()
                                   : isNew && m_edtName->text() == m_proposedName;
    // Example: a new variable shows "num0". Switching type replaces it while the field still
    // equals m_proposedName, but once the user edits the name it stays.
    if (propose) {
        m_proposedName = proposedName(var_type);
        m_edtName->setText(m_proposedName);
    }
    m_lblInfo->setText(typeInformation(var_type));
    // The value editor switches to the editor of the new type.
    m_value->setVarType(KNDefines::DataType(KNGrammar::dataTypeFromName(var_type)));
    if (!m_loading) {
        // The values entered were of the old type.
        values()->clear(this);
        showVarValue(false);
    }
}

void VarEditWizard::showVarValue(bool save, int d1, int d2, int d3)
{
    if (save) {
        const QString text = m_value->value();
        // An empty editor value is not stored, so an element never entered stays absent and shows
        // the default.
        if (!text.isEmpty())
            setElement(elementKey(d1, d2, d3), text);
    }
    // currentKey follows the index buttons, which callers may already have moved away from d1, d2
    // and d3.
    const QString stored = values()->cmobj(currentKey())->getString();
    m_value->setValue(stored.isEmpty() ? defaultValue() : stored);
}

void VarEditWizard::openIndexChooser(int k)
{
    // The DMenu gets the dimension's size, the shown index and the button. The button comes back
    // as the context in chooseElement.
    m_indexChooser->setRange(m_spnD[k]->value(), m_index[k], m_btnD[k]);
    m_indexChooser->showBelow(m_btnD[k], k == m_count - 1);
}

void VarEditWizard::chooseElement(int d, QPushButton *context)
{
    // The indices are copied before they change so that the editor's value is stored under the
    // element it was entered for.
    const int shown[3] = {m_index[0], m_index[1], m_index[2]};
    for (int k = 0; k < 3; ++k) {
        // Only the dimension whose button opened the chooser moves.
        if (m_btnD[k] == context)
            setIndex(k, d);
    }
    showVarValue(true, shown[0], shown[1], shown[2]);
}

// A size below the element shown moves it to the new last index, keeping what was entered.
void VarEditWizard::sizeChanged(int k)
{
    const int size = m_spnD[k]->value();
    // Growing a size, or shrinking it to no less than the shown index, leaves the shown element
    // alone.
    if (m_index[k] <= size)
        return;
    const int shown[3] = {m_index[0], m_index[1], m_index[2]};
    // Example: with [5] shown and the size cut to 3, the editor's value is stored under
    // "[5][0][0]" and "[3][0][0]" is shown.
    setIndex(k, size);
    showVarValue(true, shown[0], shown[1], shown[2]);
}

bool VarEditWizard::previous()
{
    // Always refuses, so this step offers no way back.
    return false;
}

bool VarEditWizard::next()
{
    const QString name = m_edtName->text();
    const QString stored = m_edit->cmobj(QStringLiteral("name"))->getString();
    // The name is checked only when it is new or changed. Reopening a variable and keeping its
    // name skips the check.
    if (stored.isEmpty() || stored != name) {
        KNHelper *helper = KNHelper::instance();
        const int id = m_edit->cmobj(QStringLiteral("id"))->getInt(-1);
        // A variable already in the list passes its own record to the check. A new one, with id
        // -1, passes null.
        const doral::ModuleObject *own = id < 0 ? nullptr : doral::m(List)->cmobj(id);
        if (helper && !helper->checkName(name, m_cmbVarType->currentText(), MaxNameLength, true,
                                         own))
            return false;
    }
    // The value editor must accept its current text before anything is written.
    if (!m_value->check(false))
        return false;
    setNextStep(QStringLiteral("finish"));

    m_edit->set(this, QStringLiteral("name"), name);
    m_edit->set(this, QStringLiteral("description"), m_edtDescription->text());
    m_edit->set(this, QStringLiteral("type"), m_cmbVarType->currentText());
    int sizes[3];
    QVariantList d;
    for (int k = 0; k < 3; ++k) {
        // Unused dimensions are written as 0, whatever their hidden spins hold.
        sizes[k] = k < m_count ? m_spnD[k]->value() : 0;
        d.append(sizes[k]);
    }
    m_edit->set(this, QStringLiteral("d"), d);
    // The shown element is stored even when its value is empty, unlike in showVarValue.
    setElement(currentKey(), m_value->value());
    dropElementsOutsideSizes(sizes[0], sizes[1], sizes[2]);
    // Example: sizes [3, 2, 0] give "[3][2][0]". A variable without arrays gives "[0][0][0]", so
    // it always has at least one value.
    const QString last = elementKey(sizes[0], sizes[1], sizes[2]);
    if (!values()->hasCmobj(last))
        setElement(last, defaultValue());
    return true;
}

// An element beyond a size (a size made smaller after its value was entered) is no element
// of the variable: the list would offer it and the program would never see it.
void VarEditWizard::dropElementsOutsideSizes(int d1, int d2, int d3)
{
    const int sizes[3] = {d1, d2, d3};
    doral::ModuleObject *elements = values();
    for (const QString &key : elements->cmobjNames()) {
        // Example: "[2][1][0]" loses its outer brackets to become "2][1][0", which splits into
        // "2", "1" and "0".
        const QStringList parts = key.mid(1, key.size() - 2).split(QStringLiteral("]["));
        bool inside = parts.size() == 3;
        for (int k = 0; inside && k < 3; ++k) {
            bool number = false;
            const int index = parts.at(k).toInt(&number);
            // A used dimension keeps indices 1 to its size, and an unused one keeps only 0.
            // Example: with sizes [3, 0, 0], "[4][0][0]" and "[1][1][0]" are both removed.
            inside = number && (sizes[k] > 0 ? index >= 1 && index <= sizes[k] : index == 0);
        }
        if (!inside)
            elements->remove(this, key);
    }
}

} // namespace plova
