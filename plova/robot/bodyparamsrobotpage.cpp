/*
 * Reads, shows and saves the 28 Denavit-Hartenberg numbers, and builds its grid of fields only
 * when the page is first opened. loadFromRC asks the controller for them. onAnswer checks the
 * answer's shape and sets the flag that saveForm and importDHParams need; connecting or
 * disconnecting the controller clears that flag. Each field's edits set its own entry in
 * m_changed, so saveForm writes the edited entries and copies the rest from the node unchanged.
 * Import reads the first line of a file through readFile, shows it, marks every entry changed and
 * starts the save timer.
 */
#include "bodyparamsrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <core/finitenumber.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// onAnswer inspects the answers to this request; kParams is both the key in that answer and the
// child node that loadForm and saveForm use.
const QString kGetParams = QStringLiteral("robot.body.get_DH_params");
const QString kParams = QStringLiteral("DH_params");
// Axes times PerAxis must equal Count (7 × 4 = 28). buildForm, showDHParams, saveForm and readFile
// all index the fields from 0 to Count-1.
constexpr int Axes = 7;
constexpr int PerAxis = 4;

// The chooser lives in a function-local static that stays empty until setFileChooser sets it.
// While it is empty, importDHParams opens the file dialog.
BodyParamsRobotPage::FileChooser &fileChooser()
{
    static BodyParamsRobotPage::FileChooser chooser;
    return chooser;
}

// The link offsets of axes 1, 3, 5 and 7 are the only parameters set by hand.
bool editable(int axis, int parameter)
{
    // The parameter is 1-based, as in buildForm, so 3 is the link offset. Axis 2, or any other
    // parameter, gives false, and that field is disabled.
    return parameter == 3 && axis % 2 == 1;
}

double lowerBound(int axis, int parameter)
{
    // Only the link length and twist of axes 3 to 7 get the wider lower bound: axis 3 parameter 1
    // gives -999999, axis 2 parameter 1 gives -100000. readFile checks imported entries against
    // these same bounds through the fields.
    return axis >= 3 && parameter <= 2 ? -999999 : -100000;
}

double upperBound(int axis, int parameter)
{
    // Only the link length of axis 4 gets the wider upper bound of 999999; every other field stops
    // at 100000.
    return axis == 4 && parameter == 1 ? 999999 : 100000;
}

} // namespace

void BodyParamsRobotPage::setFileChooser(FileChooser chooser)
{
    // The static is shared, so this replaces the chooser for every page at once.
    fileChooser() = std::move(chooser);
}

BodyParamsRobotPage::BodyParamsRobotPage(QWidget *centre, QObject *module)
    : DeferredFormPage(QStringLiteral("BodyParams"), tr("Body Params"), centre, module)
    , m_changed(Count, false)
{
    setTitle(label());
    // Twenty-eight number fields: built when the page is first opened.
    buildFormOnFirstShow([this] {
        buildForm();
        // The import button exists only after buildForm has run, so its connection is made here
        // and not in init.
        connect(m_btnImport, &QPushButton::clicked, this,
                &BodyParamsRobotPage::importDHParams);
    });
}

