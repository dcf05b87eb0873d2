/*
 * Derives dark or light from the application palette and watches application events to keep the
 * cached answer current.
 */
#include "platform/colorscheme/PaletteColorScheme.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

PaletteColorScheme::PaletteColorScheme(QObject* parent) : ColorSchemeSource(parent), m_dark(paletteIsDark()) {
    if (qApp)
        qApp->installEventFilter(this);
}

PaletteColorScheme::~PaletteColorScheme() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PaletteColorScheme::paletteIsDark() {
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool PaletteColorScheme::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees the events of other objects too, hence the test on
    // watched.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = paletteIsDark();
        if (dark != m_dark) {
            m_dark = dark;
            emit darkChanged();
        }
    }
    return ColorSchemeSource::eventFilter(watched, event);
}
