#pragma once

#include "platform/colorscheme/ColorSchemeSource.h"

// A light/dark setting that never changes: the tour's scheme when no desktop portal answers for it.
class FixedColorScheme : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit FixedColorScheme(bool dark, QObject* parent = nullptr)
        : ColorSchemeSource(parent), m_dark(dark) {}
    bool dark() const override { return m_dark; }

private:
    bool m_dark;
};
