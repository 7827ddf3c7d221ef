#pragma once

#include <QFlags>
#include <QHash>
#include <QWidget>

#include <functional>

class Dataset;
class DataGrid;
class QToolButton;

// A row of buttons that move and edit one table object. Which buttons show is
// chosen by the window; their enabled state follows the dataset. A navigator
// over a grid's table hands the focus to that grid after each command, so the
// keys typed next go to the row it just moved to or inserted.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 0x01,
        Prior = 0x02,
        Next = 0x04,
        Last = 0x08,
        Insert = 0x10,
        Delete = 0x20,
        Post = 0x40,
        Cancel = 0x80,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr Buttons MoveButtons = Buttons(First | Prior | Next | Last);
    static constexpr Buttons AllButtons = Buttons(0xFF);

    DBNavigator(Dataset& dataset, Buttons buttons, QWidget* parent = nullptr);

    Dataset& dataset() const { return *m_dataset; }
    // The button's widget, or null when it is not shown.
    QToolButton* button(Button which) const { return m_buttons.value(which); }
    // The grid that shows the same table; it takes the focus after each command.
    void setGrid(DataGrid* grid) { m_grid = grid; }
    // Does what the button does (the button need not be shown or enabled). An
    // error is shown as the general error report and leaves every table as it was.
    void click(Button which);
    void refresh();
    // The buttons take the focus from Tab (Space presses them), never from a click.
    void setTabReachable(bool on);

    // Asked before Delete; false keeps the row. Unset: the row is deleted without asking.
    std::function<bool()> confirmDelete;

private:
    void perform(Button which);

    Dataset* m_dataset;
    DataGrid* m_grid = nullptr;
    QHash<int, QToolButton*> m_buttons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)
