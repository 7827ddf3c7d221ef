/*
 * Keeps a QTableView and its DatasetTableModel's dataset on one current row: followDataset moves
 * the view when the model reports a new current row, moveDataset moves the dataset when the view's
 * current cell changes, and m_following stops each from echoing the other. Cell text passes
 * through commitData, which parses it against the field before the base commit runs. A refused
 * editor is held in m_refusedEditor; it blocks row moves and stays open until its text parses or
 * is reverted. Keys and dataset calls run inside ErrorGuard, so a thrown error is reported instead
 * of leaving the event handler.
 */
#include "controls/DataGrid.h"

#include "controls/DataGridDelegate.h"
#include "controls/DatasetTableModel.h"
#include "controls/ErrorGuard.h"
#include "controls/FieldFormat.h"
#include "data/Dataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
{
    // The delegate stores each editor's row and column on the editor, and cellOf reads them back.
    setItemDelegate(new DataGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(false);
    // Tab leaves the grid for the window's next control; arrows move between cells,
    // and Tab in an open cell goes on to the next cell.
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus 6 pixels, e.g. 16 + 6 = 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Wide enough for one W plus 8 pixels, room for the marker's single character.
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The current cell is highlighted only in the grid that has the focus.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The same test as holdsFocus, applied to the widget losing the focus and the one gaining
        // it.
        const auto mine = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // Repaints only when the focus crosses the grid's edge; a move between the grid and its
        // own editors changes nothing the delegate draws.
        if (mine(old) != mine(now))
            viewport()->update();
    });
}

DataGrid::~DataGrid()
{
    // QWidget's destructor takes the focus away from the grid after this
    // object stopped being a grid; that focus change must not reach the watch.
    disconnect(m_focusWatch);
}

DataGrid::DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent)
    : DataGrid(parent)
{
    setDatasetModel(new DatasetTableModel(dataset, std::move(columns), this));
}

void DataGrid::setDatasetModel(DatasetTableModel* model)
{
    // Only the old model's connections to this grid are dropped; the old model itself is left
    // alone.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    // The model's own read-only flag decides its cells' edit flags, so it takes the grid's
    // setting.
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
    // Puts the cursor on the dataset's row at once; otherwise no signal would do so until the
    // dataset next moves.
    followDataset(model->currentRow());
}

bool DataGrid::finishPendingEdit(bool commit)
{
    // With no editor open there is nothing to keep, so the caller may go on.
    if (state() != QAbstractItemView::EditingState)
        return true;
    // A refused editor is taken first, because the current index may no longer be its cell.
    QWidget* editor = m_refusedEditor ? m_refusedEditor.data() : indexWidget(currentIndex());
    if (!editor)
        return true;
    if (commit)
        commitData(editor);
    // RevertModelCache makes closeEditor drop even a refused editor, so a call without commit
    // always ends the edit.
    closeEditor(editor, commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    // If commitData refused the text, m_refusedEditor is still this editor and closeEditor kept it
    // open, so the result is false.
    return m_refusedEditor != editor;
}

void DataGrid::fitColumns()
{
    if (!m_model || m_fixedWidths)
        return;
    // Each column fits its caption and the texts of the rows shown now, and is
    // never narrower than its own width: one long value of another vehicle
    // does not keep a column wide.
    const QList<GridColumn>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        setColumnWidth(i, qMax(cols[i].width, qMax(horizontalHeader()->sectionSizeHint(i), sizeHintForColumn(i))));
}

bool DataGrid::holdsFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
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
    // These are the constructor's triggers, restored when editing is allowed again.
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void DataGrid::setRowMarker(bool on) { verticalHeader()->setVisible(on); }

void DataGrid::followDataset(int row)
{
    // setCurrentIndex below fires currentChanged, which reaches moveDataset; m_following makes
    // that call return, so the dataset is not moved back.
    if (!m_model || m_following)
        return;
    m_following = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // Keeps the user's column, so a dataset move changes only the row; with no current cell it
        // starts at column 0.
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
    // A cleared cursor (invalid index) never moves the dataset.
    if (!m_model || m_following || !current.isValid())
        return;
    Dataset& dataset = m_model->dataset();
    if (current.row() == dataset.recNo())
        return;
    // A cell whose text was refused keeps the cursor on its row; so does a row
    // that could not be posted (the user has been told why).
    const bool moved = !m_refusedEditor && ErrorGuard::run([&] { dataset.moveTo(current.row()); });
    if (!moved) {
        // The view has already made the clicked cell current, so putting the cursor back is queued
        // until the view has finished handling this change.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_model)
                    return;
                // The refused cell becomes current again, so its editor stays in front.
                if (m_refusedEditor)
                    setCurrentIndex(cellOf(m_refusedEditor));
                else
                    followDataset(m_model->currentRow());
            },
            Qt::QueuedConnection);
        return;
    }
    // The dataset may end on a row other than the one clicked; the grid then goes to the dataset's
    // row.
    if (dataset.recNo() != current.row())
        followDataset(m_model->currentRow());
}

QModelIndex DataGrid::cellOf(const QWidget* editor) const
{
    if (!m_model || !editor)
        return {};
    return m_model->index(editor->property(DataGridDelegate::RowProperty).toInt(),
                          editor->property(DataGridDelegate::ColumnProperty).toInt());
}

