import QtQuick

// An outlined text field with a leading icon, a label, an error text under it (shown when
// non-empty) and the full context menu: Copy, Cut, Paste, Select all.
OutlinedField {
    masked: false
}
