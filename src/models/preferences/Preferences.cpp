/*
 * Mirrors the platform settings in two in-memory maps, one for booleans and one for texts. The
 * first request for the shared instance loads them; afterwards reads touch only the maps, while
 * writes go to a map and to QSettings together. A key is in at most one map, and a routine run at
 * application shutdown flushes what is pending.
 */
#include "models/preferences/Preferences.h"

#include "async/Queued.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

std::unique_ptr<Preferences>& instance() {
    static std::unique_ptr<Preferences> shared;
    return shared;
}

// Stored values are booleans; the platform store may hand them back as text ("true"/"false") or
// as numbers. Anything else is not a boolean value.
std::optional<bool> toBool(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    // Only the two words count, in any case and with outer spaces: the text `1` is no boolean,
    // though the number 1 is.
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void syncAtExit() {
    if (instance())
        instance()->sync();
}

} // namespace

Preferences::Preferences() : m_settings(std::make_unique<QSettings>()) {
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys) {
        const QVariant stored = m_settings->value(key);
        // Text that spells true or false lands among the booleans, so getText() finds nothing for
        // it after a reload. Values that are neither boolean nor text are left out of both maps.
        if (const std::optional<bool> value = toBool(stored))
            m_values.insert(key, *value);
        else if (stored.typeId() == QMetaType::QString)
            m_texts.insert(key, stored.toString());
    }
}

Preferences::~Preferences() = default;

Preferences* Preferences::loadedNow() {
    if (!instance()) {
        // The flag outlives resetInstance(), so a reload does not register the exit routine twice.
        static bool exitHookInstalled = false;
        if (!exitHookInstalled) {
            qAddPostRoutine(&syncAtExit);
            exitHookInstalled = true;
        }
        instance().reset(new Preferences);
    }
    return instance().get();
}

QCoro::Task<Preferences*> Preferences::getInstance() {
    loadedNow();
    // The store answers from the event loop, as every service does: what follows the caller's
    // co_await runs in the same order on every run.
    auto answered = Queue::nextTurn();
    co_await answered;
    co_return instance().get();
}

std::optional<bool> Preferences::getBool(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void Preferences::setBool(const QString& key, bool value) {
    // Removing the key from the other map keeps its type unambiguous: the last setter decides.
    m_texts.remove(key);
    m_values.insert(key, value);
    m_settings->setValue(key, value);
}

std::optional<QString> Preferences::getText(const QString& key) const {
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

void Preferences::setText(const QString& key, const QString& value) {
    m_values.remove(key);
    m_texts.insert(key, value);
    m_settings->setValue(key, value);
}

bool Preferences::containsKey(const QString& key) const {
    return m_values.contains(key) || m_texts.contains(key);
}

bool Preferences::useHapticStoringDefault() {
    if (containsKey(UseHaptic))
        return getBoolOr(UseHaptic);
    setBool(UseHaptic, true);
    return true;
}

void Preferences::sync() {
    m_settings->sync();
}

// Pointers obtained earlier are invalid after this; callers have to ask for the instance again.
void Preferences::resetInstance() {
    instance().reset();
}
