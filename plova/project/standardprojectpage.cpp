/*
 * Builds a read-only page that shows the predefined user frame, tool and work object as described
 * groups, and the predefined speed and zone variables as two tables. The constructor lays out the
 * form with empty tables; the first idle() fills them once from "plova.project.var.system_list",
 * sending each element to the table whose type it carries. Each value is split into fields by the
 * language grammar's template for its data type, and each field gets its unit. render() refits the
 * tables and sets their heights, header height and minimum column width.
 */
#include "standardprojectpage.h"

#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "robot/settingform.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/thememanager.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plova {

namespace {

// Must equal the context of the QT_TRANSLATE_NOOP marks in Tables, or translate() finds no
// translation and shows the source text.
const char *const Context = "plova::StandardProjectPage";

// One table of predefined variables: the variable type it shows, its language data type,
// its header texts and the unit after each field (column 1 on), in UTF-8.
struct VariableTable
{
    const char *type;
    // Passed to the grammar both for the value template and for parsing the value.
    int dataType;
    const char *objectName;
    int columnCount;
    // Only the first columnCount entries are read; the rest stay null.
    const char *columns[6];
    // units[i] follows field i, which goes in column i + 1, so a table has columnCount - 1 units.
    const char *units[5];
};

// Raw UTF-8 bytes: fillTables converts units with QString::fromUtf8, so they must not pass through
// a Latin-1 conversion.
#define DEGREES_PER_SECOND "\xC2\xB0/s"

// The order is relied on: fillTables sends index 0 to m_speeds and index 1 to m_zones, and
// searches only these two entries.
const VariableTable Tables[] = {
    {"speed", KNDefines::SPEED, "tblWgtSpeed", 6,
     {QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Name"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Joint velocity percentage"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "TCP linear velocity"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Space rotation velocity"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "External joint angular velocity"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "External joint linear velocity")},
     {"%", "mm/s", DEGREES_PER_SECOND, DEGREES_PER_SECOND, "mm/s"}},
    {"zone", KNDefines::ZONE, "tblWgtZone", 3,
     {QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Name"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Cartesian turning area size"),
      QT_TRANSLATE_NOOP("plova::StandardProjectPage", "Turn percentage")},
     {"mm", "%"}},
};

#undef DEGREES_PER_SECOND

// An empty table with translated headers that the user can neither edit nor select in; fillTables
// adds its rows.
QTableWidget *variableTable(const VariableTable &table, QWidget *parent)
{
    auto *widget = new QTableWidget(0, table.columnCount, parent);
    widget->setObjectName(QLatin1String(table.objectName));
    QStringList headers;
    for (int column = 0; column < table.columnCount; ++column)
        headers.append(QCoreApplication::translate(Context, table.columns[column]));
    widget->setHorizontalHeaderLabels(headers);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionMode(QAbstractItemView::NoSelection);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setAlternatingRowColors(true);
    widget->setShowGrid(false);
    widget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Long header texts in narrow columns wrap instead of being cut on both sides.
    widget->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    return widget;
}

// A group with one predefined record: its name and what it is.
QGroupBox *recordGroup(const QString &objectName, const QString &title, const QString &name,
                       const QString &description, QWidget *parent)
{
    // The record's name goes in column 0, and its wrapped description in column 1, which takes all
    // spare width.
    QGroupBox *box = settingGroup(objectName, title, parent);
    auto *grid = new QGridLayout(box);
    auto *text = new QLabel(description, box);
    text->setWordWrap(true);
    grid->addWidget(new QLabel(name, box), 0, 0);
    grid->addWidget(text, 0, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// The field texts of a value, in the order of its type's template; empty texts when the
// value does not parse.
QStringList fieldTexts(const QString &value, int dataType)
{
    // Without a grammar no value can be split, so rows then show only their names.
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return QStringList();
    // The field names marked with dollar signs in the type's template, in template order; this
    // order decides which column each field lands in.
    const QStringList fields = grammar->captureAll(grammar->valueTemplate(dataType),
                                                   QStringLiteral("\\$(.*)\\$"), true);
    QHash<QString, QString> values;
    grammar->parseValue(value, dataType, &values);
    QStringList texts;
    // A field the parse did not yield gives an empty text, so the result always has one entry per
    // template field.
    for (const QString &field : fields)
        texts.append(values.value(field));
    return texts;
}

} // namespace

// The page is registered under the key "system_var", and its title is its label.
StandardProjectPage::StandardProjectPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("system_var"), tr("Predefined Parameters"),
                              parentWidget, parent)
{
    buildForm();
    setTitle(label());
}

void StandardProjectPage::buildForm()
{
    contentWgt()->setObjectName(QStringLiteral("StandardProjectPage"));
    const QString note = QStringLiteral("<p><b>%1</b></p><p>%2</p><p>%3</p>")
                             .arg(tr("Predefined Parameters"),
                                  tr("Including basic coordinate with a series of speed and "
                                     "zone configurations, by means of these standard "
                                     "variables you are now able insert motion commands."),
                                  tr("Editing predefiend parameters is currently forbidden for "
                                     "any user, in order to garantee basic correctness of "
                                     "standard vaiables."));
    QWidget *content = contentWgt();
    // Every group goes into the left column, in the order added.
    const SettingColumns columns = settingColumns(content, note);
    columns.left->addWidget(recordGroup(
        QStringLiteral("grbUserFrame"), tr("User Frame"), QStringLiteral("userframe0"),
        tr("The user frame with unit matrix, coincides with base coordinate system"), content));
    columns.left->addWidget(recordGroup(
        QStringLiteral("grbTool"), tr("Tool"), QStringLiteral("tool0"),
        tr("The robot holded tool with unit matrix, coincides with flange coordinate system"),
        content));
    columns.left->addWidget(recordGroup(
        QStringLiteral("grbWobj"), tr("Wobj"), QStringLiteral("wobj0"),
        tr("The work object on the default user frame, coincides with base coordinate system"),
        content));

    QGroupBox *variables = settingGroup(QStringLiteral("grbVariables"), tr("Variables"), content);
    auto *layout = new QVBoxLayout(variables);
    layout->addWidget(new QLabel(tr("System predefines common speed variables as follows"),
                                 variables));
    m_speeds = variableTable(Tables[0], variables);
    layout->addWidget(m_speeds);
    layout->addWidget(new QLabel(tr("System predefines common zone variables as follows"),
                                 variables));
    m_zones = variableTable(Tables[1], variables);
    layout->addWidget(m_zones);
    columns.left->addWidget(variables);
    // The stretch holds the groups at the top when the page is taller than they are.
    columns.left->addStretch(1);
}

void StandardProjectPage::idle()
{
    mestra::BaseSettingPage::idle();
    // The tables are filled on the first idle only; later idles do nothing.
    if (!m_filled)
        fillTables();
}

// The predefined list is read-only and comes with the template: it is read once.
void StandardProjectPage::fillTables()
{
    // Set before reading, so an empty list is never read twice either.
    m_filled = true;
    const doral::ModuleObject *list = doral::m(QStringLiteral("plova.project.var.system_list"));
    for (const doral::ModuleObject *element : list->cmobjs()) {
        const QString type = element->cmobj(QStringLiteral("type"))->getString();
        // A linear search of the two Tables entries; for example, type "zone" stops at which = 1.
        // An unknown type reaches 2 and its element is skipped.
        int which = 0;
        while (which < 2 && type != QLatin1String(Tables[which].type))
            ++which;
        if (which == 2)
            continue;
        const VariableTable &kind = Tables[which];
        QTableWidget *table = which == 0 ? m_speeds : m_zones;
        const int row = table->rowCount();
        table->insertRow(row);
        // The name always fills column 0; the fields follow from column 1.
        QStringList cells(element->cmobj(QStringLiteral("name"))->getString());
        const QStringList fields = fieldTexts(
            element->rmobj(QStringLiteral("value.[0][0][0]"))->getString(), kind.dataType);
        // Fields beyond the table's columns are dropped: a zone value that splits into three
        // fields shows only the first two, with "mm" and "%".
        for (int i = 0; i < fields.size() && i + 1 < kind.columnCount; ++i)
            cells.append(fields.at(i) + QString::fromUtf8(kind.units[i]));
        // cells.value() gives an empty text past the end, so a value that did not parse still gets
        // an item, blank, in every column.
        for (int column = 0; column < table->columnCount(); ++column) {
            auto *item = new QTableWidgetItem(cells.value(column));
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, item);
        }
        table->setRowHeight(row, mestra::ThemeManager::getSize(36));
    }
    resizeTables();
}

