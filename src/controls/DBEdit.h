#pragma once

#include <QLineEdit>

class Dataset;
class FieldLink;

// A text box bound to one field of the current record. It takes at most the
// field's width; the first keystroke puts the record into edit state. A text
// field takes every keystroke at once; a number is written when the box is
// left (Tab, Enter, another control), and only when it reads as a value of
// the field: otherwise the user is told, once for each text, and the box
// keeps what was typed so that it can be corrected. Nothing half-typed is
// ever written.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    DBEdit(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    // Read-only by choice; the box is also read-only while there is no record.
    void setDataReadOnly(bool on);
    // The name the user knows the field by, for messages; the field's name by default.
    void setCaption(const QString& caption) { m_caption = caption; }
    QString caption() const;
    // Shows the field's value again.
    void refresh();
    // Writes what was typed to the record. False when it cannot be taken (the
    // user has been told, and the box keeps the text).
    bool commitTyped();

private:
    void typed(const QString& text);
    void finished();

    FieldLink* m_link;
    QString m_caption;
    QString m_refusedText; // the last text the user was told about
    bool m_typing = false; // the change comes from this box: its text stays as typed
    bool m_dataReadOnly = false;
};
