/*
 * Registers the "system.user" commands over the account list. Login and password change both pass
 * the MAC address read from the stored "system.controller.get_params" object, so they depend on
 * that store having been seeded first.
 */
#include "rcsim/commands/usercommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/rcsimlog.h"
#include "rcsim/model/useraccounts.h"

#include <QJsonArray>

namespace rcsim {

namespace {

QString macAddr(const ControllerModel *model)
{
    // Gives an empty string when the store lacks "mac_addr" or holds it as a non-string.
    return model->stored(QStringLiteral("system.controller.get_params"))
        .value(QLatin1String("mac_addr"))
        .toString();
}

bool areTexts(const QJsonObject &data, const QStringList &keys)
{
    for (const QString &key : keys) {
        // A missing key counts as not a string, so any absent field refuses the request.
        if (!data.value(key).isString())
            return false;
    }
    return true;
}

} // namespace

void addUserCommands(CommandTable *table, ControllerModel *model, UserAccounts *accounts)
{
    const QString userName = QStringLiteral("user_name");
    table->add(QStringLiteral("system.user.query"), [accounts](const QJsonObject &) {
        return Reply::ok(
            {{QStringLiteral("user_list"), QJsonArray::fromStringList(accounts->names())}});
    });
    table->add(QStringLiteral("system.user.login"), [=](const QJsonObject &data) {
        const QString password = QStringLiteral("password");
        if (!areTexts(data, {userName, password}))
            return Reply::error(PackageParsingError);
        // Login always answers ok once the fields are strings; a failed login shows only in the
        // level the accounts return.
        const int level = accounts->login(data.value(userName).toString(),
                                          data.value(password).toString(), macAddr(model));
        // Only the name, cut to 64 characters, and the level are logged; the password never is.
        qCInfo(lcRcsim).noquote() << "login of" << data.value(userName).toString().left(64)
                                  << "level" << level;
        return Reply::ok({{QStringLiteral("user_level"), level}});
    });
    table->add(QStringLiteral("system.user.modify_password"), [=](const QJsonObject &data) {
        const QString oldPassword = QStringLiteral("old_password");
        const QString newPassword = QStringLiteral("new_password");
        // A malformed request and a rejected change give the same PackageParsingError, so the
        // caller cannot tell them apart.
        if (!areTexts(data, {userName, oldPassword, newPassword})
            || !accounts->modify(data.value(userName).toString(),
                                 data.value(oldPassword).toString(),
                                 data.value(newPassword).toString(), macAddr(model)))
            return Reply::error(PackageParsingError);
        return Reply::ok();
    });
}

} // namespace rcsim
