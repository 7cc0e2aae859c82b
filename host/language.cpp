#include "language.h"

#include "hostresources.h"

#include <core/translationmanager.h>
#include <mestra/settingmanager.h>

#include <QSettings>

namespace host {

bool chooseLanguage(QSettings &config)
{
    const QString key = QStringLiteral("language");
    config.beginGroup(QStringLiteral("common"));
    const QString language = config.value(key).toString();
    bool installed = false;
    if (language != QLatin1String("en")) {
        initHostResources();
        installed = doral::translator()->installQMTranslator(
            QStringLiteral(":/doral/language/doral_%1.qm").arg(language));
        // Saved whole or not at all by the settings store, which keeps values written by
        // hand and logs a failure; never through config, which would save a change left
        // pending through Qt's own save when it goes. Settings the module libraries open on
        // the same file, and config itself, see it at once.
        if (!installed)
            mestra::SettingManager::setIn(config.fileName(), key, QStringLiteral("cn"));
    }
    config.endGroup();
    return installed;
}

} // namespace host
