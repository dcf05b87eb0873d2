#pragma once

#include <QColor>

// WCAG 2 contrast between two colours: relative luminance of sRGB colours and the ratio
// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 (none) to 21 (black on white).
class Contrast {
public:
    Contrast() = delete;

    // The relative luminance of an opaque colour, 0 (black) to 1 (white).
    static double luminance(const QColor& color);
    // `over` drawn on `under` as the screen shows it: a translucent colour mixed by its alpha.
    static QColor composite(const QColor& over, const QColor& under);
    // The contrast ratio of a foreground (possibly translucent) on an opaque background.
    static double ratio(const QColor& foreground, const QColor& background);
};
