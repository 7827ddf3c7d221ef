#pragma once

#include <QDate>
#include <QLineEdit>

class Dataset;
class FieldLink;
class QCalendarWidget;
class QMenu;

// A date box bound to a date-time field; unlike a spin-box date editor it can
// be left empty, which stores an empty date. The date is typed in the user's
// short date form (with the full year) or picked from a calendar that opens
// from the box's button, Alt+Down or F4. A stored time of day is kept.
class DBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    DBDateEdit(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    // The date shown; invalid when the box is empty.
    QDate date() const;
    // Sets the date as if the user had picked it (an invalid date empties the field).
    void pickDate(const QDate& date);
    void refresh();
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typed(const QString& text);
    void finished();

    FieldLink* m_link;
    bool m_typing = false; // the change comes from this box: its text stays as typed
    QMenu* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
