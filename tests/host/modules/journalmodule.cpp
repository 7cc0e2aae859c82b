// A module library for the host's tests. Every module it makes notes its stages in the
// journal: the node "hosttest.journal" (the tree is shared by the program and the
// libraries it loads) and, when HOSTTEST_JOURNAL names a file, that file too, for tests
// that run the station as a child process. Copies of the library under other file names
// load as libraries of their own; each module is named after its library file.
// With HOSTTEST_PAGES set to a number, each module also puts that many pages in the centre
// unit at init, shows the first at idle and deletes them, in order, when it goes (as a page
// module does); each page notes when it is polished, made visible and freed.

#include <core/doral.h>
#include <senk/bmodule.h>
#include <senk/centerwidget.h>

#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

namespace {

QString libraryName()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&libraryName), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).completeBaseName();
    return QStringLiteral("unknown");
}

void note(QObject *changer, const QString &entry)
{
    const QString path = QStringLiteral("hosttest.journal");
    const QString journal = doral::m(path)->getString();
    doral::ModuleManager::rootMobj()->set(changer, path,
                                          journal.isEmpty() ? entry : journal + '\n' + entry);
    const QString file = qEnvironmentVariable("HOSTTEST_JOURNAL");
    QFile out(file);
    if (!file.isEmpty() && out.open(QIODevice::Append))
        out.write((entry + '\n').toUtf8());
}

// Made visible is what costs a page: polish and layout run even while its window is hidden.
class JournalPage : public QWidget
{
public:
    explicit JournalPage(const QString &name) : m_name(name) {}
    ~JournalPage() override { note(nullptr, m_name + QStringLiteral(":freed")); }
    void setVisible(bool visible) override
    {
        if (visible)
            note(nullptr, m_name + QStringLiteral(":shown"));
        QWidget::setVisible(visible);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            note(nullptr, m_name + QStringLiteral(":polished"));
        return QWidget::event(event);
    }

private:
    QString m_name;
};

class JournalModule : public senk::BModule
{
public:
    JournalModule(const QString &name, QObject *parent) : senk::BModule(parent), m_name(name) {}
    ~JournalModule() override
    {
        for (const QPointer<QWidget> &page : qAsConst(m_pages))
            delete page.data();
    }
    QString name() const override { return m_name; }
    void setup() override { note(this, m_name + QStringLiteral(":setup")); }
    void init() override
    {
        note(this, m_name + QStringLiteral(":init"));
        senk::CenterWidget *centre = senk::instantiatedCenterWidget(this);
        const int pages = qEnvironmentVariableIntValue("HOSTTEST_PAGES");
        for (int i = 0; centre && i < pages; ++i) {
            m_pages << new JournalPage(m_name + QStringLiteral(".page") + QString::number(i));
            centre->addPage(m_pages.last());
        }
    }
    void render() override { note(this, m_name + QStringLiteral(":render")); }
    void idle() override
    {
        note(this, m_name + QStringLiteral(":idle"));
        if (senk::CenterWidget *centre = senk::instantiatedCenterWidget(this)) {
            if (!m_pages.isEmpty())
                centre->showPage(m_pages.first());
        }
    }
    void detach() override { note(this, m_name + QStringLiteral(":detach")); }

private:
    QString m_name;
    QList<QPointer<QWidget>> m_pages;
};

int made = 0;

} // namespace

extern "C" Q_DECL_EXPORT senk::BModule *newModule(QObject *parent)
{
    return new JournalModule(libraryName() + QLatin1Char('#') + QString::number(made++), parent);
}
