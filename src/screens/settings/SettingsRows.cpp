/*
 * Defines the settings screen's content as one constant table: each entry pairs an item with its
 * kind, texts and the SettingsState method that carries it out. Three small helpers build header,
 * usable and spacer entries, and table assembles them in display order on first use. The lookups
 * find and title scan that same table, so a row's wording and its action are kept in one place.
 */
#include "screens/settings/SettingsRows.h"

#include "platform/services/Platform.h"
#include "screens/settings/SettingsState.h"

namespace {
using Item = SettingsRowModel::Item;
using Kind = SettingsRowModel::Kind;
using Entry = SettingsRows::Entry;
using S = SettingsState;

// The values are positional, here and in the two helpers below, so all three must follow the order
// Entry takes them in. A header has no action and no gap.
Entry header(Item item, const char* key, const char* title, const char* subtitle, const char* glyph) {
    return {item,
            SettingsRowModel::Header,
            QString::fromLatin1(key),
            QString::fromUtf8(title),
            {},
            QString::fromUtf8(subtitle),
            QString::fromLatin1(glyph),
            0,
            {},
            nullptr};
}
// The action is a pointer to a SettingsState member, so the table holds no object; the caller
// supplies the state to call it on. It may be null, as for the theme row, and must be tested
// before use.
Entry row(Item item, Kind kind, const char* key, const char* title, const char* subtitle,
          void (S::*action)()) {
    return {item,
            kind,
            QString::fromLatin1(key),
            QString::fromUtf8(title),
            {},
            QString::fromUtf8(subtitle),
            {},
            0,
            {},
            action};
}
// A spacer carries only its item and height; its empty key and title show that it has nothing to
// name.
Entry space(Item item, int gap) {
    return {item, SettingsRowModel::Space, {}, {}, {}, {}, {}, gap, {}, nullptr};
}
} // namespace

const QList<Entry>& SettingsRows::table() {
    // Built once, on the first call, and constant from then on, which is why references to the
    // list and pointers to its entries can be handed out.
    static const QList<Entry> rows = [] {
        Entry link =
            row(Item::AppLink, SettingsRowModel::Link, "appLink", "Android App", "", &S::copyAppLink);
        // The row helper takes no phone title and no options, so this entry and the theme entry
        // are completed here, before the list below copies them.
        link.phoneTitle = QStringLiteral("Windows App");
        // No action: a choice row is not carried out by a plain tap method, since the chosen
        // option has to be passed along.
        Entry theme = row(Item::ThemeChoice, SettingsRowModel::Choice, "theme", "Theme",
                          "Light or dark colours; System follows the desktop's setting.", nullptr);
        theme.options = {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")};
        const Kind action = SettingsRowModel::Action;
        const Kind check = SettingsRowModel::Check;
        // The order here is the order of the table, and it matches the Item enum. A new item needs
        // an entry here, or find returns null for it.
        return QList<Entry>{
            header(Item::General, "general", "General", "List of general settings.", "person"),
            row(Item::ShowTileIcon, check, "showTileIcon", "Tile Icons",
                "Displays or hides the icons from the tiles.", &S::toggleShowTileIcon),
            row(Item::ShowFavoriteButton, check, "showFavoriteButton", "Favorite Button",
                "Displays or hides the favorite button.", &S::toggleShowFavoriteButton),
            link,
            space(Item::GeneralEnd, 40),
            header(Item::Device, "device", "Device", "How the app interacts with your device.", "smartphone"),
            row(Item::UseHaptic, check, "useHaptic", "Haptic Feedback",
                "Use haptic feedback when interacting with the app.", &S::toggleUseHaptic),
            theme,
            space(Item::DeviceEnd, 40),
            header(Item::Data, "data", "Data", "Manage your data.", "devices"),
            row(Item::ChangeName, action, "changeName", "Change Name", "", &S::openChangeName),
            row(Item::ExportDatabase, action, "exportDatabase", "Export Database",
                "Exports the database so you can use it at the Desktop App or do a backup.",
                &S::chooseExport),
            row(Item::ImportDatabase, action, "importDatabase", "Import Database",
                "Make sure you import a database that is exported from this app. If not then the app will "
                "break.",
                &S::chooseImport),
            row(Item::PasswordHealth, action, "passwordHealth", "Password health",
                "Names the weak passwords and those used in more than one place.", &S::openPasswordHealth),
            row(Item::ImportCsv, action, "importCsv", "Import from CSV",
                "Adds the accounts of another password manager's or browser's CSV export.",
                &S::chooseCsvImport),
            row(Item::ImportKdbx, action, "importKdbx", "Import from KeePass",
                "Adds the accounts of a KeePass file (KeePassXC, KeePass, KeePassDX, Strongbox).",
                &S::chooseKdbxImport),
            row(Item::ExportCsv, action, "exportCsv", "Export as CSV",
                "Saves the accounts as a CSV file that other password managers can import.",
                &S::chooseCsvExport),
            row(Item::ExportKdbx, action, "exportKdbx", "Export as KeePass",
                "Saves the accounts as an encrypted KeePass file, for KeePassXC or a backup.",
                &S::chooseKdbxExport),
            row(Item::DeleteAccounts, action, "deleteAccounts", "Delete Data (Accounts)",
                "Permanently delete the only accounts from the database.", &S::openDeleteAccounts),
            row(Item::Reset, action, "reset", "Reset",
                "Permanently DELETE everything, this action cannot be undone. Make sure you do a backup.",
                &S::openReset),
            space(Item::DataEnd, 50),
        };
    }();
    return rows;
}

// A linear scan in which the first match wins, so an item should be listed once. The pointer
// refers into the static table and must not be deleted.
const Entry* SettingsRows::find(Item item) {
    for (const Entry& entry : table())
        if (entry.item == item)
            return &entry;
    return nullptr;
}

QString SettingsRows::title(Item item) {
    const Entry* entry = find(item);
    if (!entry)
        return QString();
    // The phone title wins only on a phone and only when set: AppLink gives "Windows App" on a
    // phone and "Android App" elsewhere, while Reset gives "Reset" on both.
    return Platform::isPhone() && !entry->phoneTitle.isEmpty() ? entry->phoneTitle : entry->title;
}
