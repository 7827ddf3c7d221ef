#pragma once

#include "data/DatasetRow.h"
#include "data/DateTime.h"
#include "data/FieldKey.h"
#include "data/Money.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "ports/AbortAction.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// The in-memory table object: rows of one table with a current row, edit
// states, events, a filter and a master-detail follow. Everything here acts
// on memory only; TableRoutines load and write it.
//
// Rows are held compact (DatasetRow); a changed row keeps its loaded copy
// until it is written. Values are handed out as QVariant: Text -> QString,
// Integer/AutoInc -> int, Float -> double, Money -> qlonglong ten-thousandths,
// DateTime -> DateTime, Boolean -> bool, Blob -> QByteArray; an empty field
// is a null QVariant. The edit buffer holds the row being edited the same way.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    explicit Dataset(const TableDef& table, QObject* parent = nullptr);
    ~Dataset() override;

    const TableDef& table() const { return m_table; }
    QString name() const { return m_table.objectName; }
    int fieldIndex(const QString& field) const; // throws std::invalid_argument for an unknown name
    // The column a key names: read from the key on a table of the schema, found by
    // name on a table laid out otherwise; throws like the above when there is none.
    int fieldIndex(const FieldKey& field) const
    {
        const int column = m_schemaTable >= 0 ? field.columns[size_t(m_schemaTable)] : -1;
        return column >= 0 ? column : fieldIndex(QString(field));
    }

    // --- open, close ------------------------------------------------------
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Drops every row and held edit.
    void close();
    // Replaces the rows with loaded ones (all Unchanged), sorts them and makes the first row current.
    void loadRowList(RowList rows);
    // The same from values typed as setValue() takes them (tests, tools).
    void loadRows(const std::vector<QVector<QVariant>>& rows);

    // --- navigation over the visible rows ---------------------------------
    // Moving off a row that is being edited posts it if changed, else cancels it.
    void first();
    void last();
    void next(); // at the last row sets eof() and stays
    void prior(); // at the first row sets bof() and stays
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recordCount() const; // visible rows; a row being inserted is not counted
    bool isEmpty() const { return recordCount() == 0 && m_state != State::Insert; }
    int recNo() const { return m_pos; } // 0-based position among the visible rows, -1 when none
    void moveTo(int visibleRow);
    // Moves to the first visible row whose field equals the value, ignoring case. False when none.
    bool locate(const QString& field, const QVariant& value);
    bool locate(const FieldKey& field, const QVariant& value) { return locateAt(fieldIndex(field), value); }

    // --- fields of the current row ----------------------------------------
    QVariant value(const QString& field) const;
    QVariant value(int field) const;
    QString text(const QString& field) const;
    qint32 integer(const QString& field) const;
    double real(const QString& field) const;
    Money money(const QString& field) const;
    DateTime dateTime(const QString& field) const; // empty reads as 30.12.1899 00:00
    bool boolean(const QString& field) const;
    QByteArray bytes(const QString& field) const;
    bool isNull(const QString& field) const;
    // The same by key (data/Fields.h), without looking the name up.
    QVariant value(const FieldKey& field) const { return value(fieldIndex(field)); }
    QString text(const FieldKey& field) const;
    qint32 integer(const FieldKey& field) const;
    double real(const FieldKey& field) const { return value(field).toDouble(); }
    Money money(const FieldKey& field) const { return Money::fromUnits(value(field).toLongLong()); }
    DateTime dateTime(const FieldKey& field) const;
    bool boolean(const FieldKey& field) const { return value(field).toBool(); }
    QByteArray bytes(const FieldKey& field) const { return value(field).toByteArray(); }
    bool isNull(const FieldKey& field) const { return value(field).isNull(); }
    Record current() const;
    // Writing needs Edit or Insert state (std::logic_error otherwise).
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    void setText(const QString& field, const QString& value);
    void setInteger(const QString& field, qint32 value);
    void setReal(const QString& field, double value);
    void setMoney(const QString& field, Money value);
    void setDateTime(const QString& field, const DateTime& value);
    void setBoolean(const QString& field, bool value);
    void setBytes(const QString& field, const QByteArray& value);
    void clearField(const QString& field);
    void setValue(const FieldKey& field, const QVariant& value) { setValue(fieldIndex(field), value); }
    void setText(const FieldKey& field, const QString& value) { setValue(field, value); }
    void setInteger(const FieldKey& field, qint32 value) { setValue(field, value); }
    void setReal(const FieldKey& field, double value) { setValue(field, value); }
    void setMoney(const FieldKey& field, Money value) { setValue(field, qlonglong(value.units())); }
    void setDateTime(const FieldKey& field, const DateTime& value) { setValue(field, value.toVariant()); }
    void setBoolean(const FieldKey& field, bool value) { setValue(field, value); }
    void setBytes(const FieldKey& field, const QByteArray& value) { setValue(field, value); }
    void clearField(const FieldKey& field) { setValue(field, QVariant()); }
    bool isModified() const { return m_bufferModified; }

    // --- visible rows, for grids ------------------------------------------
    // Row i of the visible rows, including a row being inserted (then count is recordCount()+1).
    int visibleRowCount() const;
    QVariant visibleValue(int visibleRow, int field) const;
    Record visibleRecord(int visibleRow) const;

    // --- editing in memory --------------------------------------------------
    void edit(); // fires afterEdit
    void append(); // new row at the end; fires onNewRecord; fills the master link
    void insert(); // new row before the current one
    // A detail takes new rows only while its master stands on a row with a key.
    bool canInsert() const;
    void post(); // fires beforePost (may throw) and afterPost
    void cancel();
    void remove(); // delete the current row: beforeDelete, afterDelete
    // Ends an edit before a move or a write: posts the row if it was changed, else cancels it.
    void checkBrowseMode();

    // --- held edits ----------------------------------------------------------
    bool hasHeldEdits() const;
    struct HeldEdit {
        enum class Kind {
            Insert,
            Update,
            Delete
        } kind;
        DatasetRow* row; // the values to write (an Insert or Update)
        const DatasetRow* original; // the values as loaded (an Update or Delete); null for an Insert
    };
    std::vector<HeldEdit> heldEdits() const;
    // The batch was written: every row becomes Unchanged; inserted rows get their keys.
    void acceptHeldEdits(const std::vector<std::pair<DatasetRow*, QVariant>>& assignedKeys);
    // Undo the held edit of the current row: an inserted row disappears, a changed one
    // returns to its loaded values. Other held edits stay.
    void cancelCurrentHeldEdit();
    // Undo every held edit, restoring deleted rows.
    void cancelAllHeldEdits();

    // --- events (a before-event stops the action by throwing) ------------
    std::function<void(Dataset&)> beforePost;
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> afterEdit;
    std::function<void(Dataset&)> beforeDelete;
    std::function<void(Dataset&)> afterDelete;
    std::function<void(Dataset&)> onNewRecord;

    // --- filter -------------------------------------------------------------
    std::function<bool(const Record&)> filterRecord;
    bool isFiltered() const { return m_filtered; }
    // Switching on judges every row anew; switching off shows every row.
    void setFiltered(bool on);
    // Judges every row again with the filter as it is now (when filtering is on).
    void refilter();

    // --- master-detail follow ---------------------------------------------
    // Shows only the rows whose link field equals the master's field on its current row.
    // The link field must be the first field of this table's sort order.
    void setMaster(Dataset* master, const QString& linkField, const QString& masterField);
    Dataset* master() const { return m_master; }

    // --- change notification batching --------------------------------------
    // While disabled, moves and changes are not announced; enabling announces one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

