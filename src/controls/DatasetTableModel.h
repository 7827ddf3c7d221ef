#pragma once

#include "controls/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>

class Dataset;
struct FieldDef;

// A table model over the visible rows of one table object. It never keeps a
// copy of the data: every cell is read from the dataset when asked. Editing a
// cell moves the dataset to that row, puts it into edit state and sets the
// field; posting is left to the dataset (moving off the row, a navigator).
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetTableModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    Dataset& dataset() const { return *m_dataset; }
    const QList<GridColumn>& columns() const { return m_columns; }
    const FieldDef& fieldOf(int column) const;

    // The whole grid read-only, whatever the columns say.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of the dataset's current record, or -1.
    int currentRow() const;

    // Header text of a caption: "&&" shows as "&".
    static QString headerText(const QString& caption);

signals:
    // The dataset's current record moved (by any means, not only this model).
    void currentRowChanged(int row);

private:
    void resetFromDataset();
    void rowFromDataset(int row);
    void stateFromDataset();
    void moveFromDataset();
    bool moveDatasetTo(int row);

    Dataset* m_dataset = nullptr; // outlives the model: table objects live as long as the data module
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndexes;
    int m_rows = 0; // the row count last announced to views
    bool m_readOnly = false;
};
