/*
 * Gives the page layer one static entry point that forwards to the theme, setting and controller
 * manager singletons, the resource path lookup, the station log and the side tree. Registering an
 * alias publishes its resources, then installs the translation catalogues, loads the controller
 * schema when the alias has one, and loads a theme list if none is loaded yet. showMsg either
 * calls the answer function a test has set or builds a modal box through MsgManager over the host
 * window. Either way, it turns any answer that is not among the offered buttons into NoButton.
 */
#include "managerhelper.h"

#include "controllermanager.h"
#include "msgmanager.h"
#include "qrcpaths.h"
#include "settingmanager.h"
#include "sidetree.h"
#include "stationlog.h"
#include "thememanager.h"

#include <core/resourcemanager.h>
#include <senk/bmodule.h>

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace mestra {

namespace {
ManagerHelper::AutoAnswer &autoAnswer()
{
    // One answer function for the process, empty until setAutoAnswer fills it; an empty function
    // makes showMsg build a real box.
    static ManagerHelper::AutoAnswer answer;
    return answer;
}

QHash<QString, QTranslator *> &catalogues()
{
    // Translators by alias name: an entry blocks a second install under that name and lets
    // cancelQrcAlias remove and delete the translator.
    static QHash<QString, QTranslator *> installed;
    return installed;
}

QWidget *hostWindow()
{
    // The "doral" module's widget when the resource manager has that module with a widget, else
    // the active window, which may be null; present then centres the box on the primary screen.
    auto *host = qobject_cast<senk::BModule *>(
        doral::resource()->getModulePtr(nullptr, QStringLiteral("doral")));
    if (host && host->wgt())
        return host->wgt();
    return QApplication::activeWindow();
}

void installCatalogue(const QString &name)
{
    QString language = SettingManager::getStr(QStringLiteral("language"));
    // With "en" nothing is loaded, and a name already installed is not loaded twice.
    if (language == QLatin1String("en") || catalogues().contains(name))
        return;
    if (language.isEmpty())
        language = QStringLiteral("cn");
    // Example: name "abc" with an empty language setting gives ":/abc/language/abc_cn.qm".
    const QString file = QStringLiteral(":/%1/language/%1_%2.qm").arg(name, language);
    // Parented to the application so it outlives this call; any failure deletes it and records
    // nothing, so a later registration of the name tries again.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!QFileInfo::exists(file) || !translator->load(file)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return;
    }
    catalogues().insert(name, translator);
}
} // namespace

ManagerHelper *ManagerHelper::instance()
{
    static ManagerHelper *helper = new ManagerHelper;
    return helper;
}

ThemeManager *ManagerHelper::themeManager() const
{
    return ThemeManager::instance();
}

SettingManager *ManagerHelper::settingManager() const
{
    return SettingManager::instance();
}

ControllerManager *ManagerHelper::controllerManager() const
{
    return ControllerManager::instance();
}

void ManagerHelper::registQrcAlias(const QString &name)
{
    QrcAliases::add(name);
    // The lowest layer's reasons (a file not written, not a regular file) show in every
    // module's pages: its catalogue comes with the first module's and stays.
    installCatalogue(QStringLiteral("doral_core"));
    installCatalogue(name);
    // The schema is loaded again each time an alias carrying rc.json registers.
    if (QFileInfo::exists(QStringLiteral(":/%1/template/rc.json").arg(name)))
        ControllerManager::instance()->loadSchema();
    // The first alias with a theme list wins; lists of later aliases are ignored once any theme is
    // loaded.
    if (!ThemeManager::hasThemes()) {
        const QString list = QStringLiteral(":/%1/render/mttheme/mttheme.json").arg(name);
        if (QFileInfo::exists(list))
            ThemeManager::loadThemes(list);
    }
}

void ManagerHelper::cancelQrcAlias(const QString &name)
{
    QrcAliases::remove(name);
    // take removes the entry, so a second cancel of the same name finds nothing.
    if (QTranslator *translator = catalogues().take(name)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QString ManagerHelper::getQrcPath(const QString &folder, const QString &ext,
                                  const QString &name, const QString &sub,
                                  const QString &module)
{
    return qrcPath(folder, ext, name, sub, module);
}

bool ManagerHelper::askOk(const QString &kind, const QString &text,
                          QMessageBox::StandardButton defaultButton)
{
    return showMsg(kind, text, QMessageBox::Ok | QMessageBox::Cancel, defaultButton)
           == QMessageBox::Ok;
}

QMessageBox::StandardButton ManagerHelper::showMsg(const QString &kind, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    if (autoAnswer()) {
        pressed = autoAnswer()(kind, text, buttons, defaultButton);
    } else {
        // Plain text: texts come from the controller too (alarm titles).
        std::unique_ptr<QMessageBox> dialog(
            MsgManager::buildMsgBox(hostWindow(), MsgManager::typeOfKind(kind), text));
        dialog->setStandardButtons(buttons);
        if (defaultButton != QMessageBox::NoButton)
            dialog->setDefaultButton(defaultButton);
        dialog->setWindowModality(Qt::ApplicationModal);
        MsgManager::present(dialog.get());
        dialog->exec();
        // Closing the box leaves its escape button as the clicked one, which maps to that button's
        // standard value.
        pressed = dialog->standardButton(dialog->clickedButton());
    }
    // Example: buttons Ok|Cancel and an auto answer of Yes give NoButton, so askOk answers no.
    return buttons.testFlag(pressed) ? pressed : QMessageBox::NoButton;
}

void ManagerHelper::setAutoAnswer(AutoAnswer answer)
{
    autoAnswer() = std::move(answer);
}

void ManagerHelper::throwLog(QObject *sender, const QString &level, const QString &text)
{
    StationLog::record(sender, level, text);
}

void ManagerHelper::setLogRecorder(std::function<void(const QJsonObject &)> recorder)
{
    StationLog::setRecorder(std::move(recorder));
}

void ManagerHelper::installSideTree(senk::BModule *module, const QString &root)
{
    SideTree::instance()->install(module, root);
}

} // namespace mestra
