#pragma once

#include <chrono>
#include <functional>

// A one-shot countdown: after `interval`, `done` runs once on the user-interface thread. Starting
// again replaces the countdown under way. The clipboard service waits through one; tests hand it a
// clock of their own that they move forward.
class Countdown {
public:
    virtual ~Countdown() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> done) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};
