#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database, told apart by kind, never by message
// text. The kinds are the same for every engine: each session maps its own
// result codes onto them, and the table routines decide by kind alone.
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen, // the file is missing, or cannot be opened at all
        NotOurs, // not a fleet database, or its tables and fields differ from ours
        Duplicate, // a unique or primary key value repeated
        Conflict, // the row was changed or deleted elsewhere since it was loaded
        Busy, // another workstation held the file longer than we wait
        Locked, // a lock inside this workstation's own connection
        Corrupt, // the file is damaged
        ReadOnly, // the file or its folder cannot be written
        IoError, // reading or writing the file failed (a full disk, a lost share)
        Other,
    };
    DatabaseError(Kind kind, const QString& text, int failedEdit = -1)
        : std::runtime_error(text.toStdString())
        , m_kind(kind)
        , m_text(text)
        , m_failedEdit(failedEdit)
    {
    }
    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    // The index of the held edit the batch failed on, -1 when the failure belongs to no single edit.
    int failedEdit() const { return m_failedEdit; }

    // Another workstation is in the way: waiting longer may help.
    bool isTransient() const { return m_kind == Kind::Busy || m_kind == Kind::Locked; }
    // The file cannot be ours at all: missing, foreign, or of another shape.
    bool isUnusableFile() const { return m_kind == Kind::CannotOpen || m_kind == Kind::NotOurs; }

private:
    Kind m_kind;
    QString m_text;
    int m_failedEdit;
};
