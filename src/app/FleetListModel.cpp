/*
 * Centres horizontal header text; every other header request goes to DatasetTableModel unchanged.
 */
#include "app/FleetListModel.h"

QVariant FleetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return DatasetTableModel::headerData(section, orientation, role);
}
