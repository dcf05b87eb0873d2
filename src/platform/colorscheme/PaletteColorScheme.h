#pragma once

#include "platform/colorscheme/ColorSchemeSource.h"

// The light/dark choice read from the platform palette: dark when the window colour is a dark one,
// re-checked whenever the application palette changes. Where no better source exists (no desktop
// portal, no Qt DBus), this is the system's choice.
class PaletteColorScheme : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit PaletteColorScheme(QObject* parent = nullptr);
    ~PaletteColorScheme() override;

    bool dark() const override { return m_dark; }

    // Whether the application palette's window colour is a dark one.
    static bool paletteIsDark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dark = false;
};
