#pragma once

// A blocking wait on the user-interface thread (the pause after a failed sign-in).
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};
