#pragma once

#include "controls/DatasetTableModel.h"

// The fleet list's model: the vehicle table with its headings centred.
class FleetListModel : public DatasetTableModel {
    Q_OBJECT
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
