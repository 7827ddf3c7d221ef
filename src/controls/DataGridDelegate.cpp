/*
 * Builds each cell's editor from the column and field the model reports: a drop-down when the
 * column has a pick list, otherwise a plain text box, both capped at a text field's width. Editors
 * are filled from the model's EditRole text and written back as text through setData, inside
 * ErrorGuard. initStyleOption gives a grid without the focus muted highlight colours.
 */
#include "controls/DataGridDelegate.h"

#include "controls/DataGrid.h"
#include "controls/DatasetTableModel.h"
#include "controls/ErrorGuard.h"
#include "controls/FieldFormat.h"
#include "data/Schema.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const DatasetTableModel* tableModel(const QModelIndex& index)
{
    // Null when the index belongs to a model of another class; each method then uses the base
    // delegate's behaviour for its editors.
    return qobject_cast<const DatasetTableModel*>(index.model());
}

} // namespace

QString DataGridDelegate::editorText(const QWidget* editor)
{
    // The combo is tested first because the editor is the combo itself, not the line edit inside
    // it.
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    // Any other kind of editor reads as empty text.
    return {};
}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const DatasetTableModel* model = tableModel(index);
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    QWidget* editor = nullptr;
    const FieldDef& field = model->fieldOf(index.column());
    const GridColumn& column = model->columns().at(index.column());
    // A text field with a width of 20 takes at most 20 characters; other types, and text without a
    // width, get 32767, QLineEdit's default limit.
    const int maxLength = field.type == FieldType::Text && field.width > 0 ? field.width : 32767;

    if (!column.pickList.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // Typed text becomes the value, but it is never added to the choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column.pickList);
        combo->lineEdit()->setMaxLength(maxLength);
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(maxLength);
        editor = edit;
    }
    // These properties are read back by DataGrid::cellOf, since the view's current index may
    // differ from the editor's own cell.
    editor->setProperty(RowProperty, index.row());
    editor->setProperty(ColumnProperty, index.column());
    return editor;
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Only an exact, case-sensitive match selects an item; setEditText then shows the cell's
        // text even when nothing matched.
        const int found = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found >= 0)
            combo->setCurrentIndex(found);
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
    // setData may move or edit the dataset, which can throw; ErrorGuard reports the error instead
    // of passing it on.
    ErrorGuard::run([&] {
        if (!qobject_cast<QComboBox*>(editor) && !qobject_cast<QLineEdit*>(editor)) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString text = editorText(editor);
        // setData parses the text itself, and it also returns true for text that leaves the value
        // unchanged.
        if (model->setData(index, text, Qt::EditRole))
            return;
        // The grid reads the text before it gets here; a model of another kind may still refuse it.
        const auto* table = tableModel(index);
        // Reported only when the text itself does not parse; a refusal for another reason, such as
        // a row that could not be reached, is not reported here.
        if (table && !FieldFormat::parse(table->fieldOf(index.column()), text))
            ErrorGuard::report(
                FieldFormat::refusal(DatasetTableModel::headerText(table->columns().at(index.column()).caption),
                                     table->fieldOf(index.column()), text),
                QStringLiteral("Invalid value"));
    });
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* grid = qobject_cast<const DataGrid*>(option->widget);
    // Only selected cells of an unfocused DataGrid are changed: Midlight replaces the highlight,
    // and the normal text colour replaces the highlighted text.
    if (grid && (option->state & QStyle::State_Selected) && !grid->holdsFocus()) {
        // A grid without the focus shows where its cursor is, but not as the one that takes the keys.
        option->palette.setColor(QPalette::Highlight, option->palette.color(QPalette::Midlight));
        option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
    }
}
