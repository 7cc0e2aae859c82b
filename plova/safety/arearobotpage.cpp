/*
 * Edits one safety area: the switch that turns it on, its type (box or planes), its action, and
 * then either the box limits and side or a table of planes. The form is built on first show. The
 * type combo box shows the box group or the plane groups, and the switch locks every parameter
 * group while the area is on. loadForm copies the node into the widgets. saveForm checks the
 * collaboration rule and reads every plane cell back before writing anything, and refuse turns the
 * switch back off when a save fails. The three-point group reads robot positions into its point
 * buttons, and calcPlane turns them into the point and normal of the selected row.
 */
#include "arearobotpage.h"

#include "robot/settingform.h"

#include <core/doral.h>
#include <core/finitenumber.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace plova {

// The form's texts translate in the context of its description, "AreaRobotPage"; the texts
// set while the page runs in the context of the class.

namespace {

// Context under which the form's own texts are looked up.
const char *const Form = "AreaRobotPage";

// Key suffixes under "box."; the min-then-max order per axis matches the order of m_limits, so
// index i pairs a field with its key.
const char *const Limits[6] = {"x_min", "x_max", "y_min", "y_max", "z_min", "z_max"};
// Keys of a plane's point and vector maps, and the axis part of the limit fields' object names.
const char *const Axes[3] = {"x", "y", "z"};

// A plane record's cells: point x, y, z then vector x, y, z, after the side in column 0.
enum Column { SlideColumn, PointColumn = 1, VectorColumn = 4, Columns = 7 };

QString generalNumber(double value)
{
    // Up to six significant digits: 1234.5678 shows as "1234.57". Because saving reads the table
    // text back, a loaded plane is saved at this precision.
    return QString::number(value, 'g', 6);
}

QString fixedNumber(double value)
{
    // Three decimals: 0.0004 gives "0.000", the text the collinearity test in calcPlane compares
    // against.
    return QString::number(value, 'f', 3);
}

QVariantMap xyz(const double values[3])
{
    // Turns three numbers into a map with keys "x", "y" and "z", the shape of a plane's point and
    // vector.
    QVariantMap map;
    for (int i = 0; i < 3; ++i)
        map.insert(QLatin1String(Axes[i]), values[i]);
    return map;
}

// Dynamic property names on each point button that hold the captured position. An unset one reads
// as an invalid QVariant, which calcPlane rejects.
const char *const PointX = "_pos_x";
const char *const PointY = "_pos_y";
const char *const PointZ = "_pos_z";

} // namespace

AreaRobotPage::AreaRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("area"), tr("Safe Area"), QStringLiteral("area"), centre,
                      module)
{
    setTitle(label());
    // The type combo box starts at index 0 and emits nothing for it, so the plane groups are
    // hidden by hand to match the box type.
    buildFormOnFirstShow([this] {
        buildForm();
        m_planes->hide();
        m_current->hide();
        connect(m_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &AreaRobotPage::showType);
        enableAutoSave(false, m_current);
        // Turning the area on or off from the switch locks or unlocks the parameter groups at
        // once.
        connect(m_btnEnable, &senk::EnableButton::enabled, this, &AreaRobotPage::lockGroups);
    });
}

AreaRobotPage::~AreaRobotPage() = default;

void AreaRobotPage::buildForm()
{
    QWidget *form = newForm(QLatin1String(Form));
    form->setWindowTitle(QCoreApplication::translate("AreaRobotPage", "Form"));

    auto *enableBox = new QGroupBox(QCoreApplication::translate("AreaRobotPage", "Enable"), form);
    enableBox->setObjectName(QStringLiteral("groupBox"));
    m_btnEnable = switchRow(enableBox, QCoreApplication::translate("AreaRobotPage", "Open"));

    auto *column = new QVBoxLayout(form);
    column->addWidget(enableBox);
    column->addWidget(buildAreaSettings(form));
    column->addWidget(buildBox(form));
    column->addWidget(buildPlanes(form));
    column->addWidget(buildCurrentPlane(form));
    column->addStretch(1);
}

