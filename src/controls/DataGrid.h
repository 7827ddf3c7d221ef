#pragma once

#include "controls/GridColumn.h"

#include <QList>
#include <QPointer>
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
// Every handler runs through ErrorGuard: a refused post or move is reported
// and leaves the grid on the row it could not leave.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binds the grid to a model; the grid does not take ownership.
    void setDatasetModel(DatasetTableModel* model);
    DatasetTableModel* datasetModel() const { return m_model; }

    void setWholeRowSelection(bool on);
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setRowMarker(bool on);
    // Ends an open cell editor, writing its text to the record first when
    // `commit`. False when the text was refused: the editor stays open with it.
    bool finishPendingEdit(bool commit);
    // Fits each column to its caption and the texts in view (never narrower
    // than its GridColumn width), unless the widths are fixed.
    void fitColumns();
    // The focus is in the grid or in one of its cell editors; its current cell is then highlighted.
    bool holdsFocus() const;
    // Keeps every column at the width its GridColumn gives (a window whose layout is fixed).
    void setFixedColumnWidths(bool on) { m_fixedWidths = on; }

    // Asked before Ctrl+Del deletes the current row; false keeps it. Unset: Ctrl+Del does nothing.
    std::function<bool()> confirmDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A cell's text goes to the record only when it reads as a value of the
    // field; otherwise the user is told (once for each text) and the editor
    // stays open with what was typed, whatever tried to close it.
    void commitData(QWidget* editor) override;
    // Tab and Shift+Tab in a cell go to the next editable cell, skipping
    // read-only columns; past the last cell of the last row (or before the
    // first of the first) they leave the grid for the window's next control.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void handleKey(QKeyEvent* event);
    void followDataset(int row);
    void moveDataset(const QModelIndex& current);
    QModelIndex cellOf(const QWidget* editor) const;
    // The next (or previous) editable cell after `from`, row by row; invalid when there is none.
    QModelIndex nextEditableCell(const QModelIndex& from, bool forward) const;
    void editCell(const QModelIndex& cell);

    DatasetTableModel* m_model = nullptr;
    QMetaObject::Connection m_focusWatch;
    bool m_fixedWidths = false;
    bool m_readOnly = false;
    bool m_following = false;
    QPointer<QWidget> m_refusedEditor; // the open editor whose text was refused
    QString m_refusedText; // the text the user was told about
};
