#pragma once

// A wait on the user-interface thread that takes no input (the pause after a
// failed sign-in); what the windows show meanwhile stays on the screen.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};
