/*
 * Presents a Dataset's visible rows as a flat table whose columns are GridColumns, each mapped
 * once to a field index. The row count is cached in m_rows and changed only inside a reset, which
 * runs whenever a dataset signal finds a different visible row count. Other changes are passed on
 * as dataChanged for one row or as a repaint of the row markers. currentRowChanged tells the grid
 * where the dataset's cursor is. Edits go through setData, which parses the value, moves the
 * dataset to the row, starts an edit if needed and sets the field.
 */
#include "controls/DatasetTableModel.h"

#include "controls/FieldFormat.h"
#include "data/Dataset.h"
#include "data/FieldText.h"

#include "data/DateTime.h"
#include <QDate>

DatasetTableModel::DatasetTableModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(&dataset)
    , m_columns(std::move(columns))
{
    for (const GridColumn& c : m_columns)
        m_fieldIndexes.append(dataset.fieldIndex(c.field)); // an unknown name is a programming error: throws
    // An inactive dataset shows no rows.
    m_rows = dataset.isActive() ? dataset.visibleRowCount() : 0;

    connect(&dataset, &Dataset::rowsReset, this, &DatasetTableModel::resetFromDataset);
    connect(&dataset, &Dataset::rowChanged, this, &DatasetTableModel::rowFromDataset);
    connect(&dataset, &Dataset::stateChanged, this, &DatasetTableModel::stateFromDataset);
    connect(&dataset, &Dataset::currentChanged, this, &DatasetTableModel::moveFromDataset);
}

const FieldDef& DatasetTableModel::fieldOf(int column) const
{
    // A column maps to its field through the index stored when the model was built.
    return m_dataset->table().fields.at(m_fieldIndexes.at(column));
}

void DatasetTableModel::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

int DatasetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->isActive())
        return {};
    const int row = index.row();
    const int column = index.column();
    // Indexes past the dataset's present row count or past the column list return no data.
    if (row >= m_dataset->visibleRowCount() || column >= m_columns.size())
        return {};
    const GridColumn& c = m_columns.at(column);
    const FieldDef& field = fieldOf(column);

    switch (role) {
    case Qt::DisplayRole:
        // Boolean fields show no text; their value is given as a check state instead.
        if (field.type == FieldType::Boolean)
            return {};
        return FieldText::displayText(field, m_dataset->visibleValue(row, m_fieldIndexes.at(column)));
    case Qt::EditRole:
        // Editors get the field's edit text, which can differ from the display text.
        return FieldFormat::editText(field, m_dataset->visibleValue(row, m_fieldIndexes.at(column)));
    case Qt::CheckStateRole:
        if (field.type != FieldType::Boolean)
            return {};
        return m_dataset->visibleValue(row, m_fieldIndexes.at(column)).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::BackgroundRole:
        return c.background.isValid() ? QVariant(c.background) : QVariant();
    case Qt::ForegroundRole:
        return c.foreground.isValid() ? QVariant(c.foreground) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef& field = fieldOf(index.column());
    // A cell is writable only when the model, its column and the field all allow it; any one of
    // them can make the cell read-only.
    const bool writable = !m_readOnly && !m_columns.at(index.column()).readOnly && FieldFormat::isEditable(field);
    if (writable) {
        // A Boolean cell gets a check box and no text editor.
        if (field.type == FieldType::Boolean)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_dataset || !m_dataset->isActive())
        return false;
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const FieldDef& field = fieldOf(index.column());
    const int fieldIndex = m_fieldIndexes.at(index.column());
    const QVariant previous = m_dataset->visibleValue(index.row(), fieldIndex);

    QVariant newValue;
    if (role == Qt::CheckStateRole) {
        if (field.type != FieldType::Boolean)
            return false;
        // The check state arrives as a number, and only Qt::Checked (2) gives true.
        newValue = QVariant(value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        // A null value clears the field.
        if (value.isNull()) {
            newValue = QVariant();
        } else if (field.type == FieldType::DateTime && value.typeId() == QMetaType::QDate) {
            const DateTime old = DateTime::fromVariant(previous);
            // A date alone keeps the time the field had, so 14:30 stays 14:30 on the new date; a
            // field that was empty gets midnight.
            newValue = DateTime::fromDate(value.toDate(), old.isNull() ? QTime(0, 0) : old.time()).toVariant();
        } else if (field.type == FieldType::DateTime && value.typeId() == QMetaType::QDateTime) {
            newValue = DateTime::fromQDateTime(value.toDateTime()).toVariant();
        } else {
            // Text that does not parse refuses the change, and the dataset is left untouched.
            const std::optional<QVariant> parsed = FieldFormat::parse(field, value.toString(), previous);
            if (!parsed)
                return false;
            newValue = *parsed;
        }
    } else {
        return false;
    }

    // An editor that closes without a change must not start an edit.
    const bool same =
        (newValue.isNull() && previous.isNull()) || (!newValue.isNull() && !previous.isNull() && newValue == previous);
    // Two nulls count as the same, and a null never equals a non-null, even where the two variants
    // would compare equal.
    if (same)
        return true;

    // Moving may post the row being left; if the dataset does not end on this row, nothing is
    // written.
    if (!moveDatasetTo(index.row()))
        return false;
    // An edit is started only when none is running, so a second cell of the same row joins the
    // first cell's edit.
    if (!m_dataset->isEditing())
        m_dataset->edit();
    m_dataset->setValue(fieldIndex, newValue);
    return true;
}

bool DatasetTableModel::moveDatasetTo(int row)
{
    if (m_dataset->recNo() != row)
        m_dataset->moveTo(row);
    return m_dataset->recNo() == row;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return headerText(m_columns.at(section).caption);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // The row marker: where the cursor is and what it is doing.
    if (m_dataset && section == currentRow()) {
        // Insert and Edit get their own marks; every other state gets the plain cursor mark.
        switch (m_dataset->state()) {
        case Dataset::State::Insert:
            return QStringLiteral("*");
        case Dataset::State::Edit:
            return QStringLiteral("I");
        default:
            return QString(QChar(0x25BA));
        }
    }
    // Every other row has a blank marker.
    return QString();
}

int DatasetTableModel::currentRow() const
{
    if (!m_dataset || !m_dataset->isActive())
        return -1;
    const int row = m_dataset->recNo();
    // A dataset row at or past the cached count gives -1, so the grid clears its cursor instead of
    // pointing past its rows.
    return row < m_rows ? row : -1;
}

QString DatasetTableModel::headerText(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // Each doubled ampersand becomes one, and a lone ampersand is kept: "Fuel && oil" gives
        // "Fuel & oil", and "&Date" stays "&Date".
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                ++i;
            out.append(QLatin1Char('&'));
            continue;
        }
        out.append(caption.at(i));
    }
    return out;
}

void DatasetTableModel::resetFromDataset()
{
    // The cached count changes only between beginResetModel and endResetModel, so views never see
    // it change outside a reset.
    beginResetModel();
    m_rows = m_dataset && m_dataset->isActive() ? m_dataset->visibleRowCount() : 0;
    endResetModel();
    // Sent after every reset, because the reset clears the view's current index and the grid must
    // put its cursor back.
    emit currentRowChanged(currentRow());
}

void DatasetTableModel::rowFromDataset(int row)
{
    // A changed row count means rows were added or dropped, so the whole model is reset.
    if (m_dataset->visibleRowCount() != m_rows) {
        resetFromDataset();
        return;
    }
    // Otherwise only this row is repainted; an out-of-range row or an empty column list sends
    // nothing.
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DatasetTableModel::stateFromDataset()
{
    // Insert and cancel add or drop the row being inserted.
    if ((m_dataset->isActive() ? m_dataset->visibleRowCount() : 0) != m_rows) {
        resetFromDataset();
        return;
    }
    // The marker text depends on the state, so every row's header is refreshed.
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

void DatasetTableModel::moveFromDataset()
{
    if ((m_dataset->isActive() ? m_dataset->visibleRowCount() : 0) != m_rows) {
        resetFromDataset();
        return;
    }
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    // Every marker is repainted so the old row's mark is cleared; the grid is then told the new
    // row.
    emit currentRowChanged(currentRow());
}
