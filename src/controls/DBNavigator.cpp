/*
 * A row of tool buttons that moves through a Dataset and inserts, deletes, posts or cancels its
 * records. The constructor creates only the requested buttons and connects refresh to the
 * dataset's reset, current, state and row signals, so their enabled states follow the data. A
 * click runs perform through ErrorGuard and then refresh. perform first closes an open grid cell,
 * then runs the command and gives the focus to m_grid. confirmDelete, when set, can veto a
 * deletion.
 */
#include "controls/DBNavigator.h"

#include "controls/DataGrid.h"
#include "controls/ErrorGuard.h"
#include "data/Dataset.h"

#include <QApplication>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Plain drawn glyphs: they look the same on every style and platform.
QIcon glyph(DBNavigator::Button which, const QColor& color)
{
    // Each 16 by 16 glyph starts transparent. A triangle is 6 wide, spans y 3 to 13 and has its
    // point at y 8. First draws a bar at x 3 to 5 and then a left triangle from x 6 to 12; Last
    // mirrors it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    auto triangle = [&p](bool left, qreal x) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 6, 3);
            path.lineTo(x, 8);
            path.lineTo(x + 6, 13);
        } else {
            path.moveTo(x, 3);
            path.lineTo(x + 6, 8);
            path.lineTo(x, 13);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case DBNavigator::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle(true, 6);
        break;
    case DBNavigator::Prior:
        triangle(true, 5);
        break;
    case DBNavigator::Next:
        triangle(false, 5);
        break;
    case DBNavigator::Last:
        triangle(false, 4);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case DBNavigator::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::Post: {
        QPen pen(color, 2.2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    }
    case DBNavigator::Cancel: {
        QPen pen(color, 2.2);
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    }
    return QIcon(pixmap);
}

struct ButtonInfo {
    DBNavigator::Button which;
    const char* hint;
    QColor color;
};

} // namespace

DBNavigator::DBNavigator(Dataset& dataset, Buttons buttons, QWidget* parent)
    : QWidget(parent)
    , m_dataset(&dataset)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The array's order fixes the buttons' order from left to right.
    const ButtonInfo all[] = {
        {First, "First record", QColor(30, 30, 120)}, {Prior, "Prior record", QColor(30, 30, 120)},
        {Next, "Next record", QColor(30, 30, 120)},   {Last, "Last record", QColor(30, 30, 120)},
        {Insert, "Insert record", QColor(0, 110, 0)}, {Delete, "Delete record", QColor(170, 0, 0)},
        {Post, "Post edit", QColor(0, 110, 0)},       {Cancel, "Cancel edit", QColor(170, 0, 0)},
    };
    for (const ButtonInfo& info : all) {
        // An unrequested button gets no entry in m_buttons, so refresh's lookup returns null for
        // it and skips it.
        if (!buttons.testFlag(info.which))
            continue;
        auto* b = new QToolButton(this);
        b->setIcon(glyph(info.which, info.color));
        b->setToolTip(QString::fromLatin1(info.hint));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus); // a click must not take the focus from a cell being edited
        b->setMinimumSize(24, 22);
        const Button which = info.which;
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(b);
        m_buttons.insert(info.which, b);
    }
    // The stretch keeps the buttons packed to the left.
    layout->addStretch(1);

    connect(&dataset, &Dataset::rowsReset, this, &DBNavigator::refresh);
    connect(&dataset, &Dataset::currentChanged, this, &DBNavigator::refresh);
    connect(&dataset, &Dataset::stateChanged, this, &DBNavigator::refresh);
    connect(&dataset, &Dataset::rowChanged, this, &DBNavigator::refresh);
    refresh();
}

void DBNavigator::click(Button which)
{
    ErrorGuard::run([&] { perform(which); });
    // Runs even when perform threw or returned early, so the buttons match the dataset's actual
    // state.
    refresh();
}

void DBNavigator::perform(Button which)
{
    Dataset& d = *m_dataset;
    if (!d.isActive())
        return;
    // The buttons take no focus, so a cell being typed into is still open: its
    // text belongs to its record before any record is posted or left. A text
    // that cannot be taken stops the command.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<DataGrid*>(w)) {
            if (!grid->finishPendingEdit(which != Cancel || grid != m_grid))
                return;
            break;
        }
    }
    // Whatever the command does, the keys typed next belong to this table's grid.
    struct FocusesGrid {
        DataGrid* grid;
        ~FocusesGrid()
        {
            if (grid && grid->isVisible())
                grid->setFocus(Qt::OtherFocusReason);
        }
    } focuses{m_grid};
    switch (which) {
    case First:
        d.first();
        break;
    case Prior:
        d.prior();
        break;
    case Next:
        d.next();
        break;
    case Last:
        d.last();
        break;
    case Insert:
        if (d.canInsert())
            d.insert();
        break;
    case Delete:
        if (d.isEmpty())
            return;
        // Without confirmDelete, the current record is removed without asking.
        if (confirmDelete && !confirmDelete())
            return;
        d.remove();
        break;
    case Post:
        d.post();
        break;
    case Cancel:
        d.cancel();
        break;
    }
}

void DBNavigator::setTabReachable(bool on)
{
    // Tab focus only, so a click still takes no focus from an open cell.
    for (QToolButton* b : std::as_const(m_buttons))
        b->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void DBNavigator::refresh()
{
    const Dataset& d = *m_dataset;
    const bool active = d.isActive();
    const bool editing = d.isEditing();
    const int count = active ? d.recordCount() : 0;
    const int pos = d.recNo();
    // With 5 records at position 4 and no edit in progress, First and Prior are on while Next and
    // Last are off. During an edit, both directions stay on even at an end.
    const bool canBack = active && count > 0 && (pos > 0 || editing);
    const bool canForward = active && count > 0 && (pos < count - 1 || editing);
    auto set = [this](Button which, bool on) {
        if (QToolButton* b = m_buttons.value(which))
            b->setEnabled(on);
    };
    set(First, canBack);
    set(Prior, canBack);
    set(Next, canForward);
    set(Last, canForward);
    set(Insert, d.canInsert());
    set(Delete, active && (count > 0 || d.state() == Dataset::State::Insert));
    set(Post, editing);
    set(Cancel, editing);
}
