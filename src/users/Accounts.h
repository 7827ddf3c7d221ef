#pragma once

#include <QString>
#include <QStringList>

class TDM1;

namespace Accounts {

// The account whose name, rights and existence are protected.
inline const QString Administrator = QStringLiteral("Administrator");

// Every yes/no field of an account (every right), in the order of the
// accounts table's columns.
const QStringList& yesNoFields();

} // namespace Accounts

// Makes the signed-in user's account the current row of the accounts table.
// When it no longer exists, warns and returns false; the last account is then current.
bool FindOwnAccount(TDM1& dm);