QGroupBox *AreaRobotPage::buildAreaSettings(QWidget *form)
{
    m_settings =
        new QGroupBox(QCoreApplication::translate("AreaRobotPage", "Area Settings"), form);
    m_settings->setObjectName(QStringLiteral("groupBox_2"));
    m_type = new QComboBox(m_settings);
    m_type->setObjectName(QStringLiteral("cmbType"));
    m_type->addItems({QCoreApplication::translate("AreaRobotPage", "Box Area"),
                      QCoreApplication::translate("AreaRobotPage", "Plane Point Vector Area")});
    m_action = new QComboBox(m_settings);
    m_action->setObjectName(QStringLiteral("cmbAction"));
    m_action->addItems({QCoreApplication::translate("AreaRobotPage", "Collaboration Action"),
                        QCoreApplication::translate("AreaRobotPage", "Stop 1 Action")});
    auto *grid = new QGridLayout(m_settings);
    grid->addWidget(namedLabel(QStringLiteral("label_2"),
                               QCoreApplication::translate("AreaRobotPage", "Type"), m_settings),
                    0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("label_3"),
                               QCoreApplication::translate("AreaRobotPage", "Action"), m_settings),
                    1, 0);
    grid->addWidget(m_action, 1, 1);
    grid->setColumnStretch(1, 1);
    return m_settings;
}

QGroupBox *AreaRobotPage::buildBox(QWidget *form)
{
    m_box = new QGroupBox(QCoreApplication::translate("AreaRobotPage", "Box Parameters"), form);
    m_box->setObjectName(QStringLiteral("grbBox"));
    auto *grid = new QGridLayout(m_box);
    auto *slide = new QWidget(m_box);
    auto *slideRow = new QHBoxLayout(slide);
    slideRow->setContentsMargins(0, 0, 0, 0);
    m_inside = new QRadioButton(QCoreApplication::translate("AreaRobotPage", "Inside"), slide);
    m_inside->setObjectName(QStringLiteral("rdbBPlus"));
    // Both radio buttons share one parent widget, so they exclude each other; inside is the
    // default.
    m_inside->setChecked(true);
    m_outside = new QRadioButton(QCoreApplication::translate("AreaRobotPage", "Outside"), slide);
    m_outside->setObjectName(QStringLiteral("rdbBMinus"));
    slideRow->addWidget(m_inside);
    slideRow->addWidget(m_outside);
    slideRow->addStretch(1);
    grid->addWidget(namedLabel(QStringLiteral("label_4"),
                               QCoreApplication::translate("AreaRobotPage", "Slide"), m_box),
                    0, 0);
    grid->addWidget(slide, 0, 1, 1, 5);

    const char *const rowLabels[3] = {"label_6", "label_9", "label_10"};
    const char *const dashes[3] = {"label_5", "label_7", "label_8"};
    const QString axisTexts[3] = {QCoreApplication::translate("AreaRobotPage", "X"),
                                  QCoreApplication::translate("AreaRobotPage", "Y"),
                                  QCoreApplication::translate("AreaRobotPage", "Z")};
    // The "mm" labels are named label_14 to label_19, two per axis.
    int unit = 14;
    for (int axis = 0; axis < 3; ++axis) {
        const int row = axis + 1;
        grid->addWidget(namedLabel(QLatin1String(rowLabels[axis]), axisTexts[axis], m_box), row,
                        0);
        // Appended min then max for each axis, giving the order x min, x max, y min, y max, z min,
        // z max, which Limits follows; both bounds range from −10000 to 10000.
        m_limits << numberField(QStringLiteral("dspnB%1Min").arg(Axes[axis]), -10000, 10000, m_box)
                 << numberField(QStringLiteral("dspnB%1Max").arg(Axes[axis]), -10000, 10000,
                                m_box);
        // Columns of a row: 1 min, 2 unit, 3 dash, 4 max, 5 unit.
        grid->addWidget(m_limits.at(2 * axis), row, 1);
        grid->addWidget(namedLabel(QStringLiteral("label_%1").arg(unit++),
                                   QCoreApplication::translate("AreaRobotPage", "mm"), m_box),
                        row, 2);
        grid->addWidget(namedLabel(QLatin1String(dashes[axis]), QStringLiteral("-"), m_box), row,
                        3);
        grid->addWidget(m_limits.at(2 * axis + 1), row, 4);
        grid->addWidget(namedLabel(QStringLiteral("label_%1").arg(unit++),
                                   QCoreApplication::translate("AreaRobotPage", "mm"), m_box),
                        row, 5);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return m_box;
}

QGroupBox *AreaRobotPage::buildPlanes(QWidget *form)
{
    m_planes =
        new QGroupBox(QCoreApplication::translate("AreaRobotPage", "Plane Parameters"), form);
    m_planes->setObjectName(QStringLiteral("grbPlane"));
    // No rows at first; loadForm and the add button create them.
    m_table = new QTableWidget(0, Columns, m_planes);
    m_table->setObjectName(QStringLiteral("tblWgt"));
    m_table->setHorizontalHeaderLabels({QCoreApplication::translate("AreaRobotPage", "Slide"),
                                        QCoreApplication::translate("AreaRobotPage", "Point.X"),
                                        QCoreApplication::translate("AreaRobotPage", "Point.Y"),
                                        QCoreApplication::translate("AreaRobotPage", "Point.Z"),
                                        QCoreApplication::translate("AreaRobotPage", "Vector.X"),
                                        QCoreApplication::translate("AreaRobotPage", "Vector.Y"),
                                        QCoreApplication::translate("AreaRobotPage", "Vector.Z")});
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The side column fits its text, and the six number columns share the rest.
    m_table->horizontalHeader()->setSectionResizeMode(SlideColumn, QHeaderView::ResizeToContents);

    auto *add = new QPushButton(QIcon(QStringLiteral(":/plova/images/project/add.png")), QString(),
                                m_planes);
    add->setObjectName(QStringLiteral("btnAddPlane"));
    auto *remove = new QPushButton(QIcon(QStringLiteral(":/plova/images/project/remove.png")),
                                   QString(), m_planes);
    remove->setObjectName(QStringLiteral("btnRemovePlane"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {add, remove}) {
        button->setProperty("func", QStringLiteral("operation"));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(m_planes);
    column->addWidget(m_table);
    column->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &AreaRobotPage::addPlane);
    connect(remove, &QPushButton::clicked, this, &AreaRobotPage::removePlane);
    // Only the new current row is used, and it is −1 when no row is current.
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row) { showCurrentPlane(row); });
    return m_planes;
}

