#include "TableRoutines.h"

#include "AppControl.h"
#include "Connection.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DateTimes.h"
#include "Messages.h"
#include "Ports.h"

#include <optional>
#include <vector>

namespace {

// Closes the connection however the routine is left: it is open for one load or one write only.
struct ClosesConnection {
    Connection& connection;
    ~ClosesConnection() { connection.close(); }
};

// The write of a table that is under way: the post that starts it may run an
// after-post event that writes the same table itself; that inner write's
// result then stands for the whole, and its failure is reported once.
struct WriteInProgress {
    Dataset* table;
    std::optional<int> innerResult;
};
std::vector<WriteInProgress*> writesInProgress;

int writeHeldEdits(Dataset& table, const QString& keyField, Connection& connection, const Ports& ports)
{
    const std::vector<Dataset::HeldEdit> edits = table.heldEdits();
    if (edits.empty())
        return ApplyOk;

    try {
        // A connection that cannot be opened for the write is not one of the
        // failures below: it reaches the general error report, edits stay held.
        try {
            connection.open();
        } catch (const DatabaseError& e) {
            throw std::runtime_error(e.what());
        }
        const ClosesConnection closes{connection};
        const auto keys = connection.session().writeBatch(table.table(), edits);
        table.acceptHeldEdits(keys);
        return ApplyOk;
    } catch (const DatabaseError& e) {
        // The row to find again after a reload is the one that was current.
        const QString rememberedKey = table.text(keyField);
        switch (e.kind()) {
        case DatabaseError::Kind::Duplicate:
            ports.messages->error(QStringLiteral("Duplicate values!\n\nThis record already exists!"), QStringLiteral("Error saving"));
            table.cancelCurrentHeldEdit();
            return ApplyDuplicate;
        case DatabaseError::Kind::Conflict: {
            OpenTable(table, connection, ports);
            if (!table.locate(keyField, rememberedKey)) {
                table.first();
                ports.messages->error(QStringLiteral("Someone already modified this record!"), QStringLiteral("Error deleting record"));
                return ApplyRowGone;
            }
            // The login log has no stamps; its own user and sign-in time stand in for them.
            const TableDef& def = table.table();
            const QString who = def.fieldIndex(QStringLiteral("Korisnik")) >= 0 ? QStringLiteral("Korisnik") : QStringLiteral("KorisnikX");
            const QString when = def.fieldIndex(QStringLiteral("Vrijeme")) >= 0 ? QStringLiteral("Vrijeme") : QStringLiteral("Datum");
            ports.messages->warning(QStringLiteral("Someone already modified this record:\n\nUser: ") + table.text(who)
                                        + QStringLiteral("\tTime:\t") + DateTimes::toDisplayText(DateTime::fromVariant(table.value(when)))
                                        + QStringLiteral("\n\nYou must review these changes before modifying this record!\nData is reloaded. Please try again."),
                                    QStringLiteral("Error saving record!"));
            return ApplyRowChanged;
        }
        default:
            ports.messages->error(e.text(), QStringLiteral("Error"));
            return ApplyOtherFailure;
        }
    }
}

} // namespace

void OpenTable(Dataset& table, Connection& connection, const Ports& ports)
{
    table.close();
    std::vector<QVector<QVariant>> rows;
    try {
        connection.open();
        const ClosesConnection closes{connection};
        rows = connection.session().readTable(table.table());
    } catch (const DatabaseError& e) {
        // The reason (no such file, the server's own words) is there for whoever looks into it.
        ports.messages->errorWithDetails(QStringLiteral("Cannot access database!"), QStringLiteral("Error"), e.text());
        ports.app->endApplication();
        throw ApplicationEnded();
    }
    table.loadRows(std::move(rows));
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
    const int result = writeHeldEdits(table, keyField, connection, ports);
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
    return QStringLiteral("Last change: ") + table.text(QStringLiteral("Korisnik")) + QStringLiteral(", ")
        + DateTimes::toDisplayText(DateTime::fromVariant(table.value(QStringLiteral("Vrijeme"))));
}
