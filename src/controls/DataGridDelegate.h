#pragma once

#include <QStyledItemDelegate>

// Cell editors of a DataGrid: a text box that takes at most the field's
// width, or a drop-down of the column's choices that also takes typed text.
// Each editor knows its cell. The current cell is highlighted only while its
// grid holds the focus, so the grid that takes the keys is the marked one.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor's properties that hold its cell's row and column.
    static constexpr const char* RowProperty = "cellRow";
    static constexpr const char* ColumnProperty = "cellColumn";
    // The text in an editor of ours.
    static QString editorText(const QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
