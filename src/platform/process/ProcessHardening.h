#pragma once

// Keeps the vault's secrets inside the running process: no core file of it is written, and the
// owner's other programs cannot attach a debugger to it or read its memory.
class ProcessHardening {
public:
    ProcessHardening() = delete;

    // Runs first thing in main(), before any secret exists in memory. Answers whether every step
    // this system offers took effect.
    static bool apply();
    // Whether this system lets another program of the same user read the process (Linux: the
    // "dumpable" attribute); false where the system has no such attribute.
    static bool dumpable();
};
