/*
 * An AppControl whose endApplication never returns to its caller.
 */
#pragma once

#include "ports/AppControl.h"

class QtAppControl : public AppControl {
public:
    [[noreturn]] void endApplication() override;
};
