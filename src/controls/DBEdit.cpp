/*
 * Binds a line edit to any field through FieldLink. Each keystroke in a text field is parsed and
 * written. Other types only start the edit state; commitTyped parses them when the box is left,
 * reports a refused text once and brings the focus back. m_dataReadOnly combines the caller's
 * choice with FieldFormat's verdict on the field, and refresh also makes the box read-only while
 * there is no record.
 */
#include "controls/DBEdit.h"

#include "controls/ErrorGuard.h"
#include "controls/FieldFormat.h"
#include "controls/FieldLink.h"
#include "controls/RefusedText.h"
#include "data/Dataset.h"

#include <QScopedValueRollback>

DBEdit::DBEdit(Dataset& dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    const FieldDef& def = m_link->field();
    // A text field whose width is 0 or less gets no length limit.
    if (def.type == FieldType::Text && def.width > 0)
        setMaxLength(def.width);
    if (!FieldFormat::isEditable(def))
        m_dataReadOnly = true;
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { ErrorGuard::run([&] { typed(text); }); });
    connect(this, &QLineEdit::editingFinished, this, [this] { ErrorGuard::run([this] { finished(); }); });
    refresh();
}

QString DBEdit::caption() const { return m_caption.isEmpty() ? m_link->field().name : m_caption; }

void DBEdit::setDataReadOnly(bool on)
{
    // A field that FieldFormat deems not editable stays read-only even when on is false.
    m_dataReadOnly = on || !FieldFormat::isEditable(m_link->field());
    refresh();
}

void DBEdit::refresh()
{
    setReadOnly(m_dataReadOnly || !m_link->hasRecord());
    if (m_typing)
        return;
    // What the user typed and has not yet been written stays while the record is being edited.
    if (isModified() && m_link->dataset().isEditing())
        return;
    const QString shown = FieldFormat::editText(m_link->field(), m_link->value());
    m_refusedText.clear();
    if (text() != shown)
        setText(shown);
    setModified(false);
}

void DBEdit::typed(const QString& text)
{
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (!m_link->hasRecord() || m_dataReadOnly)
        return;
    // Every text a text field holds is one it can take; a number or a date waits until the box is left.
    const std::optional<QVariant> value = m_link->field().type == FieldType::Text
        ? FieldFormat::parse(m_link->field(), text, m_link->value())
        : std::nullopt;
    // A text the parse refuses falls back to starting the edit, as a number does, and is checked
    // by commitTyped when the box is left.
    if (value)
        m_link->write(*value);
    else
        m_link->startEdit();
}

bool DBEdit::commitTyped()
{
    // A read-only box, or one with nothing typed, counts as committed, so leaving it never shows a
    // complaint.
    if (!isModified() || !m_link->hasRecord() || m_dataReadOnly)
        return true;
    const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text(), m_link->value());
    if (!parsed) {
        if (m_refusedText != text()) {
            m_refusedText = text();
            ErrorGuard::report(FieldFormat::refusal(caption(), m_link->field(), text()),
                               QStringLiteral("Invalid value"));
        }
        return false;
    }
    {
        const QScopedValueRollback<bool> typing(m_typing, true);
        // The write calls back into refresh; m_typing keeps that refresh from overwriting the text
        // before the flag is reset.
        m_link->write(*parsed);
    }
    setModified(false);
    refresh();
    return true;
}

void DBEdit::finished()
{
    if (commitTyped() || !isVisible())
        return;
    RefusedText::returnFocus(this);
}
