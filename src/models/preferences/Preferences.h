#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// The platform key-value store (QSettings) with the program's keys. One shared instance; reads are
// answered from memory; a write is visible at once and reaches disk in the background.
class Preferences {
public:
    static inline const QString ShowTileIcon = QStringLiteral("Setting_ShowTileIcon");
    static inline const QString ShowFavoriteButton = QStringLiteral("Setting_ShowFavoriteButton");
    static inline const QString UseHaptic = QStringLiteral("Setting_UseHaptic");
    static inline const QString TileEditing = QStringLiteral("TileEditing");
    // The colour scheme chosen in Settings: "system" (also when absent), "light" or "dark".
    static inline const QString Theme = QStringLiteral("Setting_Theme");

    // get-instance: the first call loads every stored entry.
    static QCoro::Task<Preferences*> getInstance();
    // The same instance at once, loaded if it was not (start-up, before the first frame).
    static Preferences* loadedNow();

    // read-bool: the stored value, or nothing when the key holds none.
    std::optional<bool> getBool(const QString& key) const;
    // read-bool with the program's default (true) for an absent key.
    bool getBoolOr(const QString& key, bool fallback = true) const { return getBool(key).value_or(fallback); }
    // write-bool.
    void setBool(const QString& key, bool value);
    // A text value, or nothing when the key holds none (a boolean is no text).
    std::optional<QString> getText(const QString& key) const;
    void setText(const QString& key, const QString& value);
    // contains-key.
    bool containsKey(const QString& key) const;
    // The haptic preference as Register and Login read it: the stored value when there is one;
    // otherwise true, which is also written (the only default the program stores).
    bool useHapticStoringDefault();

    // Writes pending values to disk now (tests, shutdown).
    void sync();
    // Drops the shared instance so the next getInstance reloads from disk (tests).
    static void resetInstance();

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

private:
    Preferences();
    QHash<QString, bool> m_values;
    QHash<QString, QString> m_texts;
    // Kept for the whole run: it writes changes to disk from the event loop shortly after each
    // write, and at the latest when it is destroyed.
    std::unique_ptr<QSettings> m_settings;
};