void BodyParamsRobotPage::buildForm()
{
    const QString note =
        QStringLiteral("<p><b>%1</b></p><p>%2</p><p><i><span style=\"color:#ff0000;\">%3"
                       "</span></i></p><p><span style=\"color:#ff0000;\">%4</span></p>"
                       "<p><span style=\"color:#ff0000;\">%5</span></p>"
                       "<p><span style=\"color:#ff0000;\">%6</span></p>")
            .arg(tr("DH parameter"),
                 tr("DH parameter is a set of parameters used to describe the relative pose "
                    "relationship between robot links and is the basis of robot kinematics."),
                 tr("Attentions"),
                 tr("1. DH parameter link length and link offset are of standard value "
                    "±50mm,and link twist and joint Angle are of standard value ±10°.Please pay "
                    "attention when configuring, otherwise there may be errors!"),
                 tr("2. There is a default set of parameters before the robot leaves the "
                    "factory. Modification of DH parameters may cause the robot to be unable "
                    "to move, please be careful to modify the parameters. Currently, it is "
                    "supported to modify the link offset of link 1, link 3, link5, link7."),
                 tr("3. Please reboot the controller after modifying the DH parameters, or it "
                    "is useless."));
    const SettingColumns columns = settingColumns(contentWgt(), note);
    QGroupBox *box = settingGroup(QStringLiteral("groupBox_2"), tr("DH Configuration"),
                                  contentWgt());
    auto *grid = new QGridLayout;
    const QString headers[] = {tr("link length(mm)"), tr("link twist(°)"),
                               tr(" link offset(mm) "), tr("joint angle(°)")};
    // Headers go in the odd columns 1, 3, 5 and 7, above the fields; the even columns between them
    // hold the commas.
    for (int p = 0; p < PerAxis; ++p) {
        // A header takes two lines rather than widen its column past its fields.
        auto *header = new QLabel(headers[p], box);
        header->setWordWrap(true);
        grid->addWidget(header, 0, 1 + 2 * p);
    }
    for (int axis = 1; axis <= Axes; ++axis) {
        auto *name = new QLabel(tr("Axis %1").arg(axis), box);
        name->setObjectName(QStringLiteral("lbl%1_2").arg(axis));
        grid->addWidget(name, axis, 0);
        // p runs from 1 to 4, so field p lands in column 2p-1 (p 3 goes in column 5), under header
        // p-1.
        for (int p = 1; p <= PerAxis; ++p) {
            senk::DoubleSpin *field =
                numberField(QStringLiteral("dspnAxis_%1_%2").arg(axis).arg(p),
                            lowerBound(axis, p), upperBound(axis, p), 6, box);
            field->setEnabled(editable(axis, p));
            grid->addWidget(field, axis, 2 * p - 1);
            if (p < PerAxis)
                grid->addWidget(new QLabel(QStringLiteral(","), box), axis, 2 * p);
            // index is taken before the append, so it equals (axis-1)*4 + (p-1): the link offset
            // of axis 3 is field 10. The node's list and the file's entries use the same order.
            const int index = m_fields.size();
            connect(field, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                    [this, index] {
                        // Values set while loading do not count as edits; only other changes mark
                        // an entry, and a marked entry makes saveForm write the field instead of
                        // the stored value.
                        if (!isLoading())
                            m_changed[index] = true;
                    });
            m_fields << field;
        }
    }
    m_btnImport = new QPushButton(tr("Import"), box);
    m_btnImport->setObjectName(QStringLiteral("btnImport"));
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addLayout(leadingRow({m_btnImport}));
    columns.left->addWidget(box);
    columns.left->addStretch(1);
}

void BodyParamsRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.body"));
    autoUpdate(true, true, true, false);
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // Every change of the answer node checks the answer again.
    connect(rc->responseMobj(kGetParams), &doral::ModuleObject::changed, this,
            &BodyParamsRobotPage::onAnswer);
    // A new or lost connection forgets the earlier answer, so saving and import wait until the
    // controller answers again.
    connect(rc, &mestra::ControllerManager::rcConnected, this, [this] { m_answered = false; });
    connect(rc, &mestra::ControllerManager::rcDisconnected, this, [this] { m_answered = false; });
}

void BodyParamsRobotPage::onAnswer()
{
    const QJsonValue params =
        mestra::ControllerManager::instance()->lastResponseData(kGetParams).value(kParams);
    const QJsonArray values = params.toArray();
    // A value that is not an array gives an empty list, and any count other than 28 fails here.
    // The loop then turns false on the first entry that is not a number, such as a string or a
    // null among the 28.
    bool numbers = params.isArray() && values.size() == Count;
    for (const QJsonValue &value : values)
        numbers = numbers && value.isDouble();
    m_answered = numbers;
}

bool BodyParamsRobotPage::answered()
{
    // A warning is logged each time an action is refused, so the user sees why nothing happened.
    if (!m_answered) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("The body parameters have not been read from the "
                                           "controller yet: nothing was changed."));
    }
    return m_answered;
}

void BodyParamsRobotPage::updateAvailability()
{
    const int level = doral::m("mestra.r.level")->getInt();
    // Level 0 is open in any mode. Levels 1 and 2 are always closed. Level 3 and up also need
    // manual mode and an idle controller.
    const bool open =
        level == 0
        || (level >= 3 && doral::m("mestra.r.mode")->getString() == QLatin1String("manual")
            && doral::m("mestra.r.state")->getString() == QLatin1String("idle"));
    wgt()->setEnabled(open);
}

