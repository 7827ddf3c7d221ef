#pragma once

#include "ports/WaitIndicator.h"

// The busy cursor over every window of the program.
class QtWaitIndicator : public WaitIndicator {
public:
    void waitStarted() override;
    void waitEnded() override;
};
