#include "data/TableRoutines.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/DateTimes.h"
#include "data/Fields.h"
#include "ports/AbortAction.h"
#include "ports/AppControl.h"
#include "ports/Messages.h"
#include "ports/Ports.h"
#include "ports/WaitIndicator.h"

#include <optional>
#include <vector>

namespace {

// Closes the connection however the routine is left: it is open for one load or one write only.
struct ClosesConnection {
    Connection& connection;
    ~ClosesConnection() { connection.close(); }
};

// Shows the busy cursor from the moment a load or write starts waiting for
// another workstation's lock until it is over, before anything is asked.
class LockWaitCursor {
public:
    LockWaitCursor(Connection& connection, const Ports& ports)
        : m_connection(connection)
        , m_ports(ports)
    {
        m_connection.setLockWaitHandler([this] {
            if (!m_shown && m_ports.wait) {
                m_ports.wait->waitStarted();
                m_shown = true;
            }
        });
    }
    ~LockWaitCursor()
    {
        m_connection.setLockWaitHandler({});
        if (m_shown)
            m_ports.wait->waitEnded();
    }
    LockWaitCursor(const LockWaitCursor&) = delete;
    LockWaitCursor& operator=(const LockWaitCursor&) = delete;

private:
    Connection& m_connection;
    const Ports& m_ports;
    bool m_shown = false;
};

// The program's words for a failure that is neither a duplicate nor a conflict.
QString failureText(const DatabaseError& e)
{
    switch (e.kind()) {
    case DatabaseError::Kind::Busy:
    case DatabaseError::Kind::Locked:
        return QStringLiteral("The database is busy: another workstation is saving its changes.");
    case DatabaseError::Kind::Corrupt:
        return QStringLiteral("The database file is damaged: ") + e.text();
    case DatabaseError::Kind::ReadOnly:
        return QStringLiteral("The database cannot be written: ") + e.text();
    case DatabaseError::Kind::IoError:
        return QStringLiteral("The database file cannot be read or written: ") + e.text();
    default:
        return e.text();
    }
}

const QString TryAgain = QStringLiteral("\n\nTry again?");
const QString BusyTitle = QStringLiteral("Database busy");

// "Cannot access database!", with the reason (no such file, the table and
// field that differ from ours, the server's own words) for whoever looks into it.
void reportUnusableFile(const DatabaseError& e, const Ports& ports)
{
    ports.messages->errorWithDetails(QStringLiteral("Cannot access database!"), QStringLiteral("Error"), e.text());
}

// Reads the table's rows into it. A busy or unreadable file is waited for and
// then offered again; false when the user chose not to try again (the table is
// left as it was, held edits and all). A missing or foreign file ends the application.
bool loadTable(Dataset& table, Connection& connection, const Ports& ports)
{
    RowList rows;
    for (;;) {
        try {
            const LockWaitCursor cursor(connection, ports);
            connection.open();
            const ClosesConnection closes{connection};
            rows = connection.session().readTable(table.table());
            break;
        } catch (const DatabaseError& e) {
            if (e.isUnusableFile()) {
                reportUnusableFile(e, ports);
                ports.app->endApplication();
                throw ApplicationEnded();
            }
            if (!ports.messages->confirm(failureText(e) + TryAgain,
                                         e.isTransient() ? BusyTitle : QStringLiteral("Error")))
                return false;
        }
    }
    table.close();
    table.loadRowList(std::move(rows));
    return true;
}

// Moves to the visible row whose key is exactly the given one: keys tell
// "ana" from "Ana", so the row found again must too.
bool locateKey(Dataset& table, const QString& keyField, const QVariant& key)
{
    if (key.isNull() || !key.isValid())
        return false;
    const int field = table.fieldIndex(keyField);
    const bool isText = table.table().fields.at(field).type == FieldType::Text;
    for (int row = 0; row < table.recordCount(); ++row) {
        const QVariant value = table.visibleValue(row, field);
        if (isText ? value.toString() == key.toString() : (!value.isNull() && value.toLongLong() == key.toLongLong())) {
            table.moveTo(row);
            return true;
        }
    }
    return false;
}

// The write of a table that is under way: the post that starts it may run an
// after-post event that writes the same table itself; that inner write's
// result then stands for the whole, and its failure is reported once.
struct WriteInProgress {
    Dataset* table;
    std::optional<int> innerResult;
};
std::vector<WriteInProgress*> writesInProgress;

int writeHeldEdits(Dataset& table, const QString& keyField, const QVariant& currentKey, Connection& connection,
                   const Ports& ports)
{
    for (;;) {
        const std::vector<Dataset::HeldEdit> edits = table.heldEdits();
        if (edits.empty())
            return ApplyOk;
        try {
            const LockWaitCursor cursor(connection, ports);
            try {
                connection.open();
            } catch (const DatabaseError& e) {
                // A file that is missing or not ours is not one of the failures
                // below: it reaches the general error report, edits stay held.
                if (e.isUnusableFile())
                    throw std::runtime_error(e.what());
                throw;
            }
            const ClosesConnection closes{connection};
            const auto keys = connection.session().writeBatch(table.table(), edits);
            table.acceptHeldEdits(keys);
            return ApplyOk;
        } catch (const DatabaseError& e) {
            // The row to find again after a reload is the one whose write failed
            // (a deleted row is no longer current), else the one that was current.
            QVariant rememberedKey = currentKey;
            if (e.failedEdit() >= 0 && e.failedEdit() < int(edits.size())) {
                const Dataset::HeldEdit& failed = edits[size_t(e.failedEdit())];
                rememberedKey = (failed.original ? failed.original : failed.row)->value(table.fieldIndex(keyField));
            }
            switch (e.kind()) {
            case DatabaseError::Kind::Duplicate:
                ports.messages->error(QStringLiteral("Duplicate values!\n\nThis record already exists!"),
                                      QStringLiteral("Error saving"));
                table.cancelCurrentHeldEdit();
                return ApplyDuplicate;
            case DatabaseError::Kind::Conflict: {
                if (!loadTable(table, connection, ports))
                    return ApplyOtherFailure; // not reloaded: the edits stay held
                if (!locateKey(table, keyField, rememberedKey)) {
                    table.first();
                    ports.messages->error(QStringLiteral("Someone already modified this record!"),
                                          QStringLiteral("Error deleting record"));
                    return ApplyRowGone;
                }
                // The login log has no stamps; its own user and sign-in time stand in for them.
                const TableDef& def = table.table();
                const QString who = def.fieldIndex(Fields::Shared::Korisnik) >= 0 ? Fields::Shared::Korisnik
                                                                                  : Fields::Shared::KorisnikX;
                const QString when =
                    def.fieldIndex(Fields::Shared::Vrijeme) >= 0 ? Fields::Shared::Vrijeme : Fields::Shared::Datum;
                ports.messages->warning(
                    QStringLiteral("Someone already modified this record:\n\nUser: ") + table.text(who)
                        + QStringLiteral("\tTime:\t")
                        + DateTimes::toDisplayText(DateTime::fromVariant(table.value(when)))
                        + QStringLiteral(
                            "\n\nYou must review these changes before modifying this record!\nData is reloaded. Please try again."),
                    QStringLiteral("Error saving record!"));
                return ApplyRowChanged;
            }
            case DatabaseError::Kind::Busy:
            case DatabaseError::Kind::Locked:
                // Nothing was written; the edits stay held for another try.
                if (ports.messages->confirm(failureText(e) + TryAgain, BusyTitle))
                    continue;
                return ApplyOtherFailure;
            default:
                ports.messages->error(failureText(e), QStringLiteral("Error"));
                return ApplyOtherFailure;
            }
        }
    }
}

} // namespace

