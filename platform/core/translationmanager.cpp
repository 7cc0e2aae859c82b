/*
 * Keeps one process-wide manager, created on first use and never deleted. It installs compiled Qt
 * translation catalogues into the running application and looks texts up through
 * QCoreApplication::translate.
 */
#include <core/translationmanager.h>

#include <QCoreApplication>
#include <QTranslator>

namespace doral {

TranslationManager *TranslationManager::instance()
{
    static TranslationManager *manager = new TranslationManager;
    return manager;
}

TranslationManager *translator()
{
    return TranslationManager::instance();
}

bool TranslationManager::installQMTranslator(const QString &path)
{
    if (!QCoreApplication::instance())
        return false;
    auto *catalogue = new QTranslator(this);
    // A catalogue that fails to load or install is deleted here; installed ones stay children of
    // the manager.
    if (!catalogue->load(path) || !QCoreApplication::installTranslator(catalogue)) {
        delete catalogue;
        return false;
    }
    return true;
}

QString TranslationManager::dtr(const QString &context, const QString &text) const
{
    // Context and text are passed as UTF-8 bytes.
    return QCoreApplication::translate(context.toUtf8().constData(), text.toUtf8().constData());
}

} // namespace doral
