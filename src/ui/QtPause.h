#pragma once

#include "ports/Pause.h"

// Waits on the user-interface thread without taking input: the windows keep
// being painted, and keys and clicks that arrive meanwhile are thrown away.
class QtPause : public Pause {
public:
    void wait(int milliseconds) override;
};
