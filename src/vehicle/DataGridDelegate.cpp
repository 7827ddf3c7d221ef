/*
 * Builds, fills and reads back the cell editors of a grid over a DatasetTableModel. createEditor
 * chooses an editable combo box for a column with a pick list and a frameless line edit otherwise.
 * setEditorData loads the cell's edit-role text, and setModelData hands the typed text back to the
 * model, beeping when the model refuses it. Other models and other editor kinds go to
 * QStyledItemDelegate unchanged.
 */
#include "DataGridDelegate.h"

#include "DatasetTableModel.h"
#include "Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

const DatasetTableModel* tableModel(const QModelIndex& index)
{
    return qobject_cast<const DatasetTableModel*>(index.model());
}

} // namespace

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const DatasetTableModel* model = tableModel(index);
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const FieldDef& field = model->fieldOf(index.column());
    const GridColumn& column = model->columns().at(index.column());
    // Only a text field with a positive width limits typing; every other field gets 32767, the
    // line edit's own default. Example: a Text field of width 20 stops input at 20 characters.
    const int maxLength = field.type == FieldType::Text && field.width > 0 ? field.width : 32767;

    if (!column.pickList.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // NoInsert keeps typed text out of the choices, so the column's pick list stays as defined
        // while any text can still be entered.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column.pickList);
        combo->lineEdit()->setMaxLength(maxLength);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setMaxLength(maxLength);
    return edit;
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int found = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found >= 0)
            combo->setCurrentIndex(found);
        // Setting the edit text after the index keeps a value that matches no choice visible,
        // instead of showing the first item.
        combo->setEditText(text);
        // Like a text cell, a key that opens the drop-down replaces its text.
        combo->lineEdit()->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Keep what the user has typed so far when the cell is repainted.
        if (!edit->isModified())
            edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    else
        return QStyledItemDelegate::setModelData(editor, model, index);
    if (!model->setData(index, text, Qt::EditRole))
        QApplication::beep(); // text that does not read as the field's type: the cell keeps its value
}
