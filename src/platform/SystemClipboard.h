/*
 * Declares a clipboard back-end that implements setText for plain text.
 */
#pragma once

#include "Clipboard.h"

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};
