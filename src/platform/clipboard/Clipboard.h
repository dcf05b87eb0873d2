#pragma once

#include <QString>

// The system's clipboard, one back-end per system. Plain text (a link, a user name) goes as it is;
// a secret (a password) goes marked so that clipboard managers and histories leave it alone, and the
// back-end can tell afterwards whether the clipboard still holds exactly that copy.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts plain text on the clipboard, unmarked.
    virtual void setText(const QString& text) = 0;
    // Puts `text` on the clipboard marked secret for clipboard managers and histories.
    virtual void setSecretText(const QString& text) = 0;
    // Whether the clipboard still holds the very copy the last setSecretText put there (not merely
    // the same characters copied since by the owner or another program).
    virtual bool holdsOwnSecret() const = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
};
