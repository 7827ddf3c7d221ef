#pragma once

#include "AppControl.h"

class QtAppControl : public AppControl {
public:
    [[noreturn]] void endApplication() override;
};
