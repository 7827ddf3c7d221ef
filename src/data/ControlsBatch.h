#pragma once

#include <initializer_list>
#include <vector>

class Dataset;
class TDM1;

// Holds back the change announcements of some table objects while a scan
// walks them, so the fleet list and the detail grids repaint once when the
// scan ends, not once per vehicle. Ends the batch on every way out of the
// scan, exceptions included.
class ControlsBatch {
public:
    explicit ControlsBatch(std::vector<Dataset*> tables);
    // The vehicle table and the detail tables that follow its every move.
    explicit ControlsBatch(TDM1& dm);
    ~ControlsBatch();
    ControlsBatch(const ControlsBatch&) = delete;
    ControlsBatch& operator=(const ControlsBatch&) = delete;

private:
    std::vector<Dataset*> m_tables;
};
