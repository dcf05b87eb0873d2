#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

// The desktop portal's colour-scheme preference (org.freedesktop.appearance "color-scheme"): read once
// without blocking, then followed through the portal's SettingChanged signal.
class PortalColorScheme : public QObject {
    Q_OBJECT

public:
    enum Preference { Unknown = -1, NoPreference = 0, PreferDark = 1, PreferLight = 2 };
    Q_ENUM(Preference)

    explicit PortalColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    // Subscribes to changes and sends the first Read; an unanswered call gives up after timeoutMs.
    void start(int timeoutMs = 1000);
    // Unknown until the portal has answered (and for ever when there is none).
    Preference preference() const { return m_preference; }
    // The first Read has been answered, failed or timed out.
    bool settled() const { return m_settled; }

    // The preference carried by a setting's value, however many variants wrap the number.
    static Preference parse(const QVariant& value);

signals:
    void preferenceChanged();
    void settledChanged();

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void setPreference(Preference preference);
    void settle();

    QDBusConnection m_bus;
    Preference m_preference = Unknown;
    bool m_settled = false;
    bool m_heardChange = false;
};
