#pragma once

#include "screens/settings/SettingsRowModel.h"

#include <QList>
#include <QString>
#include <QStringList>

class SettingsState;

// The Settings screen's rows, top to bottom: what each row is, shows and does. The screen's list
// (SettingsRowModel) is built from this table, and a tap on a row runs the action it names here.
struct SettingsRows {
    struct Entry {
        SettingsRowModel::Item item;
        SettingsRowModel::Kind kind;
        // The stem of the row's object name ("row_action_importCsv"); empty for spaces.
        QString key;
        QString title;
        // The title on phone builds, where it differs ("Windows App").
        QString phoneTitle;
        QString subtitle;
        // A Material Icons ligature (headers only).
        QString glyph;
        // The height of a space.
        int gap = 0;
        // The options of a choice row.
        QStringList options;
        // What a tap does; null for headers and spaces.
        void (SettingsState::*action)() = nullptr;
    };

    static const QList<Entry>& table();
    // The entry of `item`; nullptr for a value that names no row.
    static const Entry* find(SettingsRowModel::Item item);
    // The row's title as this build shows it (the title of the dialogs the row opens too).
    static QString title(SettingsRowModel::Item item);
};
