#pragma once

#include <QImage>
#include <QString>

// Compares two pictures of the same control drawn by two scene graph back ends. Edges (pixels
// where either picture changes sharply, with one pixel around them) may differ: the back ends
// antialias text and the curved edges of shapes each in their own way. Every other pixel is part
// of a flat area (a surface, a tint, a ripple) and must match within `tolerance` levels per
// channel, but for `allowedShare` of them (stray fringes of antialiasing wider than the edge
// band). A hover tint of 8 % moves a flat pixel by about 17 levels in either scheme, so a tint
// missing, doubled or drawn elsewhere fails the comparison; text drawn with other antialiasing
// does not.
class PictureCompare {
public:
    static constexpr int edgeStep = 32;
    static constexpr int tolerance = 6;
    static constexpr double allowedShare = 0.005;

    struct Result {
        bool comparable = false; // same size, both present
        int flat = 0;            // pixels outside the edge band
        int differing = 0;       // flat pixels differing by more than the tolerance
        int worst = 0;           // the largest difference of a flat pixel, in levels
        bool same() const { return comparable && differing <= allowedShare * flat; }
    };

    static Result compare(const QImage& first, const QImage& second);
    static QString describe(const Result& result);
};
