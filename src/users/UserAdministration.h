#pragma once

#include <QString>

class Dataset;
class TDM1;

// What the password windows and the administration window do, apart from
// the widgets: each reports to the user through the data module's ports.
namespace UserAdministration {

// Whether the password's digest equals the current account's stored digest exactly.
bool PasswordMatches(const Dataset& accounts, const QString& password);

// After a Yes, gives the current account the empty password; the account
// rules stamp it and write it at once. "Reset complete." only when it was written.
void ResetPassword(TDM1& dm);

// After a Yes, deletes every login record the log shows (those of the current
// account) and writes the deletions.
void DeleteAllLoginRecords(TDM1& dm);

// Writes what is still pending in the accounts table, saving an account
// still being edited first.
void ApplyAccounts(TDM1& dm);

// Checks the current password, the repeated new one and the new one's
// characters, then stores the new digest in the current account and confirms
// it once the write has succeeded. False, after the error box, when a check
// fails and the window stays open; true when the window closes, also after a
// failed write, which has been reported and told as no change.
bool ChangePassword(TDM1& dm, const QString& current, const QString& newPassword, const QString& repeated);

} // namespace UserAdministration
