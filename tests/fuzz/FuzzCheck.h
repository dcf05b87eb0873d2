#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one prints what it was and aborts, which libFuzzer
// reports as a crash and keeps the input that caused it.
#define FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fuzz check failed: %s (%s, %s:%d)\n", what, #condition, __FILE__,          \
                         __LINE__);                                                                          \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
