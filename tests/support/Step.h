#pragma once

#include <QTest>

// Runs one step that may fail and leaves the calling function when it did.
#define STEP(...)                                                                                            \
    do {                                                                                                     \
        __VA_ARGS__;                                                                                         \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)
