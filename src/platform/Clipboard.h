/*
 * Write-only clipboard interface that Services hands out and lets callers replace.
 */
#pragma once

#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};
