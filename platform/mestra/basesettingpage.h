#pragma once

#include "basepage.h"

#include <QPointer>

class QLabel;
class QScrollArea;
class QTimer;

namespace mestra {

// A page that edits settings: a title, a scrolling content area that the page fills and a
// bottom bar (hidden until the page shows it).
//
// Cycle: loadNow() -> loadFromRC() asks for the values; when the node bound with
// autoBind is refreshed by anyone but the page (an answer copied in by the module's
// binding, a cache import), loadFromMobj() fills the widgets once the refill is complete
// (on the next turn of the event loop). Saving: saveToRC() runs saveToMobj() and, when it
// accepts, hands the node to its module's "_set" binding (NodeBinder::sendSaved); a refusal
// sends nothing.
//
// Automatic saving (enableAutoSave): an edit by the user inside contentWgt() (outside the
// excluded widgets) restarts a single-shot timer of autoSaveInterval() ms that ends in
// saveToRC(), so a burst of edits saves once. Changes made while the load guard is up
// (loadFromMobj, loadNow, or a page's own LoadGuard/setLoading) are no edits. Loading from
// the node drops a pending save; stopAutoSave() drops one too and later edits save again.
//
// At the idle stage the page loads once: loadFromMobj() from the bound node, then
// loadNow(). Availability is re-evaluated when the page is shown. The page's look (render:
// its sheet and what its subclass sizes to the theme) waits for its first show; the form,
// its values and its bindings are there from the start.
class MESTRA_EXPORT BaseSettingPage : public BasePage
{
    Q_OBJECT
public:
    BaseSettingPage(const QString &name, const QString &label, QWidget *parentWidget,
                    QObject *parent = nullptr);
    ~BaseSettingPage() override;

    QWidget *wgt() override;
    QWidget *contentWgt() const { return m_content; }
    QWidget *bottomWgt() const { return m_bottom; }
    void setTitle(const QString &title);
    QString title() const;

    // Makes the node at path this page's mobj() (page is the page itself) and reloads the
    // widgets whenever the node is refreshed.
    void autoBind(QObject *page, const QString &path);
    // on with no widget: automatic saving for the whole content. A widget: edits inside it
    // are left out (on false) or taken in again (on true).
    void enableAutoSave(bool on, QWidget *widget = nullptr);
    void stopAutoSave();
    void saveNow();
    void loadNow();
    // (Re)starts the save timer with ms; ignored while the load guard is up.
    void restartSaveTimer(int ms);
    bool isSavePending() const;
    bool isLoading() const { return m_loadDepth > 0; }
    // A refill of the node came and its reload into the fields waits for the next turn of
    // the event loop: until then the fields may show what the node held before.
    bool isReloadQueued() const { return m_reloadQueued; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void render() override;
    virtual int autoSaveInterval();
    virtual void loadFromRC();
    virtual void saveToRC();
    virtual bool loadFromMobj();
    virtual bool saveToMobj();

signals:
    void shown();
    void hidden();

protected:
    // The load guard: raised, widget changes are not taken for edits. Nested raises count.
    class LoadGuard
    {
    public:
        explicit LoadGuard(BaseSettingPage *page) : m_page(page) { m_page->setLoading(true); }
        ~LoadGuard() { m_page->setLoading(false); }
        LoadGuard(const LoadGuard &) = delete;
        LoadGuard &operator=(const LoadGuard &) = delete;

    private:
        BaseSettingPage *m_page;
    };
    void setLoading(bool on);
    void stageRender() override;

private:
    void buildFrame(QWidget *parentWidget);
    void hookEdits();
    void hookWidget(QWidget *widget);
    void onEdited();
    void editedBy(const QObject *source);
    void onBoundNodeActivated(doral::ModuleObject *item, int kind, QObject *sender);
    void reloadFromNode();
    void firstLoad();
    bool isExcluded(const QObject *widget) const;

    QPointer<QWidget> m_page;
    QWidget *m_content = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTimer *m_saveTimer = nullptr;
    QList<QPointer<QWidget>> m_excluded;
    int m_loadDepth = 0;
    bool m_autoSave = false;
    bool m_reloadQueued = false;
    QMetaObject::Connection m_boundConnection;
};

} // namespace mestra