void StandardProjectPage::resizeTables()
{
    for (QTableWidget *table : {m_speeds, m_zones}) {
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
    }
}

void StandardProjectPage::render()
{
    // The contents are refitted first, since the theme or language may have changed since the
    // tables were filled.
    resizeTables();
    mestra::BaseSettingPage::render();
    for (QTableWidget *table : {m_speeds, m_zones}) {
        table->setFixedHeight(mestra::ThemeManager::getSize(360));
        // Room for a header text wrapped onto four lines.
        QHeaderView *header = table->horizontalHeader();
        // Four lines of the header's font plus a themed gap, so a title wrapped onto four lines
        // still fits.
        header->setMinimumHeight(4 * header->fontMetrics().lineSpacing()
                                 + mestra::ThemeManager::getSize(8));
        // No column narrower than the longest word of its title ("percentage"), in the
        // theme's font: a narrow table scrolls rather than cut a word.
        const int margin =
            header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // One width per table: the longest single word over all of its titles sets the minimum for
        // every column.
        int widest = 0;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString title = table->horizontalHeaderItem(column)
                                      ? table->horizontalHeaderItem(column)->text()
                                      : QString();
            for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = qMax(widest, header->fontMetrics().horizontalAdvance(word));
        }
        // For example, a widest word of 80 pixels with a margin of 4 gives 88 plus the themed
        // extra as each column's minimum width.
        header->setMinimumSectionSize(widest + 2 * margin + mestra::ThemeManager::getSize(4));
    }
}

} // namespace plova