void OpenTable(Dataset& table, Connection& connection, const Ports& ports)
{
    if (loadTable(table, connection, ports))
        return;
    // The user chose not to wait. Without any rows at all the program cannot go
    // on; a table that was loaded before keeps its rows and the caller stops.
    if (!table.isActive()) {
        ports.app->endApplication();
        throw ApplicationEnded();
    }
    throw AbortAction();
}

int ApplyTableChanges(Dataset& table, const QString& keyField, Connection& connection, const Ports& ports)
{
    WriteInProgress self{&table, std::nullopt};
    writesInProgress.push_back(&self);
    struct Pop {
        ~Pop() { writesInProgress.pop_back(); }
    } pop;

    // A row still being edited joins the batch if it was changed; its events run.
    table.checkBrowseMode();
    if (self.innerResult)
        return *self.innerResult;
    const QVariant currentKey = table.recNo() >= 0 ? table.value(keyField) : QVariant();
    const int result = writeHeldEdits(table, keyField, currentKey, connection, ports);
    // Tell an outer write of the same table what became of its edits.
    for (auto it = writesInProgress.rbegin() + 1; it != writesInProgress.rend(); ++it)
        if ((*it)->table == &table) {
            (*it)->innerResult = result;
            break;
        }
    return result;
}

QString LastChangeText(const Dataset& table)
{
    return QStringLiteral("Last change: ") + table.text(Fields::Shared::Korisnik) + QStringLiteral(", ")
        + DateTimes::toDisplayText(DateTime::fromVariant(table.value(Fields::Shared::Vrijeme)));
}
