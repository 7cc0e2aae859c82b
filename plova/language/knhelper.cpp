#include "language/knhelper.h"

#include "language/knanalyser.h"
#include "language/kngrammar.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QWidget>

namespace {

QString nodePath()
{
    return doral::mName(QStringLiteral("plova"), QStringLiteral("knhelper"));
}

QString scratchProject()
{
    return QStringLiteral("LOCALHOST/_temp");
}

// The current project names a folder inside the workspace: "<controller id>/<project>".
// The controller id comes from the controller, so a text that would lead out of the workspace
// (absolute, or with a ".." step) is not followed.
bool staysInside(const QString &relative)
{
    if (QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/'))
        || relative.startsWith(QLatin1Char('\\'))) {
        return false;
    }
    const QStringList steps = QDir::fromNativeSeparators(relative).split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".."));
}

} // namespace

KNHelper::KNHelper(QObject *parent)
    : senk::BModule(parent)
{
    m_grammar = new KNGrammar(this);
    KNGrammar::setShared(m_grammar);
    bindMobj(nodePath());
    mobj()->set(this, QVariant::fromValue(this));
    // The main module library publishes its resources under its alias; the keyword file is
    // embedded in the language library in any case.
    QString keywords = mestra::ManagerHelper::getQrcPath(
        QStringLiteral("res"), QStringLiteral(".txt"), QStringLiteral("keywords"), QString(),
        QString());
    if (!QFile::exists(keywords))
        keywords = KNGrammar::keywordFile();
    m_grammar->loadKeywords(keywords);

    // The grammar is complete and read-only from here on; the analyser reads it on its
    // thread without locks.
    m_analyser = new KNAnalyser(m_grammar);
    m_thread = new QThread(this);
    m_analyser->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);

    connect(this, &KNHelper::startToAnalyseKNFile, m_analyser,
            qOverload<QObject *, QString>(&KNAnalyser::analyseFile));
    connect(this, &KNHelper::startToAnalyseKNProgram, m_analyser, &KNAnalyser::analyseProgram);
    connect(this, &KNHelper::tryToStopAnalysing, m_analyser, &KNAnalyser::stopAnalysing);
}

// The stop request queues behind every request emitted before it, so waiting for the thread
// waits for all of them. Only then may the grammar go: the analysis reads it.
KNHelper::~KNHelper()
{
    emit tryToStopAnalysing();
    m_thread->wait();
    delete m_analyser;
    m_analyser = nullptr;
    if (instance() == this)
        mobj()->set(this, QVariant());
    delete m_grammar;
    m_grammar = nullptr;
    m_builders.clear();
}

KNHelper *KNHelper::instance()
{
    const QVariant value = doral::m(nodePath())->get(QVariant());
    return qobject_cast<KNHelper *>(value.value<QObject *>());
}

KNGrammar *KNHelper::grammar()
{
    KNHelper *helper = instance();
    return helper ? helper->m_grammar : nullptr;
}

QString KNHelper::name() const
{
    return QStringLiteral("knhelper");
}

void KNHelper::setup()
{
}

void KNHelper::detach()
{
}

QString KNHelper::workspacePath(const QString &fileName, const QString &subFolder)
{
    const QString workspace = mestra::SettingManager::getStr(QStringLiteral("workspace"));
    QString project = doral::m(QStringLiteral("plova.project.cur_project"))->getString();
    if (!project.isEmpty() && !staysInside(project)) {
        doral::QFLog(doral::logColour(QLatin1Char('W')), doral::logPrefix(QLatin1Char('W')),
                     QString(), KNAnalyser::logFile())
            << QStringLiteral("project outside the workspace refused: ") + project;
        project.clear();
    }
    if (project.isEmpty())
        project = scratchProject();
    QString relative = project + QLatin1Char('/');
    if (!subFolder.isEmpty())
        relative += subFolder + QLatin1Char('/');
    relative += fileName;
    return QDir(workspace).filePath(relative);
}

void KNHelper::addBuilder(QWidget *builder)
{
    m_builders.append(builder);
}

QWidget *KNHelper::builderOf(QWidget *widget) const
{
    QWidget *first = nullptr;
    for (const QPointer<QWidget> &builder : m_builders) {
        if (!builder)
            continue; // gone: the registry does not keep builders alive
        if (!first)
            first = builder;
        if (builder->isAncestorOf(widget))
            return builder;
    }
    doral::QFLog(doral::logColour(QLatin1Char('W')), doral::logPrefix(QLatin1Char('W')),
                 QString(), KNAnalyser::logFile())
        << "no empression for:" << widget;
    return first;
}
