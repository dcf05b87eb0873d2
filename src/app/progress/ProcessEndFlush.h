#pragma once

// Runs a flush before the process ends, whichever way it ends: a return from main or exit()
// (atexit), quick_exit(), std::terminate (an exception nobody caught), abort() and qFatal
// (SIGABRT), a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE), and the signals that end a process by
// default (SIGTERM, SIGINT, SIGHUP, SIGQUIT). A signal's earlier disposition runs after the flush,
// so core dumps and exit codes stay as they were; an ignored signal stays ignored. Only SIGKILL
// and _exit() cannot be seen.
class ProcessEndFlush {
public:
    ProcessEndFlush() = delete;

    // Installs the hooks once. `flush` runs in normal code; `flushFromSignal` runs inside signal
    // handlers and must be async-signal-safe.
    static void install(void (*flush)(), void (*flushFromSignal)());
};