void BodyParamsRobotPage::loadFromRC()
{
    mestra::ControllerManager::instance()->request(kGetParams);
}

bool BodyParamsRobotPage::loadForm()
{
    // An entry missing from the node shows as 0. The flags are cleared afterwards, so the next
    // save copies the stored list back as it was.
    showDHParams(mobj()->cmobj(kParams)->get().toList());
    m_changed.fill(false);
    return true;
}

void BodyParamsRobotPage::showDHParams(const QVariantList &values)
{
    if (!hasForm())
        return;
    // Fields exist only after the first show. Values beyond the 28th are ignored.
    for (int i = 0; i < Count; ++i)
        m_fields.at(i)->setValue(i < values.size() ? values.at(i).toDouble() : 0.0);
}

bool BodyParamsRobotPage::saveForm()
{
    if (!answered())
        return false;
    const QVariantList stored = mobj()->cmobj(kParams)->get().toList();
    QVariantList values;
    for (int i = 0; i < Count; ++i) {
        // If the stored list is short, say 20 entries, then indices 20 to 27 take the field's
        // value even though nobody edited them.
        const bool keep = !m_changed.at(i) && i < stored.size();
        values << (keep ? stored.at(i).toDouble() : m_fields.at(i)->value());
    }
    mobj()->set(this, kParams, values);
    return true;
}

void BodyParamsRobotPage::importDHParams()
{
    // readFile uses the fields' ranges, so nothing can be imported before the form exists.
    if (!hasForm() || !answered())
        return;
    const QString caption = tr("Import File");
    const QString dir = QStringLiteral("/");
    const QString filter = QStringLiteral("txt(*txt)");
    const QString fileName = fileChooser()
                                 ? fileChooser()(caption, dir, filter)
                                 : QFileDialog::getOpenFileName(nullptr, caption, dir, filter);
    QVector<double> values;
    // An empty name means the dialog was cancelled. A failed read has already logged its reason
    // and changes no field.
    if (fileName.isEmpty() || !readFile(fileName, &values))
        return;
    QVariantList list;
    for (double value : values)
        list << value;
    showDHParams(list);
    // Every entry counts as edited, so the save writes all 28 file values, including those equal
    // to what the controller sent.
    m_changed.fill(true);
    // The save follows after autoSaveInterval, not at once.
    restartSaveTimer(autoSaveInterval());
}

// The first line's 28 numbers (ASCII or full-width commas). False with an error when the
// file cannot be read, when the line has another number of fields (naming the line and the
// count) and when an entry is no number or out of its field's range (naming the entry).
bool BodyParamsRobotPage::readFile(const QString &fileName, QVector<double> *values)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
            tr("Cannot read %1: %2. Nothing was imported.").arg(fileName, file.errorString()));
        return false;
    }
    QString line = QString::fromUtf8(file.readLine());
    line.replace(QChar(0xFF0C), QLatin1Char(','));
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() != Count) {
        // Splitting an empty line still gives one part, so a blank first line is reported as 0
        // fields, not 1.
        const int fields = line.trimmed().isEmpty() ? 0 : parts.size();
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
            tr("Line 1 of the file has %1 fields, %2 are needed: nothing was imported.")
                .arg(fields)
                .arg(Count));
        return false;
    }
    for (int i = 0; i < Count; ++i) {
        bool ok = false;
        // If any entry fails, the function returns false and the caller drops the values, so a
        // partly filled list never reaches the form.
        const double value = doral::finiteNumber(parts.at(i), &ok);
        const senk::DoubleSpin *field = m_fields.at(i);
        if (!ok) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("error"),
                tr("Entry %1 of the file is not a number: nothing was imported.").arg(i + 1));
            return false;
        }
        if (value < field->minimum() || value > field->maximum()) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("error"),
                tr("Entry %1 of the file is out of its range (%2 to %3): nothing was imported.")
                    .arg(i + 1)
                    .arg(field->minimum())
                    .arg(field->maximum()));
            return false;
        }
        *values << value;
    }
    return true;
}

} // namespace plova
