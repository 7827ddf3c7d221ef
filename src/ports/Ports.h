#pragma once

class Messages;
class Desktop;
class Pause;
class AppControl;
class WaitIndicator;

// The platform services that logic reaches through interfaces.
struct Ports {
    Messages* messages = nullptr;
    Desktop* desktop = nullptr;
    Pause* pause = nullptr;
    AppControl* app = nullptr;
    WaitIndicator* wait = nullptr; // optional: nothing is shown without it
};
