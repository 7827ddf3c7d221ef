#pragma once

#include <stdexcept>

// Thrown after the application was asked to end, so that no later step of the caller runs.
class ApplicationEnded : public std::runtime_error {
public:
    ApplicationEnded()
        : std::runtime_error("The application has ended.")
    {
    }
};
