#include "app/progress/ProcessEndFlush.h"

#include <csignal>
#include <cstdlib>
#include <exception>

namespace {

void (*g_flush)() = nullptr;
void (*g_flushFromSignal)() = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void flushAtExit() {
    if (g_flush)
        g_flush();
}

[[noreturn]] void flushAtTerminate() {
    flushAtExit();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

constexpr int kSignals[] = {
    SIGABRT, SIGSEGV, SIGILL,  SIGFPE, SIGTERM, SIGINT,
#ifndef _WIN32
    SIGBUS,  SIGHUP,  SIGQUIT,
#endif
};

#ifndef _WIN32
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

void flushAtSignal(int signal) {
    if (g_flushFromSignal)
        g_flushFromSignal();
    // The earlier disposition takes over: a fault raises again when the handler returns, a sent
    // signal is delivered again once this handler is left (it is blocked while it runs).
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        if (kSignals[i] == signal) {
            sigaction(signal, &g_previous[i], nullptr);
            break;
        }
    }
    raise(signal);
}

void installSignals() {
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0)
            continue;
        // An ignored signal stays ignored; a handler set before runs after the flush.
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction ours {};
        ours.sa_handler = flushAtSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESETHAND;
        g_previous[i] = current;
        sigaction(kSignals[i], &ours, nullptr);
    }
}
#else
void flushAtSignal(int signal) {
    if (g_flushFromSignal)
        g_flushFromSignal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installSignals() {
    for (int signal : kSignals) {
        const auto previous = std::signal(signal, flushAtSignal);
        if (previous != SIG_DFL) // ignored, or someone else's: left as it was
            std::signal(signal, previous);
    }
}
#endif

} // namespace

void ProcessEndFlush::install(void (*flush)(), void (*flushFromSignal)()) {
    if (g_flush)
        return;
    g_flush = flush;
    g_flushFromSignal = flushFromSignal;
    std::atexit(flushAtExit);
    std::at_quick_exit(flushAtExit);
    g_previousTerminate = std::set_terminate(flushAtTerminate);
    installSignals();
}
