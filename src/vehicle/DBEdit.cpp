/*
 * Binds a line edit to one field through a FieldLink whose change callback calls refresh. typed
 * writes every keystroke that parses as the field's type and otherwise only starts the edit.
 * finished beeps on a text that does not parse and then shows the stored value. m_typing keeps
 * refresh from replacing the text while typed is writing.
 */
#include "DBEdit.h"

#include "Dataset.h"
#include "FieldFormat.h"
#include "FieldLink.h"

#include <QScopedValueRollback>

#include <QApplication>
#include <QRegularExpressionValidator>

DBEdit::DBEdit(Dataset& dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    const FieldDef& def = m_link->field();
    // A width of zero or less leaves QLineEdit's own length limit in place.
    if (def.type == FieldType::Text && def.width > 0)
        setMaxLength(def.width);
    if (def.type == FieldType::Integer)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,10}")), this));
    if (!FieldFormat::isEditable(def))
        m_dataReadOnly = true;
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::finished);
    refresh();
}

void DBEdit::setDataReadOnly(bool on)
{
    // A field that cannot be edited stays read-only even when setDataReadOnly(false) is asked.
    m_dataReadOnly = on || !FieldFormat::isEditable(m_link->field());
    refresh();
}

void DBEdit::refresh()
{
    setReadOnly(m_dataReadOnly || !m_link->hasRecord());
    const QVariant value = m_link->value();
    const QString shown = FieldFormat::editText(m_link->field(), value);
    if (m_typing || text() == shown)
        return;
    // While the user types, a text that already stands for the stored value stays as typed.
    if (hasFocus() && isModified()) {
        const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text(), value);
        // Both nullness and value must agree, so a parsed null never stands for a stored non-null
        // value.
        if (parsed && parsed->isNull() == value.isNull() && *parsed == value)
            return;
    }
    setText(shown);
    setModified(false);
}

void DBEdit::typed(const QString& text)
{
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (!m_link->hasRecord() || m_dataReadOnly)
        return;
    const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text, m_link->value());
    if (parsed)
        m_link->write(*parsed);
    else
        m_link->startEdit(); // a value on its way ("-", "12,"): the record is being changed all the same
}

void DBEdit::finished()
{
    if (!m_link->hasRecord())
        return;
    const std::optional<QVariant> parsed = FieldFormat::parse(m_link->field(), text(), m_link->value());
    if (!parsed)
        QApplication::beep(); // what does not read as a value is not kept
    setModified(false);
    refresh();
}
