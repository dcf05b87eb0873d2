#pragma once

// What the accessibility tree reads from a masked text field (a password, shown as "•"): the role
// of a password field, its name, and its length ("8 characters"), never its text. Qt Quick 6.4 hands
// the clear text of every password field to any screen reader or accessibility client; the
// interfaces installed here give one "•" per character instead, as the field itself shows, for as
// long as it masks. A shown password reads like any text field.
class MaskedTextAccessibility {
public:
    MaskedTextAccessibility() = delete;

    // Puts these interfaces before Qt Quick's for every text input. Once the application object
    // exists, before any QML is loaded; calling it again changes nothing.
    static void install();
};