QGroupBox *AreaRobotPage::buildCurrentPlane(QWidget *form)
{
    m_current =
        new QGroupBox(QCoreApplication::translate("AreaRobotPage", "Three Point Method"), form);
    m_current->setObjectName(QStringLiteral("grbCurPlane"));
    auto *grid = new QGridLayout(m_current);
    m_currentName =
        namedLabel(QStringLiteral("lblCurPlane"),
                   QCoreApplication::translate("AreaRobotPage", "No Plane"), m_current);
    grid->addWidget(namedLabel(QStringLiteral("label_11"),
                               QCoreApplication::translate("AreaRobotPage", "Selected Plane"),
                               m_current),
                    0, 0);
    grid->addWidget(m_currentName, 0, 1);

    auto *slide = new QWidget(m_current);
    auto *slideRow = new QHBoxLayout(slide);
    slideRow->setContentsMargins(0, 0, 0, 0);
    m_currentPlus = new QRadioButton(QCoreApplication::translate("AreaRobotPage", "Plus"), slide);
    m_currentPlus->setObjectName(QStringLiteral("rdbCurPlus"));
    m_currentPlus->setChecked(true);
    m_currentMinus =
        new QRadioButton(QCoreApplication::translate("AreaRobotPage", "Minus"), slide);
    m_currentMinus->setObjectName(QStringLiteral("rdbCurMinus"));
    slideRow->addWidget(m_currentPlus);
    slideRow->addWidget(m_currentMinus);
    slideRow->addStretch(1);
    grid->addWidget(namedLabel(QStringLiteral("label_13"),
                               QCoreApplication::translate("AreaRobotPage", "Slide"), m_current),
                    1, 0);
    grid->addWidget(slide, 1, 1);

    const QString pointTexts[3] = {
        QCoreApplication::translate("AreaRobotPage", "Point 1: No Point"),
        QCoreApplication::translate("AreaRobotPage", "Point 2: No Point"),
        QCoreApplication::translate("AreaRobotPage", "Point 3: No Point")};
    auto *points = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(pointTexts[i], m_current);
        button->setObjectName(QStringLiteral("btnPoint%1").arg(i + 1));
        button->setProperty("func", QStringLiteral("operation"));
        // Point number, 1 to 3, shown in the button text once a position is read.
        button->setProperty("_btn_id", i + 1);
        connect(button, &QPushButton::clicked, this, &AreaRobotPage::getPoint);
        addWhole(points, button);
        m_points << button;
    }
    grid->addLayout(points, 2, 0, 1, 2);
    auto *calc = new QPushButton(
        QCoreApplication::translate("AreaRobotPage", "Save To Current Plane"), m_current);
    calc->setObjectName(QStringLiteral("btnCalc"));
    connect(calc, &QPushButton::clicked, this, &AreaRobotPage::calcPlane);
    auto *calcRow = new QHBoxLayout;
    calcRow->addWidget(calc);
    calcRow->addStretch(1);
    grid->addLayout(calcRow, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return m_current;
}

