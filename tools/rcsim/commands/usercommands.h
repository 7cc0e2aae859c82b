#ifndef RCSIM_USERCOMMANDS_H
#define RCSIM_USERCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;
class UserAccounts;

// "system.user.query" lists the accounts; "system.user.login" answers the user's level for a
// matching encoded password and level 0 otherwise; "system.user.modify_password" stores the
// new password when the old one matches (else error 20000). Passwords are compared in their
// encoded form under the MAC address in the controller's parameters.
void addUserCommands(CommandTable *table, ControllerModel *model, UserAccounts *accounts);

} // namespace rcsim

#endif // RCSIM_USERCOMMANDS_H
