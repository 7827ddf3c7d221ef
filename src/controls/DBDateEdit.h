#pragma once

#include <QDate>
#include <QLineEdit>

class Dataset;
class FieldLink;
class QCalendarWidget;
class QMenu;

// A date box bound to a date-time field; unlike a spin-box date editor it can
// be left empty, which stores an empty date. The date is typed in the user's
// short date form (with the full year), as 31.12.2026 or as 2026-12-31, or
// picked from a calendar that opens from the box's button, Alt+Down or F4. A
// stored time of day is kept. A typed date is written when the box is left,
// and only when it is a date: otherwise the user is told, once for each
// text, and the box keeps what was typed.
class DBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    DBDateEdit(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    // The name the user knows the field by, for messages; the field's name by default.
    void setCaption(const QString& caption) { m_caption = caption; }
    QString caption() const;
    // The date shown; invalid when the box is empty.
    QDate date() const;
    // Sets the date as if the user had picked it (an invalid date empties the field).
    void pickDate(const QDate& date);
    void refresh();
    void showCalendar();
    // Writes what was typed to the record. False when it is not a date (the
    // user has been told, and the box keeps the text).
    bool commitTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typed();
    void finished();

    FieldLink* m_link;
    QString m_caption;
    QString m_refusedText; // the last text the user was told about
    bool m_typing = false; // the change comes from this box: its text stays as typed
    QMenu* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
