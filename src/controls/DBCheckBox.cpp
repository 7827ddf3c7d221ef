/*
 * Binds a check box to a field through FieldLink, which calls refresh on each data change; a click
 * is written only while a record exists.
 */
#include "controls/DBCheckBox.h"

#include "controls/FieldLink.h"

DBCheckBox::DBCheckBox(Dataset& dataset, const QString& field, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_link->hasRecord())
            m_link->write(checked);
    });
    refresh();
}

void DBCheckBox::refresh()
{
    setEnabled(m_link->hasRecord());
    const bool on = m_link->value().toBool();
    if (isChecked() != on) {
        // Blocked so that mirroring the record emits no change signals.
        const QSignalBlocker quiet(this);
        setChecked(on);
    }
}
