/*
 * Builds the "3D Model" monitor page. The Form lays out readout labels and a frame button over a
 * placeholder widget, and a ViewSlot is given the "mestra.r.joint" node and that placeholder. The
 * constructor registers the page under "osgmonitor" and lays out the form. init then ties each
 * readout to a doral node's changed signal and creates the frame menu, so the labels keep their
 * zero text until their node first changes. The destructor deletes the form and cancels the
 * registration, and render restyles the content widget from the theme.
 */
#include "osgmonitor.h"

#include "viewslot.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>
#include <operation/iconmenu.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace plova_3d {

namespace {

// The page registers under this name, reports it from name() and uses it for its render path.
const char *const PageName = "osgmonitor";
// Changes to this node relabel the frame button; the same name is handed to the frame menu.
const char *const FrameNode = "plova.monitor.config.ref_coordinate";
// Icon names in frame order: 0 base, 1 world, 2 work object. They match the menu values {0, 1, 2}
// and the caption lists in init and onFrameChanged.
const QStringList FrameIcons = {QStringLiteral("space_cartesian"), QStringLiteral("space_world"),
                                QStringLiteral("space_wobj")};

// Translates under the "OsgMonitor" context, the one the QT_TRANSLATE_NOOP row captions are marked
// with, so those captions find their translations.
QString formText(const char *text)
{
    return QCoreApplication::translate("OsgMonitor", text);
}

// Formats entry i with fixed decimals; a missing or non-numeric entry gives 0, e.g. number({1.5},
// 2, 3) gives "0.000".
QString number(const QVariantList &list, int i, int decimals)
{
    return QString::number(list.value(i).toDouble(), 'f', decimals);
}

} // namespace

// The page's widgets, laid out over the 3-D view.
struct OsgMonitor::Form {
    // The stand-in of the 3-D view until it is made; the readouts are laid out over it.
    QWidget *osg_widget;
    // Shows the current reference frame and, once init has run, opens the frame menu beside itself
    // when clicked.
    QPushButton *btnCfg;
    QLabel *lblX, *lblY, *lblZ, *lblA, *lblB, *lblC, *lblElb;
    QLabel *lblQ1, *lblQ2, *lblQ3, *lblQ4;
    QLabel *lblJoint, *lblTorque;

    void setupUi(QWidget *content)
    {
        // The placeholder fills the content. A grid on the placeholder puts the frame button
        // top-left, the pose readouts top-right and the joint and torque lines across the bottom.
        content->resize(814, 527);
        auto *verticalLayout_2 = new QVBoxLayout(content);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        osg_widget = new QWidget(content);
        osg_widget->setObjectName(QStringLiteral("osg_widget"));
        osg_widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        verticalLayout_2->addWidget(osg_widget);

        auto *gridLayout = new QGridLayout(osg_widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        auto *verticalLayout_3 = new QVBoxLayout;
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        auto *horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        btnCfg = new QPushButton(osg_widget);
        btnCfg->setObjectName(QStringLiteral("btnCfg"));
        btnCfg->setIcon(QIcon(QStringLiteral(":/plova/images/move/space_cartesian.png")));
        horizontalLayout->addWidget(btnCfg);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout);
        verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout_3, 0, 0);

