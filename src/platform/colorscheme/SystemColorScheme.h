#pragma once

#include "platform/colorscheme/ColorSchemeSource.h"
#include "platform/colorscheme/PaletteColorScheme.h"
#include "platform/colorscheme/PortalColorScheme.h"

#include <QDBusConnection>

// The operating system's light/dark choice on a Linux desktop: the desktop portal's preference
// where a portal answers with one, otherwise the platform palette's (PaletteColorScheme).
// Start-up never waits for the portal.
class SystemColorScheme : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit SystemColorScheme(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    bool dark() const override { return m_dark; }
    const PortalColorScheme& portal() const { return m_portal; }

private:
    void update();

    PortalColorScheme m_portal;
    PaletteColorScheme m_palette;
    bool m_dark = false;
};