void DataGrid::commitData(QWidget* editor)
{
    const QModelIndex cell = cellOf(editor);
    // An editor that has no cell of this model goes straight to the view's own commit.
    if (!cell.isValid()) {
        ErrorGuard::run([&] { QTableView::commitData(editor); });
        return;
    }
    const QString text = DataGridDelegate::editorText(editor);
    const FieldDef& field = m_model->fieldOf(cell.column());
    // The parser also gets the value the cell holds now, just as the model's setData does.
    const QVariant previous = m_model->dataset().visibleValue(cell.row(), m_model->dataset().fieldIndex(field.name));
    if (!FieldFormat::parse(field, text, previous)) {
        // told is true only when the same editor is refused again with the same text. A second
        // Enter on one wrong text is not reported again, but a changed wrong text is.
        const bool told = m_refusedEditor == editor && m_refusedText == text;
        m_refusedEditor = editor;
        m_refusedText = text;
        if (!told) {
            // headerText turns each doubled ampersand into one, and trimmed drops the spaces
            // around the caption.
            const QString caption =
                DatasetTableModel::headerText(m_model->columns().at(cell.column()).caption).trimmed();
            ErrorGuard::report(FieldFormat::refusal(caption, field, text), QStringLiteral("Invalid value"));
        }
        // Skipping the base commit leaves the record unchanged; closeEditor then finds
        // m_refusedEditor and keeps the editor open.
        return;
    }
    // Text that parses now ends the refusal, so rows may move and the editor may close again.
    if (m_refusedEditor == editor)
        m_refusedEditor = nullptr;
    ErrorGuard::run([&] { QTableView::commitData(editor); });
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == m_refusedEditor) {
        if (hint != QAbstractItemDelegate::RevertModelCache) {
            // The refused text stays in its cell, in front, to be corrected (Esc drops it).
            QPointer<QWidget> kept = editor;
            // Queued so it runs after whatever tried to close the editor has finished. It puts the
            // cursor back on the refused cell and gives the editor the focus again.
            QMetaObject::invokeMethod(
                this,
                [this, kept] {
                    if (!kept || !m_model)
                        return;
                    const QModelIndex cell = cellOf(kept);
                    if (currentIndex() != cell)
                        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
                    if (kept->isVisible())
                        kept->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
            // The base closeEditor is not called, so the editor is neither closed nor destroyed.
            return;
        }
        // A revert (Esc, or finishPendingEdit without commit) ends the refusal, and the editor
        // closes as usual.
        m_refusedEditor = nullptr;
    }
    // Only Tab and Shift+Tab get their own cell walk; every other hint is left to the view.
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const QModelIndex from = cellOf(editor);
    // Closed with NoHint so the view does not move on by itself; the next cell is chosen here
    // instead, skipping columns that cannot be edited.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The walk starts from the editor's own cell and falls back to the current index.
    const QModelIndex next = nextEditableCell(from.isValid() ? from : currentIndex(), forward);
    if (!next.isValid()) {
        // Past the grid's last cell the keyboard goes on to the window's next control.
        focusNextPrevChild(forward);
        return;
    }
    editCell(next);
}

QModelIndex DataGrid::nextEditableCell(const QModelIndex& from, bool forward) const
{
    if (!m_model || !from.isValid())
        return {};
    // With 3 columns, a forward step from (2, 2) goes to (3, 0), and a backward step from (0, 0)
    // reaches row -1 and returns invalid. Every step moves one cell, so the row bounds always end
    // the loop.
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    int row = from.row();
    int column = from.column();
    for (;;) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return {};
        const QModelIndex cell = m_model->index(row, column);
        // A check-box column has ItemIsUserCheckable but not ItemIsEditable, so it is skipped like
        // a hidden column.
        if (!isColumnHidden(column) && (m_model->flags(cell) & Qt::ItemIsEditable))
            return cell;
    }
}

void DataGrid::editCell(const QModelIndex& cell)
{
    // Another row is reached through the dataset, which posts the row being left first.
    setCurrentIndex(cell);
    // The editor opens only if the cursor reached the cell and the dataset is on its row. If
    // posting the old row failed, neither is true and no editor opens.
    if (currentIndex() == cell && m_model->dataset().recNo() == cell.row())
        edit(cell);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // Dataset calls made by the keys may throw; ErrorGuard reports the error, and the event
    // handler returns normally.
    ErrorGuard::run([&] { handleKey(event); });
}

void DataGrid::handleKey(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab belongs to the pages the grid sits on, not to the cells.
        event->ignore();
        return;
    }
    // Only unmodified keys outside an open cell are handled here. Inside a cell, Esc and Enter
    // close the editor first, so a second press reaches these branches.
    if (m_model && !m_readOnly && state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        Dataset& dataset = m_model->dataset();
        if (event->key() == Qt::Key_Insert) {
            // A detail grid without a row of its master to belong to takes no new row.
            if (dataset.canInsert())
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
        // An inactive or empty dataset is never asked about. The key is consumed whether or not a
        // row is deleted.
        if (confirmDelete && dataset.isActive() && !dataset.isEmpty() && confirmDelete())
            dataset.remove();
        return;
    }
    // Every other key, and these keys in a read-only grid or an open cell, go to the view's own
    // handling.
    QTableView::keyPressEvent(event);
}
