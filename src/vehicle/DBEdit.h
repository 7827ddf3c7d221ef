#pragma once

#include <QLineEdit>

class Dataset;
class FieldLink;

// A text box bound to one field of the current record. It takes at most the
// field's width; the first keystroke puts the record into edit state and every
// keystroke that reads as a value of the field's type is written to the record.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    DBEdit(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    // Read-only by choice; the box is also read-only while there is no record.
    void setDataReadOnly(bool on);
    // Shows the field's value again.
    void refresh();

private:
    void typed(const QString& text);
    void finished();

    FieldLink* m_link;
    bool m_typing = false; // the change comes from this box: its text stays as typed
    bool m_dataReadOnly = false;
};
