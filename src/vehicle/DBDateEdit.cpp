/*
 * Binds a line edit to a date-time field through a FieldLink, whose change callback calls refresh
 * so the box follows the record. Keystrokes go through typed, which writes each text that parses
 * and otherwise only starts the edit. Finishing the edit beeps on a non-date and then shows the
 * stored value again. The calendar popup and pickDate write the chosen date directly and keep the
 * stored time of day, while m_typing keeps refresh from rewriting the text during typed.
 */
#include "DBDateEdit.h"

#include "Dataset.h"
#include "FieldFormat.h"
#include "FieldText.h"
#include "FieldLink.h"

#include <QScopedValueRollback>

#include <QAction>
#include <QApplication>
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
    connect(this, &QLineEdit::textEdited, this, &DBDateEdit::typed);
    connect(this, &QLineEdit::editingFinished, this, &DBDateEdit::finished);
    refresh();
}

QDate DBDateEdit::date() const
{
    return FieldFormat::parseDate(text());
}

void DBDateEdit::pickDate(const QDate& date)
{
    if (!m_link->hasRecord())
        return;
    const QVariant previous = m_link->value();
    if (!date.isValid()) {
        m_link->write(QVariant());
    } else {
        const DateTime old = DateTime::fromVariant(previous);
        // An empty field gets midnight; otherwise the time stays, so picking 3 May on a stored 1
        // May 14:30 stores 3 May 14:30.
        m_link->write(DateTime::fromDate(date, old.isNull() ? QTime(0, 0) : old.time()).toVariant());
    }
    // Cleared first so that refresh treats the text as stale and shows the stored date.
    setModified(false);
    refresh();
}

void DBDateEdit::refresh()
{
    setReadOnly(!m_link->hasRecord());
    const QVariant value = m_link->value();
    const QDate stored = DateTime::fromVariant(value).date();
    const QString shown = FieldText::dateText(stored);
    if (m_typing || text() == shown)
        return;
    // A text that is not yet a date, or one that reads as the stored date, is left in the user's
    // own spelling; any other typed date yields to the stored value.
    if (hasFocus() && isModified()) {
        const QDate typedDate = FieldFormat::parseDate(text());
        if (!typedDate.isValid() || typedDate == stored)
            return; // still typing, or already written
    }
    setText(shown);
    setModified(false);
}

void DBDateEdit::typed(const QString& text)
{
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (!m_link->hasRecord())
        return;
    // A blank box empties the field instead of being refused as a non-date.
    if (text.trimmed().isEmpty()) {
        m_link->write(QVariant());
        return;
    }
    const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text, m_link->value());
    if (parsed)
        m_link->write(*parsed);
    else
        m_link->startEdit();
}

void DBDateEdit::finished()
{
    if (!m_link->hasRecord())
        return;
    if (!text().trimmed().isEmpty() && !FieldFormat::parseDate(text()).isValid())
        QApplication::beep(); // not a date: the box shows the stored value again
    setModified(false);
    refresh();
}

void DBDateEdit::showCalendar()
{
    if (!m_link->hasRecord() || isReadOnly())
        return;
    // Built on first use, connected once and reused afterwards.
    if (!m_popup) {
        m_popup = new QMenu(this);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setGridVisible(true);
        auto* holder = new QWidgetAction(m_popup);
        holder->setDefaultWidget(m_calendar);
        m_popup->addAction(holder);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& d) {
            m_popup->close();
            pickDate(d);
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_popup->close();
            pickDate(d);
        });
    }
    const QDate current = date();
    // An empty box opens the calendar on today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->popup(mapToGlobal(QPoint(0, height())));
    m_calendar->setFocus();
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
