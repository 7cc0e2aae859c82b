#pragma once

#include "mestra_global.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace senk {
class BModule;
}

namespace mestra {

// The side navigation: one tree per module root in the left side bar, the pages in the
// centre unit. "mestra.sidetree.cur_root" selects the module shown; "mestra.sidetree.cur_"
// followed by the root selects its page by key ("root.page" or "root.group.page"). A
// module without pages shows its own widget.
class MESTRA_EXPORT SideTree : public QObject
{
    Q_OBJECT
public:
    static SideTree *instance();

    // Lists the BasePage submodules of module (in the order added): one with pages of its
    // own is a group, shown as a section; the others are entries. root: the module's name
    // when empty.
    void install(senk::BModule *module, const QString &root);

    QTreeWidget *tree(const QString &root) const;
    QStringList pageKeys(const QString &root) const;
    QWidget *pageWidget(const QString &root, const QString &key) const;
    static QString rootNodePath() { return QStringLiteral("mestra.sidetree.cur_root"); }
    static QString pageNodePath(const QString &root);
    // The width the side bar gives the trees: the widest entry of every tree shows whole,
    // so the bar keeps one width from root to root.
    int treeWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Root {
        QPointer<senk::BModule> module;
        QPointer<QTreeWidget> tree;
        QStringList keys;
        QHash<QString, QPointer<senk::BModule>> pages;
    };

    SideTree() = default;
    void fill(Root &entry, const QString &root);
    void addEntry(Root &entry, QTreeWidgetItem *parent, senk::BModule *page, const QString &key);
    QStackedWidget *treeStack(senk::BModule *module);
    void watchNodes(const QString &root);
    void onCurrentItem(const QString &root, QTreeWidgetItem *item);
    void showRoot();
    void showPage(const QString &root);
    void fitWidth();
    void followTheme();

    QHash<QString, Root> m_roots;
    QPointer<QStackedWidget> m_treeStack;
    bool m_syncing = false;
};

} // namespace mestra
