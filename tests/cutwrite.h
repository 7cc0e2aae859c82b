#pragma once

// What a write killed midway leaves behind: doral::replaceFile of path runs in a child
// process, which is killed (SIGKILL) once the writer has put its bytes in the temporary,
// before the rename. Returns the name of the temporary left in path's folder; empty when
// the write was not cut as meant (the test then fails on it).

#include <core/regularfile.h>

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

inline QString cutWrite(const QString &path, const QByteArray &bytes = "cut short")
{
    const QDir folder = QFileInfo(path).dir();
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System
                              | QDir::NoDotAndDotDot;
    const QStringList before = folder.entryList(all);
    const pid_t child = ::fork();
    if (child == 0) {
        doral::replaceFile(path, [&bytes](QFileDevice *out) {
            if (out->write(bytes) == bytes.size() && out->flush())
                ::raise(SIGKILL);
            return false;
        });
        ::_exit(1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)
        || WTERMSIG(status) != SIGKILL) {
        return QString();
    }
    QStringList left = folder.entryList(all);
    for (const QString &name : before)
        left.removeAll(name);
    return left.size() == 1 ? left.first() : QString();
}
