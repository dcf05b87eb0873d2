#pragma once

#include <exception>

// Thrown into a coroutine at a guarded co_await whose owner object was destroyed while it waited
// (see Lifetime::guarded): the coroutine unwinds without running another line of its body.
// Deliberately not a std::exception, so handlers of real failures never take it for one. It carries
// the failure of the awaited work, if that failed too, so the failure is still reported.
class LifetimeEnded {
public:
    explicit LifetimeEnded(std::exception_ptr failure = nullptr) : m_failure(std::move(failure)) {}
    std::exception_ptr failure() const { return m_failure; }

private:
    std::exception_ptr m_failure;
};
