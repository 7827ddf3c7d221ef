#pragma once

#include "Pause.h"

// Blocks the user-interface thread; input that arrives meanwhile is thrown away.
class QtPause : public Pause {
public:
    void wait(int milliseconds) override;
};