        auto *verticalLayout = new QVBoxLayout;
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        auto *gridLayout_2 = new QGridLayout;
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setHorizontalSpacing(2);
        gridLayout_2->setVerticalSpacing(0);
        // One readout line: a caption, a value label stored through value, and an optional unit
        // label; a null unit marks a quaternion row.
        struct Row {
            const char *label;
            const char *labelName;
            QLabel **value;
            const char *valueName;
            const char *unitName;
            const char *unit;
        };
        const Row rows[] = {
            {QT_TRANSLATE_NOOP("OsgMonitor", "X:"), "label_3", &lblX, "lblX", "label_14", "mm"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Y:"), "label_4", &lblY, "lblY", "label_15", "mm"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Z:"), "label_5", &lblZ, "lblZ", "label_16", "mm"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "A:"), "label_6", &lblA, "lblA", "label_17", "°"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "B:"), "label_7", &lblB, "lblB", "label_18", "°"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "C:"), "label_8", &lblC, "lblC", "label_19", "°"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Elb:"), "label_13", &lblElb, "lblElb", "label_20", "°"},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Q1:"), "label_9", &lblQ1, "lblQ1", nullptr, nullptr},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Q2:"), "label_10", &lblQ2, "lblQ2", nullptr, nullptr},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Q3:"), "label_11", &lblQ3, "lblQ3", nullptr, nullptr},
            {QT_TRANSLATE_NOOP("OsgMonitor", "Q4:"), "label_12", &lblQ4, "lblQ4", nullptr, nullptr},
        };
        int row = 0;
        for (const Row &r : rows) {
            auto *label = new QLabel(formText(r.label), osg_widget);
            label->setObjectName(QLatin1String(r.labelName));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridLayout_2->addWidget(label, row, 0);
            // Quaternion rows start at four decimals and span columns 1 to 4, having no unit. The
            // other rows span columns 1 and 2 and leave columns 3 and 4 to the unit.
            const bool quaternion = !r.unit;
            *r.value = new QLabel(quaternion ? QStringLiteral("0.0000") : QStringLiteral("0.000"),
                                  osg_widget);
            (*r.value)->setObjectName(QLatin1String(r.valueName));
            gridLayout_2->addWidget(*r.value, row, 1, 1, quaternion ? 4 : 2);
            if (r.unit) {
                auto *unit = new QLabel(QString::fromUtf8(r.unit), osg_widget);
                unit->setObjectName(QLatin1String(r.unitName));
                gridLayout_2->addWidget(unit, row, 3, 1, 2);
            }
            ++row;
        }
        verticalLayout->addLayout(gridLayout_2);
        verticalLayout->addItem(new QSpacerItem(14, 138, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout, 0, 1);

        auto *gridLayout_5 = new QGridLayout;
        gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
        // Six zeros until the joint or torque node first changes; after that the text has as many
        // entries as the node's list.
        const QString zeros = QStringLiteral("(0.000, 0.000, 0.000, 0.000, 0.000, 0.000)");
        auto *label = new QLabel(QCoreApplication::translate("OsgMonitor", "Joint(°):"), osg_widget);
        label->setObjectName(QStringLiteral("label"));
        lblJoint = new QLabel(zeros, osg_widget);
        lblJoint->setObjectName(QStringLiteral("lblJoint"));
        // The bottom-aligned joint line and the top-aligned torque line sit together at the
        // meeting of their two grid rows.
        for (QLabel *l : {label, lblJoint})
            l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        gridLayout_5->addWidget(label, 1, 0);
        gridLayout_5->addWidget(lblJoint, 1, 1);
        gridLayout_5->addItem(new QSpacerItem(108, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
        auto *label_2 = new QLabel(QCoreApplication::translate("OsgMonitor", "Torque(Nm):"), osg_widget);
        label_2->setObjectName(QStringLiteral("label_2"));
        lblTorque = new QLabel(zeros, osg_widget);
        lblTorque->setObjectName(QStringLiteral("lblTorque"));
        for (QLabel *l : {label_2, lblTorque})
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        gridLayout_5->addWidget(label_2, 2, 0);
        gridLayout_5->addWidget(lblTorque, 2, 1);
        gridLayout->addLayout(gridLayout_5, 1, 0, 1, 2);

        // Starts at the base-frame caption; onFrameChanged replaces it only when the frame node
        // changes.
        btnCfg->setText(QCoreApplication::translate("OsgMonitor", "Base Coordinate"));
    }
};

// Registers the page, then builds the form into the content widget; the ViewSlot gets the joint
// node name and the placeholder.
OsgMonitor::OsgMonitor(QWidget *parentWidget, QObject *parent)
    : plova::BaseMonitorPage(QLatin1String(PageName), tr("3D Model"), parentWidget, parent)
    , m_form(new Form)
{
    doral::resource()->regist(this, QLatin1String(PageName), true);
    m_form->setupUi(contentWgt());
    m_view = new ViewSlot(QStringLiteral("mestra.r.joint"), m_form->osg_widget, this);
}

OsgMonitor::~OsgMonitor()
{
    // Deletes only the pointer struct; the widgets it names are children of the content widget and
    // go with it.
    delete m_form;
    doral::resource()->cancel(this, QLatin1String(PageName));
}

QString OsgMonitor::name() const
{
    return QLatin1String(PageName);
}

QWidget *OsgMonitor::view()
{
    return m_view->view();
}

// Connections are made here rather than in the constructor, so frameMenu() returns null until init
// has run.
void OsgMonitor::init()
{
    // Each readout follows its node from the next change on.
    struct Readout {
        const char *node;
        QList<QLabel *> labels;
        int decimals;
    };
    const Readout readouts[] = {
        {"mestra.r.position", {m_form->lblX, m_form->lblY, m_form->lblZ}, 3},
        {"mestra.r.euler", {m_form->lblA, m_form->lblB, m_form->lblC}, 3},
        {"mestra.r.quaternion", {m_form->lblQ1, m_form->lblQ2, m_form->lblQ3, m_form->lblQ4}, 4},
    };
    // The labels and decimals are copied into each lambda because readouts is a local array, gone
    // once init returns.
    for (const Readout &readout : readouts) {
        const QList<QLabel *> labels = readout.labels;
        const int decimals = readout.decimals;
        connect(doral::m(QLatin1String(readout.node)), &doral::ModuleObject::changed, this,
                [labels, decimals](const QVariant &value) {
                    // Label i takes list entry i; a shorter list shows 0, e.g. a two-entry
                    // position sets Z to "0.000".
                    const QVariantList list = value.toList();
                    for (int i = 0; i < labels.size(); ++i)
                        labels[i]->setText(number(list, i, decimals));
                });
    }
    connect(doral::m(QStringLiteral("mestra.r.elb")), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) {
                m_form->lblElb->setText(QString::number(value.toDouble(), 'f', 3));
            });
    // Joins every entry at three decimals inside parentheses, e.g. [1, 2.5] gives "(1.000,
    // 2.500)"; an empty or non-list value gives "()".
    auto vectorText = [this](const QVariant &value) {
        QStringList entries;
        for (const QVariant &entry : value.toList())
            entries << QString::number(entry.toDouble(), 'f', 3);
        return tr("(%1)").arg(entries.join(tr(", ")));
    };
    connect(doral::m(QStringLiteral("mestra.r.joint")), &doral::ModuleObject::changed, this,
            [this, vectorText](const QVariant &value) { m_form->lblJoint->setText(vectorText(value)); });
    connect(doral::m(QStringLiteral("mestra.r.torque")), &doral::ModuleObject::changed, this,
            [this, vectorText](const QVariant &value) { m_form->lblTorque->setText(vectorText(value)); });

    // No initial call is made, so the button keeps the base caption until the frame node first
    // changes.
    connect(doral::m(QLatin1String(FrameNode)), &doral::ModuleObject::changed, this,
            &OsgMonitor::onFrameChanged);
    const QStringList texts = {tr("Base Coordinate"), tr("World Coordinate"), tr("Wobj Coordinate")};
    // The menu offers the three frames with values 0 to 2 in icon order, with the captions in the
    // same order.
    m_menu = new IconMenu(this, QStringLiteral("move"), QLatin1String(FrameNode), FrameIcons, texts,
                          {0, 1, 2}, m_form->btnCfg);
    // Kept closed until the button's click shows it beside the button.
    m_menu->close();
    connect(m_form->btnCfg, &QPushButton::clicked, this,
            [this]() { m_menu->showBesideWidget(m_form->btnCfg, true); });
}

void OsgMonitor::onFrameChanged(const QVariant &value)
{
    // An index outside 0 to 2, e.g. 3 or -1, shows "Unknown" with the base icon; a non-numeric
    // value converts to 0 and shows the base frame.
    const int index = value.toInt();
    const bool known = index >= 0 && index < FrameIcons.size();
    const QStringList texts = {tr("Base Coordinate"), tr("World Coordinate"), tr("Wobj Coordinate")};
    m_form->btnCfg->setText(known ? texts.at(index) : tr("Unknown"));
    m_form->btnCfg->setIcon(mestra::ThemeManager::getIcon(
            QStringLiteral("move"), FrameIcons.at(known ? index : 0)));
}

void OsgMonitor::render()
{
    // Builds the sheet from the page's render path and applies it down the whole content tree,
    // readouts included.
    const QString sheet = mestra::ThemeManager::genStyleSheet(
            mestra::getRenderPath(QLatin1String(PageName), QString()));
    mestra::setRecursiveWidgetStyleSheet(contentWgt(), sheet);
}

} // namespace plova_3d
