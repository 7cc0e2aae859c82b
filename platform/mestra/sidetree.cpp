/*
 * Builds one side-bar tree of page entries per installed module and keeps it, the centre widget
 * and two shared doral nodes in step. install records a module under a root name, fills its tree
 * from the module's BasePage submodules and subscribes to the root node (which root is shown) and
 * that root's page node (which page key is current). A click writes the entry's key to the page
 * node; the node's change then runs showPage, which selects the entry and shows its page. All
 * trees share one stacked widget in the side bar, sized to the widest tree's entries.
 */
#include "sidetree.h"

#include "basepage.h"
#include "thememanager.h"

#include <core/doral.h>
#include <senk/centerwidget.h>
#include <senk/sidebar.h>

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

namespace mestra {

namespace {
// Item data role holding an entry's page key; sections carry none.
const int kKeyRole = Qt::UserRole;

// Creates the node from the root module object when it does not exist yet, so callers may connect
// to it before anything has set it.
doral::ModuleObject *ensureNode(const QString &path)
{
    if (!doral::exists(doral::m(path)))
        doral::ModuleManager::rootMobj()->set(nullptr, path, QString(), false);
    return doral::m(path);
}

// Only direct submodules that are BasePages count; other submodules get no entry.
QList<BasePage *> pagesOf(senk::BModule *module)
{
    QList<BasePage *> pages;
    const auto children = module->submodules();
    for (senk::BModule *child : children) {
        if (auto *page = qobject_cast<BasePage *>(child))
            pages.append(page);
    }
    return pages;
}
} // namespace

SideTree *SideTree::instance()
{
    static SideTree *tree = new SideTree;
    return tree;
}

QString SideTree::pageNodePath(const QString &root)
{
    return QStringLiteral("mestra.sidetree.cur_") + root;
}

void SideTree::install(senk::BModule *module, const QString &root)
{
    if (!module)
        return;
    // With an empty root the module's own name keys the entry, so installing again under the same
    // name refills the same tree rather than making a second one.
    const QString name = root.isEmpty() ? module->name() : root;
    Root &entry = m_roots[name];
    entry.module = module;
    // The tree, its signal connection and its event filter are made once per root; a repeated
    // install only refills it.
    if (!entry.tree) {
        entry.tree = new QTreeWidget;
        entry.tree->setObjectName(QStringLiteral("sidetree_") + name);
        entry.tree->header()->hide();
        entry.tree->setRootIsDecorated(false);
        connect(entry.tree.data(), &QTreeWidget::currentItemChanged, this,
                [this, name](QTreeWidgetItem *item) { onCurrentItem(name, item); });
        // A new font or style (zoom, theme) changes what the entries need.
        entry.tree->installEventFilter(this);
    }
    // Null when the module has no side bar yet; the tree then stays outside the stack until a
    // later install finds one.
    if (QStackedWidget *stack = treeStack(module))
        stack->addWidget(entry.tree);
    fill(entry, name);
    fitWidth();
    watchNodes(name);
    // Shows at once when this root is already the chosen one, since no node change will come to do
    // it.
    if (ensureNode(rootNodePath())->getString() == name)
        showRoot();
}

// Keys follow the module names: leaf "ip" under page "eth" of root "net" gets "net.eth.ip", a page
// without inner pages "net.eth".
void SideTree::fill(Root &entry, const QString &root)
{
    entry.tree->clear();
    entry.keys.clear();
    entry.pages.clear();
    senk::CenterWidget *centre = senk::instantiatedCenterWidget(entry.module);
    for (BasePage *page : pagesOf(entry.module)) {
        const QList<BasePage *> inner = pagesOf(page);
        if (inner.isEmpty()) {
            addEntry(entry, nullptr, page, root + QLatin1Char('.') + page->name());
            continue;
        }
        // A page with inner pages becomes a bold section that is enabled but not selectable, so
        // only leaves can become current.
        auto *section = new QTreeWidgetItem(entry.tree, {page->label()});
        section->setFlags(Qt::ItemIsEnabled);
        QFont bold = section->font(0);
        bold.setBold(true);
        section->setFont(0, bold);
        for (BasePage *leaf : inner)
            addEntry(entry, section, leaf,
                     root + QLatin1Char('.') + page->name() + QLatin1Char('.') + leaf->name());
        section->setExpanded(true);
    }
    if (!centre)
        return;
    // A module without any page entries shows its own widget in the centre.
    if (entry.keys.isEmpty() && entry.module->wgt())
        centre->addPage(entry.module->wgt());
    for (const QString &key : qAsConst(entry.keys)) {
        if (QWidget *w = entry.pages.value(key) ? entry.pages.value(key)->wgt() : nullptr)
            centre->addPage(w);
    }
}

void SideTree::addEntry(Root &entry, QTreeWidgetItem *parent, senk::BModule *page,
                        const QString &key)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(entry.tree);
    item->setText(0, qobject_cast<BasePage *>(page)->label());
    item->setData(0, kKeyRole, key);
    entry.keys.append(key);
    entry.pages.insert(key, page);
}

