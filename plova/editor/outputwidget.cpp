#include "outputwidget.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/pagewindow.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QWidget *tabPage(const QString &name, QTextBrowser **view, QPushButton **clear,
                 const QString &viewName, const QString &clearName, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    *view = new QTextBrowser(page);
    (*view)->setObjectName(viewName);
    *clear = new QPushButton(OutputWidget::tr("Clear"), page);
    (*clear)->setObjectName(clearName);
    layout->addWidget(*view);
    layout->addWidget(*clear, 0, Qt::AlignRight);
    return page;
}

// Keeps the view at its end while the reader left it there. The document lays new text out
// after the append, so the scroll range grows later than the text: the view follows the
// range, not the append. A view scrolled up stays where the reader put it.
void followTheEnd(QTextBrowser *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    auto atEnd = std::make_shared<bool>(true);
    QObject::connect(bar, &QScrollBar::valueChanged, view,
                     [bar, atEnd](int value) { *atEnd = value >= bar->maximum(); });
    QObject::connect(bar, &QScrollBar::rangeChanged, view, [bar, atEnd](int, int maximum) {
        if (*atEnd)
            bar->setValue(maximum);
    });
}

} // namespace

OutputWidget::OutputWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OutputWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(tr("Output"));
    auto *layout = new QVBoxLayout(this);
    m_tabWgt = new QTabWidget(this);
    m_tabWgt->setObjectName(QStringLiteral("tabWgt"));
    m_tabWgt->addTab(tabPage(QStringLiteral("tabPrint"), &m_tbPrint, &m_btnClear,
                             QStringLiteral("tbPrint"), QStringLiteral("btnClear"), m_tabWgt),
                     tr("Print"));
    m_tabWgt->addTab(tabPage(QStringLiteral("tabConsole"), &m_tbConsole, &m_btnClearConsole,
                             QStringLiteral("tbConsole"), QStringLiteral("btnClearConsole"),
                             m_tabWgt),
                     tr("Console"));
    m_tabWgt->setCurrentIndex(0);
    followTheEnd(m_tbPrint);
    followTheEnd(m_tbConsole);
    layout->addWidget(m_tabWgt);
    mestra::addCloseControl(m_tabWgt, this);
    m_tbPrint->document()->setMaximumBlockCount(PrintBlocks);
    // The controller may report alarms for hours; the console keeps the newest.
    m_tbConsole->document()->setMaximumBlockCount(ConsoleBlocks);
    resize(640, 400);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &OutputWidget::printCache);
    connect(m_btnClear, &QPushButton::clicked, this, &OutputWidget::on_btnClear_clicked);
    connect(m_btnClearConsole, &QPushButton::clicked, this,
            &OutputWidget::on_btnClearConsole_clicked);
}

void OutputWidget::setVisible(bool visible)
{
    if (visible)
        emit aboutToShow();
    QWidget::setVisible(visible);
}

void OutputWidget::appendItem(QString strContext)
{
    if (!isVisible()) {
        if (!m_floatOnPrint)
            return;
        mestra::showOverPages(this, parentWidget(), this);
        m_floatOnPrint = false;
    }
    m_cache.append(strContext);
    if (!m_timer->isActive())
        m_timer->start(FlushDelayMs);
}

void OutputWidget::printCache()
{
    m_timer->stop();
    if (m_cache.isEmpty())
        return;
    appendPlain(m_tbPrint, m_cache.join(QLatin1Char('\n')));
    m_cache.clear();
}

void OutputWidget::appendKnAlarm()
{
    const doral::ModuleObject *alarm =
        mestra::ControllerManager::instance()->notifyMobj(QStringLiteral("project.kn_program.alarm"));
    QStringList lines;
    for (const doral::ModuleObject *entry : alarm->cmobj(QStringLiteral("kn_alarm"))->cmobjs()) {
        for (const doral::ModuleObject *child : entry->cmobjs()) {
            lines.append(child->name());
            for (const doral::ModuleObject *value : child->cmobjs())
                lines.append(QStringLiteral("  ") + value->getString());
        }
        lines.append(QStringLiteral("----------"));
    }
    lines.append(QString());
    appendPlain(m_tbConsole, lines.join(QLatin1Char('\n')));
}

// One paragraph per line, as plain text: a program may print "<b>" and mean it.
void OutputWidget::appendPlain(QTextBrowser *view, const QString &text)
{
    // An empty view holds one empty block, which the first text fills; "written" tells it
    // from a view whose first line was empty.
    const bool written = view->property("written").toBool();
    view->setProperty("written", true);
    QTextDocument *document = view->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (written)
        cursor.insertBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

void OutputWidget::on_btnClear_clicked()
{
    m_tbPrint->clear();
    m_tbPrint->setProperty("written", false);
}

void OutputWidget::on_btnClearConsole_clicked()
{
    m_tbConsole->clear();
    m_tbConsole->setProperty("written", false);
}
