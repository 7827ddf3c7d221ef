#pragma once

#include <QString>

class Dataset;
class Connection;
struct Ports;

// The shared load and write routines. Each reports its own failures to the
// user through the Messages port; callers never act on the result.

// Loads the table whole, with the connection closed afterwards. A file that is
// missing or not ours: "Cannot access database!", the application is ended
// through the AppControl port, and ApplicationEnded is thrown so that no later
// step of the caller runs. A busy (or unreadable) file is waited for with the
// busy cursor, then the user is asked whether to try again; declined, a table
// that was loaded before keeps its rows and held edits and AbortAction is
// thrown, and a table never loaded ends the application as above.
void OpenTable(Dataset& table, Connection& connection, const Ports& ports);

// Result codes of ApplyTableChanges.
enum ApplyResult : int {
    ApplyOk = 0,
    ApplyDuplicate = -1,
    ApplyRowGone = -2,
    ApplyRowChanged = -3,
    ApplyOtherFailure = -4,
};

// Writes the table's held edits in one batch and reports any failure. A busy
// file is waited for, then offered again; declined, the edits stay held (-4).
// A row refused because another workstation deleted what it refers to is a
// conflict like a row changed elsewhere.
int ApplyTableChanges(Dataset& table, const QString& keyField, Connection& connection, const Ports& ports);

// "Last change: " + Korisnik + ", " + Vrijeme of the current row.
QString LastChangeText(const Dataset& table);
