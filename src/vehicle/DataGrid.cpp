/*
 * A table view that keeps its current cell and a Dataset's current row in step through a
 * DatasetTableModel. The model's currentRowChanged drives followDataset, which moves the
 * selection. The selection model's currentChanged drives moveDataset, which moves the dataset, and
 * m_following stops each from re-triggering the other. Column widths come from the GridColumn list
 * and then only grow on each model reset. Key presses are mapped onto the dataset's insert,
 * cancel, post and remove.
 */
#include "DataGrid.h"

#include "DataGridDelegate.h"
#include "Dataset.h"
#include "DatasetTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
{
    setItemDelegate(new DataGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(false);
    // Tab leaves the grid for the window's next control; arrows move between cells,
    // and Tab in an open cell goes on to the next cell.
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at one text line plus 6 pixels, for example 22 pixels for a font 16 pixels
    // high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

DataGrid::DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent)
    : DataGrid(parent)
{
    setDatasetModel(new DatasetTableModel(dataset, std::move(columns), this));
}

void DataGrid::setDatasetModel(DatasetTableModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    // The grid's read-only choice carries over to the model, whether it was made before or after
    // binding.
    model->setReadOnly(m_readOnly);
    const QList<GridColumn>& columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
    connect(model, &DatasetTableModel::currentRowChanged, this, &DataGrid::followDataset);
    // Connected after setModel, because setModel gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { moveDataset(current); });
    connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
    fitColumns();
    // The new model starts on the dataset's current row, or with no current cell when that row is
    // negative.
    followDataset(model->currentRow());
}

void DataGrid::finishPendingEdit(bool commit)
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    if (commit)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::fitColumns()
{
    if (!m_model || m_fixedWidths)
        return;
    // A column is never narrower than its caption or the texts in view; it only
    // grows, so moving through the rows does not make the columns jump.
    const QList<GridColumn>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        // For example, a stated width of 60, a caption needing 80 and texts needing 70 give 80; a
        // column already 100 wide keeps 100.
        const int wanted = qMax(cols[i].width, qMax(horizontalHeader()->sectionSizeHint(i), sizeHintForColumn(i)));
        if (columnWidth(i) < wanted)
            setColumnWidth(i, wanted);
    }
}

void DataGrid::setWholeRowSelection(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    if (m_model)
        m_model->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void DataGrid::setRowMarker(bool on)
{
    verticalHeader()->setVisible(on);
}

void DataGrid::followDataset(int row)
{
    if (!m_model || m_following)
        return;
    m_following = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // The column stays where the cursor was, so moving between rows keeps the user in the same
        // column; with no current cell it starts at column 0.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex target = m_model->index(row, qMax(0, column));
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(target, flags);
        scrollTo(target);
    }
    m_following = false;
}

void DataGrid::moveDataset(const QModelIndex& current)
{
    if (!m_model || m_following || !current.isValid())
        return;
    Dataset& dataset = m_model->dataset();
    if (current.row() == dataset.recNo())
        return;
    try {
        dataset.moveTo(current.row());
    } catch (...) {
        // The row could not be left (its post was refused): the cursor goes back to it.
        QMetaObject::invokeMethod(this, [this] { followDataset(m_model->currentRow()); }, Qt::QueuedConnection);
        throw;
    }
    // When the dataset lands on a different row than the one clicked, the grid follows the
    // dataset, not the click.
    if (dataset.recNo() != current.row())
        followDataset(m_model->currentRow());
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab belongs to the pages the grid sits on, not to the cells.
        event->ignore();
        return;
    }
    // Only unmodified keys outside an open cell reach the dataset. In an open cell, Enter and Esc
    // go to the cell editor first, which gives the two-step Enter and Esc.
    if (m_model && !m_readOnly && state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        Dataset& dataset = m_model->dataset();
        if (event->key() == Qt::Key_Insert && dataset.isActive()) {
            dataset.insert();
            return;
        }
        if (event->key() == Qt::Key_Escape && dataset.isEditing()) {
            dataset.cancel();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && dataset.isEditing()) {
            dataset.post();
            return;
        }
    }
    if (m_model && !m_readOnly && state() != QAbstractItemView::EditingState && event->key() == Qt::Key_Delete
        && event->modifiers() == Qt::ControlModifier) {
        Dataset& dataset = m_model->dataset();
        // Ctrl+Del is swallowed even when nothing is deleted, so it never reaches the table view.
        if (confirmDelete && dataset.isActive() && !dataset.isEmpty() && confirmDelete())
            dataset.remove();
        return;
    }
    QTableView::keyPressEvent(event);
}
