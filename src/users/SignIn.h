#pragma once

#include <QString>
#include <functional>

class TDM1;

// The checks and records of a sign-in, apart from the window that asks.
class SignIn {
public:
    explicit SignIn(TDM1& dm);

    // Where the login record's workstation facts come from (the real ones by default).
    std::function<QString()> computerName;
    std::function<QString()> ipv4Address;

    // Searches every account in table order for this exact name whose digest
    // matches the password; a name that matches with a wrong digest does not
    // end the search. On success the matching account is current.
    bool findAccount(const QString& user, const QString& password);

    // After a successful search: fixes SignedInUser and appends the login
    // record, which the login log's rule writes at once.
    void recordSignIn(const QString& user);

private:
    TDM1& m_dm;
};