void AreaRobotPage::render()
{
    buildFormIfDue();
    // Fixed height from the theme, set before the base render.
    m_table->setFixedHeight(mestra::ThemeManager::getSize(200));
    SafetyRobotPage::render();
    // No column narrower than its title (a large font, a narrow page): the table scrolls
    // sideways instead.
    QHeaderView *header = m_table->horizontalHeader();
    // Polished first so that the font metrics reflect the styled header font.
    header->ensurePolished();
    int widest = 0;
    for (int column = 0; column < m_table->columnCount(); ++column) {
        if (const QTableWidgetItem *title = m_table->horizontalHeaderItem(column))
            widest = qMax(widest, header->fontMetrics().horizontalAdvance(title->text()));
    }
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Example: the widest title is 80 pixels with a margin of 4, so no section goes below 88.
    header->setMinimumSectionSize(widest + 2 * margin);
}

void AreaRobotPage::showType(int type)
{
    // Index 0 shows only the box group and 1 only the plane groups; any other index hides all
    // three.
    m_box->setVisible(type == 0);
    m_planes->setVisible(type == 1);
    m_current->setVisible(type == 1);
}

// Parameters are edited while the area is off.
void AreaRobotPage::lockGroups(bool on)
{
    // On means every parameter group is disabled.
    for (QGroupBox *group : {m_settings, m_box, m_planes, m_current})
        group->setEnabled(!on);
}

bool AreaRobotPage::loadForm()
{
    const doral::ModuleObject *node = mobj();
    const bool on = node->rmobj(QStringLiteral("enable"))->getBool();
    // The switch is redrawn only when it differs; the lock then follows what the switch shows.
    if (on != m_btnEnable->getIsEnabled())
        showSwitch(m_btnEnable, on);
    lockGroups(m_btnEnable->getIsEnabled());
    // Setting the index emits currentIndexChanged only on a real change, which calls showType.
    m_type->setCurrentIndex(node->rmobj(QStringLiteral("type"))->getInt());
    m_action->setCurrentIndex(node->rmobj(QStringLiteral("action"))->getInt());
    // True means inside.
    const bool inside = node->rmobj(QStringLiteral("box.slide"))->getBool();
    m_inside->setChecked(inside);
    m_outside->setChecked(!inside);
    for (int i = 0; i < 6; ++i)
        m_limits.at(i)->setValue(
            node->rmobj(QStringLiteral("box.") + QLatin1String(Limits[i]))->getDouble());
    // All rows are removed before the node's planes are appended, so the table mirrors the node.
    while (m_table->rowCount() > 0)
        m_table->removeRow(0);
    for (const QVariant &plane : node->rmobj(QStringLiteral("plane"))->get().toList())
        appendPlane(plane.toMap());
    return true;
}