signals:
    // Visible rows replaced: a load, a filter change, a master move, a post that re-sorts.
    void rowsReset();
    // One visible row's values changed (typing into a field, a post in place).
    void rowChanged(int visibleRow);
    // The current row moved.
    void currentChanged();
    // State changed (browse, edit, insert).
    void stateChanged();
    // Any of the above: the data source's change event.
    void dataChanged();

private:
    bool locateAt(int field, const QVariant& value);
    void startNew(bool atEnd);
    void rebuildVisible(const DatasetRow* keepCurrent);
    bool lessThan(const DatasetRow* a, const DatasetRow* b) const;
    int compareValues(int field, const QVariant& a, const QVariant& b) const;
    int compareExactly(int field, const QVariant& a, const QVariant& b) const;
    void sortRows();
    RowPtr rowFromBuffer(DatasetRow::Status status);
    std::vector<RowPtr>::iterator findRow(const DatasetRow* row);
    void forgetChange(const DatasetRow* row);
    bool passesFilter(const DatasetRow* row) const;
    void masterMoved();
    QVariant masterKey() const;
    void requireMasterKey() const;
    void settleDetails();
    void prepareMove();
    void followDetails();
    DatasetRow* currentRow() const;
    void announceReset();
    void announceMove();
    void announceRow(int visibleRow);
    void setState(State state);
    void requireEditing() const;
    void requireRow() const;

    TableDef m_table;
    QHash<QString, int> m_fieldIndex;
    // This table's position in Schema::tables() when it is laid out as there, else -1.
    int m_schemaTable = -1;
    QVector<int> m_sortFields;
    int m_autoIncField = -1; // the key the database assigns, if the table has one
    const RowLayout& m_layout;
    RowBuilder m_builder;
    std::vector<RowPtr> m_rows; // sorted by the sort order
    std::vector<RowPtr> m_deleted;
    // The loaded copy of every changed row (Modified, or deleted after a change).
    std::unordered_map<const DatasetRow*, RowPtr> m_loaded;
    // Rows inserted or changed and not yet written, in the order of their first change.
    std::vector<DatasetRow*> m_changed;
    std::vector<DatasetRow*> m_visible;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QVector<QVariant> m_buffer;
    bool m_bufferModified = false;
    bool m_filtered = false;
    Dataset* m_master = nullptr;
    int m_linkField = -1;
    int m_masterField = -1;
    std::vector<Dataset*> m_details;
    int m_insertAt = 0;
    int m_posBeforeNew = -1; // the current row when a new row was started
    int m_disableCount = 0;
    bool m_pendingReset = false;
};
