/*
 * Keeps one control in step with one field of a dataset: four dataset signals call the control's
 * refresh callback, and writes go through write, which enters edit state only on a real change.
 */
#include "controls/FieldLink.h"

#include "data/Dataset.h"

FieldLink::FieldLink(Dataset& dataset, const QString& field, QObject* parent, std::function<void()> refresh)
    : QObject(parent)
    , m_dataset(&dataset)
    , m_field(dataset.fieldIndex(field))
    , m_refresh(std::move(refresh))
{
    auto again = [this] {
        if (m_refresh)
            m_refresh();
    };
    connect(&dataset, &Dataset::rowsReset, this, again);
    connect(&dataset, &Dataset::currentChanged, this, again);
    connect(&dataset, &Dataset::stateChanged, this, again);
    connect(&dataset, &Dataset::rowChanged, this, again);
}

const FieldDef& FieldLink::field() const { return m_dataset->table().fields.at(m_field); }

bool FieldLink::hasRecord() const
{
    // Editing covers a new record in an empty table, which has a record to show though the count
    // is 0.
    return m_dataset->isActive() && (m_dataset->isEditing() || m_dataset->recordCount() > 0);
}

QVariant FieldLink::value() const { return hasRecord() ? m_dataset->value(m_field) : QVariant(); }

void FieldLink::startEdit()
{
    if (!m_dataset->isEditing())
        m_dataset->edit();
}

void FieldLink::write(const QVariant& value)
{
    const QVariant old = m_dataset->value(m_field);
    // Null-ness is compared too, so a change between null and non-null counts even where the
    // values compare equal; an unchanged value leaves the record browsing.
    if (old.isNull() == value.isNull() && old == value)
        return;
    startEdit();
    m_dataset->setValue(m_field, value);
}
