#include "data/ControlsBatch.h"

#include "data/Dataset.h"
#include "data/TDM1.h"

namespace {

std::vector<Dataset*> vehicleScanTables(TDM1& dm)
{
    std::vector<Dataset*> tables{&dm.TVozilo_Osnovno};
    for (Dataset* detail : dm.detailTables())
        tables.push_back(detail);
    return tables;
}

} // namespace

ControlsBatch::ControlsBatch(std::vector<Dataset*> tables)
    : m_tables(std::move(tables))
{
    for (Dataset* table : m_tables)
        table->disableControls();
}

ControlsBatch::ControlsBatch(TDM1& dm)
    : ControlsBatch(vehicleScanTables(dm))
{
}

ControlsBatch::~ControlsBatch()
{
    // The master last, so that the detail tables are already settled when the
    // list announces its new current vehicle.
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it)
        (*it)->enableControls();
}
