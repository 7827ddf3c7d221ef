#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database, told apart by kind, never by message text.
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen, // missing file, not a database, not one of ours
        Duplicate,  // a unique or primary key value repeated
        Conflict,   // the row was changed or deleted elsewhere since it was loaded
        Busy,       // another workstation held the file longer than we wait
        Other,
    };
    DatabaseError(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}
    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }

private:
    Kind m_kind;
    QString m_text;
};
