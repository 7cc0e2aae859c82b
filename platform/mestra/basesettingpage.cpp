#include "basesettingpage.h"

#include "nodebinder.h"
#include "pageframe.h"
#include "qrcpaths.h"
#include "thememanager.h"

#include <core/doral.h>
#include <senk/enablebutton.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mestra {

namespace {
const char *const kHooked = "mestra_edit_hooked";
const char *const kTyped = "mestra_edit_typed";
const int kAutoSaveInterval = 800;

bool isInnerLineEdit(const QLineEdit *edit)
{
    const QObject *parent = edit->parent();
    return qobject_cast<const QAbstractSpinBox *>(parent)
           || qobject_cast<const QComboBox *>(parent);
}
} // namespace

BaseSettingPage::BaseSettingPage(const QString &name, const QString &label,
                                 QWidget *parentWidget, QObject *parent)
    : BasePage(name, label, parent)
    , m_saveTimer(new QTimer(this))
{
    buildFrame(parentWidget);
    m_saveTimer->setSingleShot(true);
    connect(m_saveTimer, &QTimer::timeout, this, [this] { saveToRC(); });
    connect(this, &senk::BModule::stageFinished, this, [this](State state) {
        if (state == Idle)
            firstLoad();
    });
}

BaseSettingPage::~BaseSettingPage()
{
    if (m_page) {
        m_page->removeEventFilter(this);
        m_content->removeEventFilter(this);
        delete m_page.data();
    }
}

void BaseSettingPage::buildFrame(QWidget *parentWidget)
{
    auto *frame = new PageFrame(parentWidget);
    renderOnFirstShow(frame);
    m_page = frame;
    m_page->setObjectName(name());
    m_page->setAttribute(Qt::WA_StyledBackground);
    m_page->hide();
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new QLabel(m_page);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    // A step's title names its record (a task, a point, a frame), as the record file has it.
    m_title->setTextFormat(Qt::PlainText);
    // A long title (a step's, which names its record) at a large font takes two lines rather
    // than widening the page: the page area would scroll the whole page sideways, the step
    // bar's buttons with it.
    m_title->setWordWrap(true);
    // The theme's padding is the title's whole indent. The toolkit adds one of its own beside
    // a styled padding, and measures the wrapped text with twice the indent it draws it with:
    // a title that only just fitted kept an empty second line.
    m_title->setIndent(0);
    layout->addWidget(m_title);

    m_scroll = new QScrollArea(m_page);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A form that needs more width than the page has (a large font zoom) scrolls sideways
    // rather than lose its right part past the edge.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("wgtContent"));
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll, 1);

    m_bottom = new QWidget(m_page);
    m_bottom->setObjectName(QStringLiteral("wgtBottom"));
    m_bottom->hide();
    layout->addWidget(m_bottom);

    m_page->installEventFilter(this);
    m_content->installEventFilter(this);
}

QWidget *BaseSettingPage::wgt()
{
    return m_page;
}

void BaseSettingPage::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString BaseSettingPage::title() const
{
    return m_title->text();
}

void BaseSettingPage::autoBind(QObject *page, const QString &path)
{
    Q_UNUSED(page)
    doral::ModuleObject *node = doral::m(path);
    if (!doral::exists(node)) {
        doral::ModuleManager::rootMobj()->set(this, path, QVariant());
        node = doral::m(path);
    }
    disconnect(m_boundConnection);
    useMobj(node);
    m_boundConnection = connect(node, &doral::ModuleObject::activated, this,
                                &BaseSettingPage::onBoundNodeActivated);
}

void BaseSettingPage::onBoundNodeActivated(doral::ModuleObject *item, int kind, QObject *sender)
{
    // The node itself reports a change of its content once per field an answer (or a
    // cache import) writes: reload once, when the refill is complete. The page's own
    // writes are no refresh.
    if (item != mobj() || kind != doral::ModuleObject::ContentChanged || sender == this
        || m_reloadQueued)
        return;
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadQueued = false;
        reloadFromNode();
    });
}

void BaseSettingPage::reloadFromNode()
{
    m_saveTimer->stop();
    LoadGuard guard(this);
    loadFromMobj();
}

void BaseSettingPage::firstLoad()
{
    if (doral::exists(mobj()))
        reloadFromNode();
    loadNow();
}

