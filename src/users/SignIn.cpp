/*
 * Checks a name and password against the accounts table and writes the login record. The computer
 * name and address in that record come through replaceable functions, so other code can supply
 * them.
 */
#include "users/SignIn.h"

#include "data/DateTimes.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "users/PasswordDigest.h"
#include "users/WorkstationFacts.h"

SignIn::SignIn(TDM1& dm)
    : computerName(&WorkstationFacts::computerName)
    , ipv4Address(&WorkstationFacts::firstIPv4Address)
    , m_dm(dm)
{
}

bool SignIn::findAccount(const QString& user, const QString& password)
{
    Dataset& accounts = m_dm.TAdmin;
    accounts.first();
    const int count = accounts.recordCount();
    // The name is compared first, so the digest is only computed for rows with the given name; it
    // is recomputed on each such row.
    for (int i = 0; i < count; ++i) {
        // Names and digests compare exactly: case and spaces count.
        if (accounts.text(Fields::Administracija::KorisnikX) == user
            && Sha256Hex(password) == accounts.text(Fields::Administracija::Lozinka))
            return true;
        accounts.next();
    }
    return false;
}

void SignIn::recordSignIn(const QString& user)
{
    m_dm.SignedInUser = user;
    Dataset& log = m_dm.TAdminLog;
    log.append(); // the account's name comes through the link to the current account
    log.setDateTime(Fields::AdminLog::Datum, DateTimes::now());
    log.setText(Fields::AdminLog::Racunalo, computerName());
    log.setText(Fields::AdminLog::IP, ipv4Address());
    log.post();
}
