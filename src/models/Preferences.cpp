#include "models/Preferences.h"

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
        // Any nonzero number counts as true: 2 and -1 as well as 1.
        return value.toLongLong() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        // Text such as "1" ends here, so its key is not loaded and looks unset, while " True " was
        // accepted above.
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
        if (const std::optional<bool> value = toBool(m_settings->value(key)))
            m_values.insert(key, *value);
    }
}

Preferences::~Preferences() = default;

QCoro::Task<Preferences*> Preferences::getInstance() {
    if (!instance()) {
        static bool exitHookInstalled = false;
        if (!exitHookInstalled) {
            qAddPostRoutine(&syncAtExit);
            exitHookInstalled = true;
        }
        instance().reset(new Preferences);
    }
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
    m_values.insert(key, value);
    m_settings->setValue(key, value);
}

bool Preferences::containsKey(const QString& key) const {
    return m_values.contains(key);
}

// The first call stores true, so later calls find the key and return the stored choice.
bool Preferences::useHapticStoringDefault() {
    if (containsKey(UseHaptic))
        return getBoolOr(UseHaptic);
    setBool(UseHaptic, true);
    return true;
}

void Preferences::sync() {
    m_settings->sync();
}

// Destroys the instance, so pointers from getInstance() dangle; the next getInstance() loads the
// store afresh.
void Preferences::resetInstance() {
    instance().reset();
}
