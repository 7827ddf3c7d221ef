/*
 * Enforces the rules of the user accounts table through TAdmin's and TAdminLog's callbacks:
 * install hooks them, and of finds the instance as the module's direct child. Edits that began on
 * the Administrator account are forced back to that name with every yes/no right set. Empty names
 * are refused, and each post stamps the signed-in user and the time. Deletes ask first and spare
 * Administrator, and after each post or delete the changes are applied through the connection.
 */
#include "users/AccountRules.h"

#include "data/DateTimes.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/Messages.h"
#include "users/Accounts.h"

AccountRules::AccountRules(TDM1& dm)
    : QObject(&dm)
    , m_dm(dm)
{
}

AccountRules* AccountRules::install(TDM1& dm)
{
    auto* rules = new AccountRules(dm);
    dm.TAdmin.afterEdit = [rules](Dataset& t) { rules->TAdminAfterEdit(t); };
    dm.TAdmin.beforePost = [rules](Dataset& t) { rules->TAdminBeforePost(t); };
    dm.TAdmin.afterPost = [rules](Dataset& t) { rules->TAdminAfterPost(t); };
    // A delete goes through the same apply step as a post, so removals reach the connection too.
    dm.TAdmin.afterDelete = [rules](Dataset& t) { rules->TAdminAfterPost(t); };
    dm.TAdmin.beforeDelete = [rules](Dataset& t) { rules->TAdminBeforeDelete(t); };
    dm.TAdminLog.afterPost = [rules](Dataset& t) { rules->TAdminLogAfterPost(t); };
    connect(&dm.TAdmin, &Dataset::dataChanged, rules, &AccountRules::DAdminDataChange);
    return rules;
}

AccountRules* AccountRules::of(TDM1& dm) { return dm.findChild<AccountRules*>(QString(), Qt::FindDirectChildrenOnly); }

void AccountRules::TAdminAfterEdit(Dataset& table)
{
    // Recorded when editing starts, so a rename away from Administrator is still caught at post.
    EditingAdministrator = table.text(Fields::Administracija::KorisnikX) == Accounts::Administrator;
}

void AccountRules::TAdminBeforePost(Dataset& table)
{
    // Only an existing row whose editing began on the protected account is
    // restored; a new row is never taken for it, whatever was edited before.
    if (table.state() == Dataset::State::Edit && EditingAdministrator) {
        table.setText(Fields::Administracija::KorisnikX, Accounts::Administrator);
        for (const QString& field : Accounts::yesNoFields())
            table.setBoolean(field, true);
    }
    // The name is the account's key and is never empty in the file: a nameless
    // row would stop every later write of the table. It stays in editing.
    if (table.text(Fields::Administracija::KorisnikX).isEmpty()) {
        m_dm.ports().messages->error(QStringLiteral("The user name cannot be empty!"),
                                     QStringLiteral("Cannot save user"));
        throw AbortAction();
    }
    table.setText(Fields::Administracija::Korisnik, m_dm.SignedInUser);
    table.setDateTime(Fields::Administracija::Vrijeme, DateTimes::now());
}

void AccountRules::TAdminAfterPost(Dataset& table)
{
    LastAccountsWrite = ApplyTableChanges(table, Fields::Administracija::KorisnikX, m_dm.Konekcija, m_dm.ports());
}

void AccountRules::TAdminBeforeDelete(Dataset& table)
{
    Messages& messages = *m_dm.ports().messages;
    if (!messages.confirm(QStringLiteral("Are you sure you want to delete this user?"), QStringLiteral("Delete user")))
        throw AbortAction();
    // The check comes after the confirmation, so the user is asked first and only then told this
    // account cannot be deleted.
    if (table.text(Fields::Administracija::KorisnikX) == Accounts::Administrator) {
        messages.error(QStringLiteral("User account \"Administrator\" cannot be deleted!"),
                       QStringLiteral("Cannot delete user"));
        throw AbortAction();
    }
}

void AccountRules::TAdminLogAfterPost(Dataset& table)
{
    ApplyTableChanges(table, Fields::AdminLog::ID, m_dm.Konekcija, m_dm.ports());
}

void AccountRules::DAdminDataChange()
{
    Dataset& log = m_dm.TAdminLog;
    // Moves the log to its last row whenever the accounts change, unless the log is closed, being
    // edited or has its controls disabled.
    if (log.isActive() && !log.isEditing() && !log.controlsDisabled())
        log.last();
}