bool AreaRobotPage::saveForm()
{
    doral::ModuleObject *node = mobj();
    const bool on = m_btnEnable->getIsEnabled();
    // Only an area that is on, with action 0 ("Collaboration Action"), needs collaboration on; an
    // area that is off, or one with the Stop 1 action, goes through.
    if (on && m_action->currentIndex() == 0
        && !doral::m(QStringLiteral("plova.robot.collaboration.enable"))->getBool())
        return refuse(tr("Please enable collaboration!"));
    QVariantList planes;
    // Every cell is read before any set, so a refused save writes nothing.
    if (!planesFromTable(&planes))
        return false;
    node->set(this, QStringLiteral("enable"), on);
    node->set(this, QStringLiteral("type"), m_type->currentIndex());
    node->set(this, QStringLiteral("action"), m_action->currentIndex());
    node->set(this, QStringLiteral("box.slide"), m_inside->isChecked());
    for (int i = 0; i < 6; ++i)
        node->set(this, QStringLiteral("box.") + QLatin1String(Limits[i]),
                  m_limits.at(i)->value());
    node->set(this, QStringLiteral("plane"), planes);
    return true;
}

// A refused save must not leave the switch showing an area that the controller has off.
bool AreaRobotPage::refuse(const QString &message)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), message);
    // Acts only when the switch shows on but the node holds off; otherwise the switch is left as
    // it is.
    if (m_btnEnable->getIsEnabled() && !mobj()->rmobj(QStringLiteral("enable"))->getBool()) {
        showSwitch(m_btnEnable, false);
        lockGroups(false);
    }
    // Always false, so callers can return refuse(...) directly.
    return false;
}

void AreaRobotPage::appendPlane(const QVariantMap &plane)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // A missing side means Plus; addPlane passes an empty map and gets Plus with six zeros.
    const bool plus = plane.value(QStringLiteral("slide"), true).toBool();
    // Texts follow the column order: side, point x, y, z, then vector x, y, z.
    QStringList texts{plus ? tr("Plus") : tr("Minus")};
    for (const char *part : {"point", "vector"}) {
        const QVariantMap values = plane.value(QLatin1String(part)).toMap();
        for (const char *axis : Axes)
            texts << generalNumber(values.value(QLatin1String(axis)).toDouble());
    }
    for (int column = 0; column < Columns; ++column) {
        auto *item = new QTableWidgetItem(texts.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, column, item);
    }
}

// A typo must not move or flip a safety plane: a cell that does not read as what it holds
// refuses the save.
bool AreaRobotPage::planesFromTable(QVariantList *planes)
{
    // The same translated texts appendPlane and calcPlane write, compared after trimming.
    const QString plus = tr("Plus");
    const QString minus = tr("Minus");
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto text = [this, row](int column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            // A row without an item in some column reads that cell as empty text.
            return item ? item->text().trimmed() : QString();
        };
        const QString slide = text(SlideColumn);
        bool valid = slide == plus || slide == minus;
        double numbers[6] = {};
        // Reads columns 1 to 6 into numbers[0..5] and stops at the first cell that fails.
        for (int i = 0; valid && i < 6; ++i)
            numbers[i] = doral::finiteNumber(text(PointColumn + i), &valid);
        // Rows are numbered from 1 in the message.
        if (!valid)
            return refuse(tr("Plane %1: invalid value.").arg(row + 1));
        // Any side other than Minus here is Plus, since the side was already checked to be one of
        // the two.
        planes->append(QVariantMap{{QStringLiteral("slide"), slide != minus},
                                   {QStringLiteral("point"), xyz(numbers)},
                                   {QStringLiteral("vector"), xyz(numbers + 3)}});
    }
    return true;
}

void AreaRobotPage::addPlane()
{
    appendPlane(QVariantMap());
}

void AreaRobotPage::removePlane()
{
    // −1 when no row is current.
    const int row = m_table->currentRow();
    if (row < 0) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please select one plane."));
        return;
    }
    // Marks the table as edited before the row goes, so that the removal is saved.
    if (QTableWidgetItem *first = m_table->item(row, SlideColumn))
        first->setText(QStringLiteral("..."));
    m_table->removeRow(row);
}

