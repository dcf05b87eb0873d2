#pragma once

#include "ColorSchemeSource.h"
#include "PortalColorScheme.h"

#include <QDBusConnection>

// The operating system's light/dark choice: the desktop portal's preference where a portal answers
// with one, otherwise the lightness of the platform palette's window colour, re-checked whenever the
// application palette changes. Start-up never waits for the portal.
class SystemColorScheme : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit SystemColorScheme(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);
    ~SystemColorScheme() override;

    bool dark() const override { return m_dark; }
    const PortalColorScheme& portal() const { return m_portal; }

    // Whether the application palette's window colour is a dark one.
    static bool paletteIsDark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    PortalColorScheme m_portal;
    bool m_dark = false;
};