QStackedWidget *SideTree::treeStack(senk::BModule *module)
{
    // One stack for every root, made on the first module that has a side bar; it also subscribes
    // to theme changes only then.
    if (m_treeStack)
        return m_treeStack;
    senk::SideBar *bar = senk::instantiatedSideBar(module, true);
    if (!bar)
        return nullptr;
    m_treeStack = new QStackedWidget;
    m_treeStack->setObjectName(QStringLiteral("sidetree"));
    bar->addItem(this, QStringLiteral("sidetree"), m_treeStack, true, -1);
    followTheme();
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this,
            &SideTree::followTheme);
    return m_treeStack;
}

// The entries read in the theme's text font at the chosen zoom, as the pages beside them;
// the trees take it from the stack (a section's bold keeps the size), and the width follows.
void SideTree::followTheme()
{
    if (!m_treeStack || !ThemeManager::hasThemes())
        return;
    m_treeStack->setFont(ThemeManager::getFont(QStringLiteral("default")));
    fitWidth();
}

void SideTree::watchNodes(const QString &root)
{
    // Unique, so repeated installs add no second call of showRoot.
    connect(ensureNode(rootNodePath()), &doral::ModuleObject::changed, this,
            &SideTree::showRoot, Qt::UniqueConnection);
    doral::ModuleObject *pageNode = ensureNode(pageNodePath(root));
    // A lambda cannot be made unique, so the old connections to this node are dropped before
    // connecting again.
    disconnect(pageNode, &doral::ModuleObject::changed, this, nullptr);
    connect(pageNode, &doral::ModuleObject::changed, this, [this, root] { showPage(root); });
}

void SideTree::onCurrentItem(const QString &root, QTreeWidgetItem *item)
{
    // Set while showPage selects an entry, so that selection is not written back to the node.
    if (m_syncing || !item)
        return;
    const QString key = item->data(0, kKeyRole).toString();
    if (!key.isEmpty())
        doral::m(pageNodePath(root))->set(this, key);
}

void SideTree::showRoot()
{
    const QString root = doral::m(rootNodePath())->getString();
    const auto it = m_roots.constFind(root);
    if (it == m_roots.constEnd() || !it->module)
        return;
    if (m_treeStack) {
        if (it->tree)
            m_treeStack->setCurrentWidget(it->tree);
        // The side bar is hidden for a root without page entries.
        if (QWidget *bar = m_treeStack->parentWidget())
            bar->setVisible(!it->keys.isEmpty());
    }
    showPage(root);
}

void SideTree::showPage(const QString &root)
{
    const auto it = m_roots.constFind(root);
    if (it == m_roots.constEnd() || !it->module)
        return;
    QString key = doral::m(pageNodePath(root))->getString();
    // A key unknown to this root falls back to its first entry; with no entries the empty key
    // finds nothing and the module's own widget is used.
    if (!it->pages.value(key))
        key = it->keys.value(0);
    QWidget *page = it->pages.value(key) ? it->pages.value(key)->wgt() : it->module->wgt();
    if (it->tree) {
        m_syncing = true;
        for (QTreeWidgetItemIterator items(it->tree); *items; ++items) {
            if ((*items)->data(0, kKeyRole).toString() == key)
                it->tree->setCurrentItem(*items);
        }
        m_syncing = false;
    }
    // The tree follows its page node even while another root is shown, but only the current root
    // may change the centre.
    if (doral::m(rootNodePath())->getString() != root)
        return;
    senk::CenterWidget *centre = senk::instantiatedCenterWidget(it->module);
    if (centre && page)
        centre->showPage(page);
}

namespace {
// The width one tree needs to show each of its entries whole.
int neededWidth(QTreeWidget *tree)
{
    tree->ensurePolished();
    int widest = 0;
    for (QTreeWidgetItemIterator items(tree); *items; ++items) {
        int depth = 0;
        for (QTreeWidgetItem *above = (*items)->parent(); above; above = above->parent())
            ++depth;
        // What the entry is drawn with: its own attributes (a section's bold) over the tree's.
        const QFontMetrics metrics((*items)->font(0).resolve(tree->font()));
        // An entry at depth 1 with indentation 20 and text 100 px wide needs 120 px before
        // margins.
        widest = qMax(widest, depth * tree->indentation()
                                  + metrics.horizontalAdvance((*items)->text(0)));
    }
    QStyle *style = tree->style();
    // The item's own margins (text margin on both sides and the focus frame), the tree's
    // frame, and room for the scroll bar a short window needs.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1)
                        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tree)
                        + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 12;
    return widest + margins;
}
} // namespace

// The widest of all trees, so switching roots never resizes the stack.
int SideTree::treeWidth() const
{
    int width = 0;
    for (const Root &entry : m_roots) {
        if (entry.tree)
            width = qMax(width, neededWidth(entry.tree));
    }
    return width;
}

void SideTree::fitWidth()
{
    if (!m_treeStack)
        return;
    const int width = treeWidth();
    // Zero when no tree has entries; the previous width is then kept.
    if (width > 0)
        m_treeStack->setFixedWidth(width);
}

bool SideTree::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the tree still handles the event itself.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWidth();
    return QObject::eventFilter(watched, event);
}

QTreeWidget *SideTree::tree(const QString &root) const
{
    // An unknown root gives a default entry, so null, an empty list or null below.
    return m_roots.value(root).tree;
}

QStringList SideTree::pageKeys(const QString &root) const
{
    return m_roots.value(root).keys;
}

QWidget *SideTree::pageWidget(const QString &root, const QString &key) const
{
    const auto page = m_roots.value(root).pages.value(key);
    return page ? page->wgt() : nullptr;
}

} // namespace mestra
