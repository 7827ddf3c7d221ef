#include "UserAdministration.h"

#include "ControlsBatch.h"
#include "Messages.h"
#include "PasswordDigest.h"
#include "TDM1.h"
#include "TableRoutines.h"

namespace UserAdministration {

bool PasswordMatches(const Dataset& accounts, const QString& password)
{
    return Sha256Hex(password) == accounts.text(QStringLiteral("Lozinka"));
}

void ResetPassword(TDM1& dm)
{
    Messages& messages = *dm.ports().messages;
    if (!messages.confirm(QStringLiteral("Are you sure you want to reset (delete) password for selected user? "
                                         "This action is recommended only if user forgot its password."),
                          QStringLiteral("Reset password")))
        return;
    Dataset& accounts = dm.TAdmin;
    if (accounts.state() == Dataset::State::Browse)
        accounts.edit();
    accounts.setText(QStringLiteral("Lozinka"), EmptyPasswordDigest);
    accounts.post();
    messages.information(QStringLiteral("Reset complete."), QStringLiteral("Reset password"));
}

void DeleteAllLoginRecords(TDM1& dm)
{
    if (!dm.ports().messages->confirm(QStringLiteral("Are you sure you want to delete all login records?"),
                                      QStringLiteral("Delete login records")))
        return;
    Dataset& log = dm.TAdminLog;
    // The log shows the current account's records only, so only they go.
    {
        const ControlsBatch quiet({&log});
        while (log.recordCount() > 0) {
            log.first();
            log.remove();
        }
    }
    ApplyTableChanges(log, QStringLiteral("ID"), dm.Konekcija, dm.ports());
}

void ApplyAccounts(TDM1& dm)
{
    ApplyTableChanges(dm.TAdmin, QStringLiteral("KorisnikX"), dm.Konekcija, dm.ports());
}

bool ChangePassword(TDM1& dm, const QString& current, const QString& newPassword, const QString& repeated)
{
    Messages& messages = *dm.ports().messages;
    Dataset& accounts = dm.TAdmin;
    if (!PasswordMatches(accounts, current)) {
        messages.error(QStringLiteral("Wrong current password!"), QStringLiteral("Error"));
        return false;
    }
    if (newPassword != repeated) {
        messages.error(QStringLiteral("New passwords dont match!"), QStringLiteral("Error"));
        return false;
    }
    accounts.edit();
    accounts.setText(QStringLiteral("Lozinka"), Sha256Hex(newPassword));
    accounts.post();
    messages.information(QStringLiteral("Your new password is set."), QStringLiteral("Change password"));
    return true;
}

} // namespace UserAdministration
