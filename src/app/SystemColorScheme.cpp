/*
 * Decides between dark and light from two sources: the portal's preference wins, and the
 * application palette decides when the portal has none or is unknown. Portal changes and palette
 * events both lead to update(), which works the answer out afresh.
 */
#include "SystemColorScheme.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

SystemColorScheme::SystemColorScheme(const QDBusConnection& bus, QObject* parent)
    : ColorSchemeSource(parent), m_portal(bus) {
    m_dark = paletteIsDark();
    if (qApp)
        qApp->installEventFilter(this);
    connect(&m_portal, &PortalColorScheme::preferenceChanged, this, &SystemColorScheme::update);
    m_portal.start();
}

SystemColorScheme::~SystemColorScheme() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SystemColorScheme::paletteIsDark() {
    // Lightness runs from 0 to 255: a #202020 window gives 32 and counts as dark, #f0f0f0 gives
    // 240 and counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return ColorSchemeSource::eventFilter(watched, event);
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
    case PortalColorScheme::Unknown:
        dark = paletteIsDark();
        break;
    }
    // A palette change while the portal prefers dark ends here, without a signal.
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}
