/*
 * Builds the list of right fields once, and finds the signed-in user's account by trying the
 * current row first and then scanning the accounts table from its first row.
 */
#include "users/Accounts.h"

#include "data/Fields.h"
#include "data/Rights.h"
#include "data/TDM1.h"
#include "ports/Messages.h"

const QStringList& Accounts::yesNoFields()
{
    // The lambda runs on the first call only; later calls return the same list, built in the order
    // of Rights::all.
    static const QStringList fields = [] {
        QStringList names;
        for (const Right& right : Rights::all)
            names << QString::fromLatin1(right.field);
        return names;
    }();
    return fields;
}

bool FindOwnAccount(TDM1& dm)
{
    Dataset& accounts = dm.TAdmin;
    if (accounts.recNo() >= 0 && accounts.text(Fields::Administracija::KorisnikX) == dm.SignedInUser)
        return true;
    accounts.first();
    const int count = accounts.recordCount();
    for (int i = 0; i < count; ++i) {
        if (accounts.text(Fields::Administracija::KorisnikX) == dm.SignedInUser)
            return true;
        accounts.next();
    }
    dm.ports().messages->warning(QStringLiteral("Your account is no longer valid!"), QStringLiteral("Change password"));
    return false;
}
