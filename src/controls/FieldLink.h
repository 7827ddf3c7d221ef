#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Dataset;
struct FieldDef;

// Binds one control to one field of a table object: the control is told to
// show the value again whenever the dataset moves, reloads, changes state or
// changes a row, and the control's changes go through here so that the first
// change puts the record into edit state.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(Dataset& dataset, const QString& field, QObject* parent, std::function<void()> refresh);

    Dataset& dataset() const { return *m_dataset; }
    const FieldDef& field() const;
    int fieldIndex() const { return m_field; }

    // There is a record to show (the table is open and not empty, or a new record is being entered).
    bool hasRecord() const;
    QVariant value() const;
    // Puts the record into edit state if it is browsing.
    void startEdit();
    // Starts the edit and sets the field; nothing happens when the value is the same.
    void write(const QVariant& value);

private:
    Dataset* m_dataset;
    int m_field;
    std::function<void()> m_refresh;
};
