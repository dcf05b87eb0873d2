/*
 * Asks the desktop portal over D-Bus for the colour-scheme preference and follows its changes.
 * start() subscribes and sends one asynchronous Read; the answer and later signals both go through
 * parse() and setPreference(), which emits only on a real change. settle() reports once that the
 * first Read is over, whatever its outcome.
 */
#include "platform/colorscheme/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
} // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {}

void PortalColorScheme::start(int timeoutMs) {
    if (!m_bus.isConnected()) {
        // Without a bus no answer can come, so the wait ends at once with the preference still
        // Unknown.
        settle();
        return;
    }
    // Without the registered type the string-based connection below fails without a word.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the Read is sent, so that a change made while the call is under way is not
    // missed.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariant> reply = *call;
        // A change heard meanwhile is newer than this answer.
        if (!reply.isError() && !m_heardChange)
            setPreference(parse(reply.value()));
        // Reached on an error or timeout as well, so nobody waiting for settledChanged is left
        // hanging.
        settle();
    });
}

PortalColorScheme::Preference PortalColorScheme::parse(const QVariant& value) {
    QVariant inner = value;
    // The number may come wrapped more than once: a variant holding a variant holding 1 is
    // unwrapped twice and gives PreferDark.
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    // Values above 2, such as 3, and values that are not numbers become Unknown, so the cast below
    // yields only declared enumerators.
    if (!ok || number > PreferLight)
        return Unknown;
    return static_cast<Preference>(number);
}

void PortalColorScheme::onSettingChanged(const QString& nameSpace, const QString& key,
                                         const QDBusVariant& value) {
    // The portal sends this signal for its other settings too.
    if (nameSpace != kNamespace || key != kKey)
        return;
    // Set even if the value turns out the same or Unknown: from now on the pending Read's answer
    // is out of date.
    m_heardChange = true;
    setPreference(parse(value.variant()));
}

void PortalColorScheme::setPreference(Preference preference) {
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}

void PortalColorScheme::settle() {
    if (m_settled)
        return;
    m_settled = true;
    emit settledChanged();
}
