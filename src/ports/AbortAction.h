#pragma once

#include <stdexcept>

// Thrown by a before-event to stop the action silently.
class AbortAction : public std::runtime_error {
public:
    AbortAction()
        : std::runtime_error("Operation aborted")
    {
    }
};
