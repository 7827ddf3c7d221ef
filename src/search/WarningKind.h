#pragma once

// The four lists the warning document can hold.
enum class WarningKind {
    Insurance, // insurance policy expiry
    FireExtinguisher, // fire extinguisher expiry
    MotTest, // MOT test expiry (latest MOT record plus 365 days)
    Maintenance, // annual maintenance within a distance
};
