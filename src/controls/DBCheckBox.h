#pragma once

#include <QCheckBox>

class Dataset;
class FieldLink;

// A check box bound to a yes/no field; a click puts the record into edit state.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DBCheckBox(Dataset& dataset, const QString& field, const QString& caption, QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    void refresh();

private:
    FieldLink* m_link;
};
