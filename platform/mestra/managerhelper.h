#pragma once

#include "mestra_global.h"

#include <QJsonObject>
#include <QMessageBox>
#include <QObject>

#include <functional>

namespace senk {
class BModule;
}

namespace mestra {

class ControllerManager;
class SettingManager;
class ThemeManager;

// The page layer's services: the managers, resource aliases, messages and the side tree.
class MESTRA_EXPORT ManagerHelper : public QObject
{
    Q_OBJECT
public:
    // Answers showMsg instead of a person (tests): given the kind, text, buttons and default
    // button, returns the button "pressed".
    using AutoAnswer = std::function<QMessageBox::StandardButton(
        const QString &kind, const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton)>;

    static ManagerHelper *instance();
    ThemeManager *themeManager() const;
    SettingManager *settingManager() const;
    ControllerManager *controllerManager() const;

    // Publishes the resources a library embeds under ":/<name>/" for the path lookups,
    // installs its translation catalogue ":/<name>/language/<name>_<lang>.qm" unless the
    // "language" setting is "en" (an empty setting means "cn"), the first time the core
    // layer's too (":/doral_core/language/doral_core_<lang>.qm", doral::fileReason, never
    // removed), and loads the theme list
    // ":/<name>/render/mttheme/mttheme.json" when no themes are loaded yet. An alias that
    // carries the controller protocol schema ("template/rc.json") makes the controller
    // manager build its nodes at once, so that they exist before any module's setup.
    static void registQrcAlias(const QString &name);
    // Withdraws the alias and its catalogue.
    static void cancelQrcAlias(const QString &name);
    static QString getQrcPath(const QString &folder, const QString &ext, const QString &name,
                              const QString &sub = QString(), const QString &module = QString());

    // A modal box showing text as plain text; the kind's first letter chooses it: q
    // question, w warning, e error, anything else information. Returns the button pressed;
    // closing the box gives its escape button (Cancel when offered), and an answer that is
    // not among buttons gives NoButton, so only a real Ok is ever Ok.
    static QMessageBox::StandardButton showMsg(
        const QString &kind, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // A question with Ok and Cancel that goes on only on a real Ok (Cancel, a closed box and
    // any other answer say no).
    static bool askOk(const QString &kind, const QString &text,
                      QMessageBox::StandardButton defaultButton = QMessageBox::Ok);
    static void setAutoAnswer(AutoAnswer answer);

    // A message to the user and one station log entry (see StationLog); levels "info",
    // "warning", "error". The pop-up belongs to the log module, which watches the entries.
    static void throwLog(QObject *sender, const QString &level, const QString &text);
    // Every record throwLog makes also goes to recorder (tests; null removes it).
    static void setLogRecorder(std::function<void(const QJsonObject &record)> recorder);

    // See SideTree::install.
    static void installSideTree(senk::BModule *module, const QString &root = QString());

private:
    ManagerHelper() = default;
};

} // namespace mestra
