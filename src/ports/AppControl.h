#pragma once

#include "ports/ApplicationEnded.h"

// Ends the application. The real implementation never returns; a test
// implementation records the request and returns, after which the caller
// throws ApplicationEnded so that none of its later steps run.
class AppControl {
public:
    virtual ~AppControl() = default;
    virtual void endApplication() = 0;
};
