#ifndef DORAL_CORE_TRANSLATIONMANAGER_H
#define DORAL_CORE_TRANSLATIONMANAGER_H

#include <core/coreglobal.h>
#include <core/doral.h>

#include <QObject>
#include <QString>

namespace doral {

// Translation catalogues of the process (translator()).
class DORAL_CORE_EXPORT TranslationManager : public QObject
{
    Q_OBJECT
public:
    static TranslationManager *instance();

    // Loads a .qm catalogue and installs it into the application; false when the file
    // cannot be loaded or there is no application.
    bool installQMTranslator(const QString &path);
    // text translated in the named context.
    QString dtr(const QString &context, const QString &text) const;

private:
    TranslationManager() = default;
};

} // namespace doral

#endif
