#include "users/UserAdministration.h"

#include "data/ControlsBatch.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/Messages.h"
#include "users/AccountRules.h"
#include "users/PasswordDigest.h"

namespace UserAdministration {

namespace {

// Stores a new digest in the current account and saves it; the account rules
// stamp it and write it at once. True only when the digest reached the file.
// Otherwise the user has been told why, and the account holds no unwritten
// digest that a later write of the table would store unannounced.
bool savePassword(TDM1& dm, const QString& digest)
{
    Dataset& accounts = dm.TAdmin;
    if (accounts.state() == Dataset::State::Browse)
        accounts.edit();
    const QString previous = accounts.text(Fields::Administracija::Lozinka);
    accounts.setText(Fields::Administracija::Lozinka, digest);
    AccountRules* rules = AccountRules::of(dm);
    if (rules)
        rules->LastAccountsWrite = ApplyOk;
    try {
        accounts.post();
    } catch (const AbortAction&) {
        // The account itself was refused (its message has been shown); it stays in editing.
        accounts.setText(Fields::Administracija::Lozinka, previous);
        return false;
    }
    const int result = rules ? rules->LastAccountsWrite
                             : ApplyTableChanges(accounts, Fields::Administracija::KorisnikX, dm.Konekcija, dm.ports());
    if (result == ApplyOtherFailure)
        accounts.cancelCurrentHeldEdit();
    return result == ApplyOk;
}

void tellPasswordUnchanged(TDM1& dm, const QString& title)
{
    dm.ports().messages->warning(QStringLiteral("The password was not changed."), title);
}

} // namespace

bool PasswordMatches(const Dataset& accounts, const QString& password)
{
    return Sha256Hex(password) == accounts.text(Fields::Administracija::Lozinka);
}

void ResetPassword(TDM1& dm)
{
    Messages& messages = *dm.ports().messages;
    if (!messages.confirm(QStringLiteral("Are you sure you want to reset (delete) password for selected user? "
                                         "This action is recommended only if user forgot its password."),
                          QStringLiteral("Reset password")))
        return;
    if (!savePassword(dm, EmptyPasswordDigest)) {
        tellPasswordUnchanged(dm, QStringLiteral("Reset password"));
        return;
    }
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
    ApplyTableChanges(log, Fields::AdminLog::ID, dm.Konekcija, dm.ports());
}

void ApplyAccounts(TDM1& dm)
{
    ApplyTableChanges(dm.TAdmin, Fields::Administracija::KorisnikX, dm.Konekcija, dm.ports());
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
    const QString outside = charactersOutsideCodePage(newPassword);
    if (!outside.isEmpty()) {
        QStringList listed;
        for (qsizetype i = 0; i < outside.size(); ++i)
            listed << (outside.at(i).isHighSurrogate() ? outside.mid(i++, 2) : QString(outside.at(i)));
        messages.error(
            QStringLiteral("The new password cannot contain these characters: %1\n\n"
                           "A password may contain the letters, digits and signs of the Central European "
                           "(Windows-1250) character set: A-Z, a-z, 0-9, accented Latin letters such as "
                           "\u010d \u0107 \u0111 \u0161 \u017e \u00e4 \u00f6 \u00fc, spaces and punctuation.")
                .arg(listed.join(u' ')),
            QStringLiteral("Error"));
        return false;
    }
    if (!savePassword(dm, Sha256Hex(newPassword))) {
        // The window closes: after a reload the current account may be another one.
        tellPasswordUnchanged(dm, QStringLiteral("Change password"));
        return true;
    }
    messages.information(QStringLiteral("Your new password is set."), QStringLiteral("Change password"));
    return true;
}

} // namespace UserAdministration
