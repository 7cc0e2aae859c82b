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
        if (!installed) {
            // The write rewrites the file: JSON values written there by hand must survive.
            mestra::SettingManager::quoteJsonValues(config);
            config.setValue(key, QStringLiteral("cn"));
            // Settings the module libraries open on the same file see it at once.
            config.sync();
        }
    }
    config.endGroup();
    return installed;
}

} // namespace host
