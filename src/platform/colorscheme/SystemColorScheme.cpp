/*
 * Combines the portal's preference with the palette's. A change in either runs update(), which
 * works out the result afresh and emits darkChanged only when it differs from the cached one.
 */
#include "platform/colorscheme/SystemColorScheme.h"

// m_dark reads m_palette, so m_palette must stay declared before it in the class.
SystemColorScheme::SystemColorScheme(const QDBusConnection& bus, QObject* parent)
    : ColorSchemeSource(parent), m_portal(bus), m_dark(m_palette.dark()) {
    connect(&m_palette, &ColorSchemeSource::darkChanged, this, &SystemColorScheme::update);
    connect(&m_portal, &PortalColorScheme::preferenceChanged, this, &SystemColorScheme::update);
    m_portal.start();
}

void SystemColorScheme::update() {
    bool dark = false;
    switch (m_portal.preference()) {
    case PortalColorScheme::PreferDark:
        dark = true;
        break;
    case PortalColorScheme::PreferLight:
        dark = false;
        break;
    case PortalColorScheme::NoPreference:
    // Covers the time before the portal answers, so the palette decides until then.
    case PortalColorScheme::Unknown:
        dark = m_palette.dark();
        break;
    }
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}
