#pragma once

// Shows that the program waits for the shared file (another workstation holds
// a lock): started when a load or write begins to wait, ended when it is over,
// before anything is asked or told.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void waitStarted() = 0;
    virtual void waitEnded() = 0;
};
