// A module library for the host's tests. Every module it makes notes its stages in the
// journal: the node "hosttest.journal" (the tree is shared by the program and the
// libraries it loads) and, when HOSTTEST_JOURNAL names a file, that file too, for tests
// that run the station as a child process. Copies of the library under other file names
// load as libraries of their own; each module is named after its library file.

#include <core/doral.h>
#include <senk/bmodule.h>

#include <QFile>
#include <QFileInfo>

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

class JournalModule : public senk::BModule
{
public:
    JournalModule(const QString &name, QObject *parent) : senk::BModule(parent), m_name(name) {}
    QString name() const override { return m_name; }
    void setup() override { note(this, m_name + QStringLiteral(":setup")); }
    void init() override { note(this, m_name + QStringLiteral(":init")); }
    void render() override { note(this, m_name + QStringLiteral(":render")); }
    void idle() override { note(this, m_name + QStringLiteral(":idle")); }
    void detach() override { note(this, m_name + QStringLiteral(":detach")); }

private:
    QString m_name;
};

int made = 0;

} // namespace

extern "C" Q_DECL_EXPORT senk::BModule *newModule(QObject *parent)
{
    return new JournalModule(libraryName() + QLatin1Char('#') + QString::number(made++), parent);
}
