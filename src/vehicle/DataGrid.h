#pragma once

#include "GridColumn.h"

#include <QList>
#include <QTableView>

#include <functional>

class Dataset;
class DatasetTableModel;

// A grid over one table object. The grid's cursor and the dataset's current
// row are one: clicking a row moves the dataset, and any move of the dataset
// (a navigator, a search) moves the grid. A marker column at the left shows
// the current row and whether it is being edited (I) or inserted (*).
// Keys: Insert adds a row, typing edits the cell, Enter closes the cell and a
// second Enter posts the row, Esc drops the cell and then the row's changes,
// Ctrl+Del deletes the row after asking. Ctrl+Tab is left to the window.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent = nullptr);

    // Binds the grid to a model; the grid does not take ownership.
    void setDatasetModel(DatasetTableModel* model);
    DatasetTableModel* datasetModel() const { return m_model; }

    void setWholeRowSelection(bool on);
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setRowMarker(bool on);
    // Ends an open cell editor, writing its text to the record first when `commit`.
    void finishPendingEdit(bool commit);
    // Widens columns whose caption or shown texts do not fit, unless the widths are fixed.
    void fitColumns();
    // Keeps every column at the width its GridColumn gives (a window whose layout is fixed).
    void setFixedColumnWidths(bool on) { m_fixedWidths = on; }

    // Asked before Ctrl+Del deletes the current row; false keeps it. Unset: Ctrl+Del does nothing.
    std::function<bool()> confirmDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followDataset(int row);
    void moveDataset(const QModelIndex& current);

    DatasetTableModel* m_model = nullptr;
    bool m_fixedWidths = false;
    bool m_readOnly = false;
    bool m_following = false;
};
