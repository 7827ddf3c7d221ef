/*
 * Binds a line edit to a date-time field through FieldLink, which calls refresh on each data
 * change. Typing only starts the record's edit state. When the box is left, commitTyped parses and
 * writes the text, and a refused text brings the focus back. The calendar and pickDate write at
 * once. m_typing marks writes made by this box so that refresh leaves its text alone.
 */
#include "controls/DBDateEdit.h"

#include "controls/ErrorGuard.h"
#include "controls/FieldFormat.h"
#include "controls/FieldLink.h"
#include "controls/RefusedText.h"
#include "data/Dataset.h"
#include "data/FieldText.h"

#include <QScopedValueRollback>

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

DBDateEdit::DBDateEdit(Dataset& dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    setMaxLength(32);
    setToolTip(FieldText::datePattern());
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setToolTip(tr("Calendar"));
    connect(open, &QAction::triggered, this, &DBDateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { ErrorGuard::run([this] { typed(); }); });
    connect(this, &QLineEdit::editingFinished, this, [this] { ErrorGuard::run([this] { finished(); }); });
    refresh();
}

QString DBDateEdit::caption() const { return m_caption.isEmpty() ? m_link->field().name : m_caption; }

QDate DBDateEdit::date() const { return FieldFormat::parseDate(text()); }

void DBDateEdit::pickDate(const QDate& date)
{
    if (!m_link->hasRecord())
        return;
    const QVariant previous = m_link->value();
    // An invalid date writes a null variant, which empties the field. A valid date keeps the old
    // value's time, or uses midnight when there was none: picking 5 March over a stored 31.12.2026
    // 14:30 writes 5 March 14:30.
    if (!date.isValid()) {
        m_link->write(QVariant());
    } else {
        const DateTime old = DateTime::fromVariant(previous);
        m_link->write(DateTime::fromDate(date, old.isNull() ? QTime(0, 0) : old.time()).toVariant());
    }
    // Cleared before refresh, which otherwise keeps modified text while the record is being
    // edited.
    setModified(false);
    refresh();
}

void DBDateEdit::refresh()
{
    setReadOnly(!m_link->hasRecord());
    // The write came from this box, so "5.3.2026" stays as typed and is not reformatted.
    if (m_typing)
        return;
    // What the user typed and has not yet been written stays while the record is being edited.
    if (isModified() && m_link->dataset().isEditing())
        return;
    const QVariant value = m_link->value();
    const QString shown = FieldText::dateText(DateTime::fromVariant(value).date());
    // Once a new value is shown, the same wrong text typed again is reported again.
    m_refusedText.clear();
    if (text() != shown)
        setText(shown);
    setModified(false);
}

void DBDateEdit::typed()
{
    // startEdit may call back into refresh. The flag makes that refresh keep the typed text, and
    // the rollback resets it on exit, even when an error is thrown.
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (m_link->hasRecord())
        m_link->startEdit();
}

bool DBDateEdit::commitTyped()
{
    if (!isModified() || !m_link->hasRecord())
        return true;
    const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text(), m_link->value());
    if (!parsed) {
        // Reported once for each distinct text: leaving the box twice with the same wrong text
        // shows one message.
        if (m_refusedText != text()) {
            m_refusedText = text();
            ErrorGuard::report(FieldFormat::refusal(caption(), m_link->field(), text()),
                               QStringLiteral("Invalid value"));
        }
        return false;
    }
    {
        const QScopedValueRollback<bool> typing(m_typing, true);
        m_link->write(*parsed);
    }
    // With m_typing false again and nothing modified, this refresh replaces the typed text with
    // the stored value's formatted form.
    setModified(false);
    refresh();
    return true;
}

void DBDateEdit::finished()
{
    // A box that is no longer visible does not pull the focus back.
    if (commitTyped() || !isVisible())
        return;
    RefusedText::returnFocus(this);
}

void DBDateEdit::showCalendar()
{
    if (!m_link->hasRecord() || isReadOnly())
        return;
    // The menu and calendar are built on first use and then reused. Both a click and activation
    // close the menu and pick the date.
    if (!m_popup) {
        m_popup = new QMenu(this);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setGridVisible(true);
        auto* holder = new QWidgetAction(m_popup);
        holder->setDefaultWidget(m_calendar);
        m_popup->addAction(holder);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& d) {
            m_popup->close();
            ErrorGuard::run([&] { pickDate(d); });
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_popup->close();
            ErrorGuard::run([&] { pickDate(d); });
        });
    }
    const QDate current = date();
    // An empty or unreadable box opens the calendar on today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->popup(mapToGlobal(QPoint(0, height())));
    m_calendar->setFocus();
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        ErrorGuard::run([this] { showCalendar(); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}
