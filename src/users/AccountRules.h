#pragma once

#include <QObject>

class TDM1;
class Dataset;

// The rules that guard the accounts and the login log, whichever window edits
// them: the "Administrator" account keeps its name and every right and cannot
// be deleted, deleting asks first, every saved account is stamped, and both
// tables are written at once after each change. The login log always shows the
// current account's latest sign-in.
//
// Deleting an account leaves its login records in the file as history; they
// show again if an account of that name is created later.
class AccountRules : public QObject {
    Q_OBJECT
public:
    // Installs the rules on dm's accounts and login log tables; owned by dm.
    static AccountRules* install(TDM1& dm);

    // The rules installed on dm's tables, or null when none are.
    static AccountRules* of(TDM1& dm);

    // Whether the account whose editing began last is the protected one.
    bool EditingAdministrator = false;
    // How the last write of the accounts table after a post or delete ended
    // (an ApplyTableChanges result), for commands that tell the user the outcome.
    int LastAccountsWrite = 0;

    void TAdminAfterEdit(Dataset& table);
    void TAdminBeforePost(Dataset& table);
    void TAdminAfterPost(Dataset& table);
    void TAdminBeforeDelete(Dataset& table);
    void TAdminLogAfterPost(Dataset& table);
    void DAdminDataChange();

private:
    explicit AccountRules(TDM1& dm);
    TDM1& m_dm;
};
