#ifndef DORAL_CORE_BASECOMMAND_H
#define DORAL_CORE_BASECOMMAND_H

#include <core/coreglobal.h>

#include <QObject>
#include <QString>

namespace doral {

class ModuleObject;

// A console command that a library offers to the terminal (see CommandManager). The
// terminal connects the signals around each call: output and error print lines, unknown
// reports an option the command does not take, input completes the typed line.
class DORAL_CORE_EXPORT BaseCommand : public QObject
{
    Q_OBJECT
public:
    explicit BaseCommand(const QString &name, QObject *parent = nullptr);

    QString name() const { return m_name; }
    // A root command runs only after the terminal's su.
    virtual bool isRoot() const { return false; }
    virtual void exec(doral::ModuleObject *current, const QString &args) = 0;
    virtual void autoComplete(doral::ModuleObject *current, const QString &line);
    virtual void autoHint(doral::ModuleObject *current, const QString &line);
    virtual QString usage() const { return m_name; }
    virtual QString description() const { return QString(); }

signals:
    void output(const QString &text);
    void error(const QString &text);
    void unknown(const QString &option);
    void input(const QString &text);

private:
    QString m_name;
};

} // namespace doral

#endif