void BaseSettingPage::enableAutoSave(bool on, QWidget *widget)
{
    if (widget) {
        m_excluded.removeAll(widget);
        if (!on)
            m_excluded.append(widget);
        return;
    }
    m_autoSave = on;
    if (!on)
        m_saveTimer->stop();
    else
        hookEdits();
}

void BaseSettingPage::hookEdits()
{
    const QList<QWidget *> widgets = m_content->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->property(kHooked).toBool()) {
            w->setProperty(kHooked, true);
            hookWidget(w);
        }
    }
}

void BaseSettingPage::hookWidget(QWidget *w)
{
    if (auto *button = qobject_cast<senk::EnableButton *>(w)) {
        connect(button, &senk::EnableButton::userToggled, this, &BaseSettingPage::onEdited);
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &BaseSettingPage::onEdited);
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
        connect(dspin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &BaseSettingPage::onEdited);
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(w)) {
        connect(dt, &QDateTimeEdit::dateTimeChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &BaseSettingPage::onEdited);
    } else if (auto *check = qobject_cast<QAbstractButton *>(w)) {
        connect(check, &QAbstractButton::toggled, this, &BaseSettingPage::onEdited);
    } else if (auto *slider = qobject_cast<QSlider *>(w)) {
        connect(slider, &QSlider::valueChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (isInnerLineEdit(edit))
            return;
        // Typing marks the field; the save waits until the user is done with it.
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyped, true); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->property(kTyped).toBool()) {
                edit->setProperty(kTyped, false);
                editedBy(edit);
            }
        });
    } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
        connect(table, &QTableWidget::itemChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        connect(tree, &QTreeWidget::itemChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        connect(list, &QListWidget::itemChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
        connect(text, &QTextEdit::textChanged, this, &BaseSettingPage::onEdited);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        connect(plain, &QPlainTextEdit::textChanged, this, &BaseSettingPage::onEdited);
    }
}

void BaseSettingPage::onEdited()
{
    editedBy(sender());
}

void BaseSettingPage::editedBy(const QObject *source)
{
    if (!m_autoSave || isLoading() || isExcluded(source))
        return;
    m_saveTimer->start(autoSaveInterval());
}

bool BaseSettingPage::isExcluded(const QObject *widget) const
{
    for (const QObject *o = widget; o && o != m_content; o = o->parent()) {
        for (const QPointer<QWidget> &excluded : m_excluded) {
            if (excluded == o)
                return true;
        }
    }
    return false;
}

void BaseSettingPage::setLoading(bool on)
{
    m_loadDepth = on ? m_loadDepth + 1 : qMax(0, m_loadDepth - 1);
}

void BaseSettingPage::stopAutoSave()
{
    m_saveTimer->stop();
}

void BaseSettingPage::restartSaveTimer(int ms)
{
    if (!isLoading())
        m_saveTimer->start(ms);
}

bool BaseSettingPage::isSavePending() const
{
    return m_saveTimer->isActive();
}

void BaseSettingPage::saveNow()
{
    m_saveTimer->stop();
    saveToRC();
}

void BaseSettingPage::loadNow()
{
    {
        LoadGuard guard(this);
        loadFromRC();
    }
    // What the load brought in must not be written back by a save planned before it.
    m_saveTimer->stop();
}

int BaseSettingPage::autoSaveInterval()
{
    return kAutoSaveInterval;
}

void BaseSettingPage::loadFromRC()
{
}

void BaseSettingPage::saveToRC()
{
    if (!saveToMobj()) {
        NodeBinder::instance()->cancelPending(mobj());
        return;
    }
    NodeBinder::instance()->sendSaved(mobj());
}

bool BaseSettingPage::loadFromMobj()
{
    return true;
}

bool BaseSettingPage::saveToMobj()
{
    return true;
}

void BaseSettingPage::stageRender()
{
    // The edits are hooked with the stage, whenever the look follows.
    if (m_autoSave)
        hookEdits();
    BasePage::stageRender();
}

void BaseSettingPage::render()
{
    const QString style = getRenderPath(QStringLiteral("robot"), QStringLiteral("setting_page"));
    if (QFileInfo::exists(style))
        m_page->setStyleSheet(ThemeManager::genStyleSheet(style));
    if (m_autoSave)
        hookEdits();
}

bool BaseSettingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Show) {
            updateAvailability();
            emit shown();
        } else if (event->type() == QEvent::Hide) {
            emit hidden();
        }
    }
    return BasePage::eventFilter(watched, event);
}

} // namespace mestra