void AreaRobotPage::showCurrentPlane(int row)
{
    // Checking the radio buttons is display only and must not count as an edit.
    LoadGuard guard(this);
    const bool exists = row >= 0 && row < m_table->rowCount();
    m_currentName->setText(exists ? tr("Plane %1").arg(row + 1) : tr("No Plane"));
    const QTableWidgetItem *first = exists ? m_table->item(row, SlideColumn) : nullptr;
    // With no row the side shows Plus; with a row it shows Plus only when the first cell reads
    // exactly Plus.
    const bool plus = !exists || (first && first->text() == tr("Plus"));
    m_currentPlus->setChecked(plus);
    m_currentMinus->setChecked(!plus);
}

void AreaRobotPage::getPoint()
{
    // One of the three point buttons; anything else does nothing.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    double position[3];
    // On a failed read, the button keeps its earlier point and text.
    if (!readRobotPosition(position))
        return;
    // Full values are stored; only the text is rounded to three decimals.
    button->setProperty(PointX, position[0]);
    button->setProperty(PointY, position[1]);
    button->setProperty(PointZ, position[2]);
    button->setText(
        tr("Point %1: (x: %2, y: %3, z: %4)")
            .arg(button->property("_btn_id").toInt())
            .arg(fixedNumber(position[0]), fixedNumber(position[1]), fixedNumber(position[2])));
}

void AreaRobotPage::calcPlane()
{
    const int row = m_table->currentRow();
    if (row < 0) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please select one plane."));
        return;
    }
    double p[3][3];
    for (int i = 0; i < 3; ++i) {
        const QVariant values[3] = {m_points.at(i)->property(PointX),
                                    m_points.at(i)->property(PointY),
                                    m_points.at(i)->property(PointZ)};
        for (int axis = 0; axis < 3; ++axis) {
            // A point that was never read stops the whole calculation with one warning.
            if (!values[axis].isValid()) {
                mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                                tr("Point value is empty!"));
                return;
            }
            p[i][axis] = values[axis].toDouble();
        }
    }
    double u[3], w[3];
    for (int axis = 0; axis < 3; ++axis) {
        // u = P2 − P1 and w = P3 − P1; n = u × w is the normal. Example: P1 = (0,0,0), P2 =
        // (100,0,0), P3 = (0,100,0) give n = (0,0,10000).
        u[axis] = p[1][axis] - p[0][axis];
        w[axis] = p[2][axis] - p[0][axis];
    }
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                         u[0] * w[1] - u[1] * w[0]};
    // A normal that is nought as written, or against the spread of the points, is no plane
    // (a point measured twice, three points on one line).
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double spread = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2])
                          * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // Absolute values keep a tiny negative component from writing as "-0.000", which would not
    // match "0.000".
    const bool noughtAsWritten = fixedNumber(std::abs(n[0])) == fixedNumber(0)
                                 && fixedNumber(std::abs(n[1])) == fixedNumber(0)
                                 && fixedNumber(std::abs(n[2])) == fixedNumber(0);
    // |u × w| = |u||w|·sin θ, so this holds when the angle between u and w is almost zero or a
    // difference is zero. In the example, 10000 is far above 1e-9 × 10000.
    if (noughtAsWritten || length <= 1e-9 * spread) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("The three points lie on one line."));
        return;
    }
    // The row gets the chosen side, the first point as the plane point, and the normal unscaled:
    // (0, 0, 10000.000) in the example.
    QStringList texts{m_currentPlus->isChecked() ? tr("Plus") : tr("Minus")};
    for (int axis = 0; axis < 3; ++axis)
        texts << fixedNumber(p[0][axis]);
    for (int axis = 0; axis < 3; ++axis)
        texts << fixedNumber(n[axis]);
    for (int column = 0; column < Columns; ++column) {
        QTableWidgetItem *item = m_table->item(row, column);
        // Rows made by appendPlane have every item; missing ones are created here so that every
        // column is written.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(row, column, item);
        }
        item->setText(texts.at(column));
    }
}

} // namespace plova
