// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/hct_solver.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/HctSolver.h"

#include "color/HctViewingConditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using Vec3 = HctMath::Vec3;
using Matrix = std::array<Vec3, 3>;

// Linear RGB to the cone responses after chromatic adaptation under the standard viewing
// conditions, scaled by their luminance factor; and back.
constexpr Matrix kScaledDiscountFromLinrgb{{
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
}};
// The inverse of the matrix above: hueOf() goes one way, findResultByJ() the other, so they can
// only change together.
constexpr Matrix kLinrgbFromScaledDiscount{{
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
}};
constexpr Vec3 kYFromLinrgb{0.2126, 0.7152, 0.0722};

constexpr double kPi = std::numbers::pi;

// The added four turns keep the argument of fmod positive for the hue differences formed here, so
// the result lies in [0, 2 pi).
double sanitizeRadians(double angle) {
    return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

double signum(double x) {
    return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
}

// True when, turning upwards from a, b is met before c. In degrees, 350, 10, 30 compares 20 with
// 40 and holds, although the arc crosses zero.
bool areInCyclicOrder(double a, double b, double c) {
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point on the line from source to target whose component on the axis equals coordinate. The
// two ends must differ on that axis, or this divides by zero.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

bool isBounded(double x) {
    return 0.0 <= x && x <= 100.0;
}

// Plane i lies at the sRGB value i + 0.5, hence the shift by a half: for 100.2 the plane below is
// 99 (at 99.5) and the one above is 100 (at 100.5).
int criticalPlaneBelow(double x) {
    return static_cast<int>(std::floor(x - 0.5));
}
int criticalPlaneAbove(double x) {
    return static_cast<int>(std::ceil(x - 0.5));
}
} // namespace

QRgb HctSolver::solveToArgb(double hueDegrees, double chroma, double lstar) {
    // Without chroma, or at the black and white ends of the tone scale, hue has no effect, so a
    // grey answers at once and the solver is spared the degenerate cases.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return HctMath::argbFromLstar(lstar);
    hueDegrees = HctMath::sanitizeDegrees(hueDegrees);
    const double hueRadians = hueDegrees / 180.0 * kPi;
    const double y = HctMath::yFromLstar(lstar);
    const QRgb exact = findResultByJ(hueRadians, chroma, y);
    // 0 can stand for "no result" because qRgb() sets full alpha: even black comes back as
    // 0xFF000000.
    if (exact != 0)
        return exact;
    return HctMath::argbFromLinrgb(bisectToLimit(y, hueRadians));
}

// Newton iteration on J for the wanted Y; 0 when the colour is out of gamut.
QRgb HctSolver::findResultByJ(double hueRadians, double chroma, double y) {
    // First guess for J; for tone 50, with Y 18.4, it is about 47.
    double j = std::sqrt(y) * 11.0;
    const HctViewingConditions& vc = HctViewingConditions::standard();
    // This and the next factors invert the chroma formula of cam16() in Hct.cpp. They depend only
    // on hue and viewing conditions, so they stay outside the loop.
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // The test for zero avoids a division by zero when J is 0.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        // Finds the length of the (a, b) vector that has the wanted chroma at this J; cosine and
        // sine then split it along the hue.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // Solves the equations for p2, a and b in cam16() for the three cone responses. With a = b
        // = 0 all three are equal, which is a grey.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = HctMath::multiply(scaled, kLinrgbFromScaledDiscount);
        // A negative component cannot be shown in sRGB, so the search stops and leaves the colour
        // to bisectToLimit().
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj =
            kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        // Also protects the Newton step below, which divides by fnj.
        if (fnj <= 0)
            return 0;
        // Ends once Y is within 0.002 of the target; the fifth round is taken as it stands,
        // whatever error remains.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            // The small margin forgives numeric error at the edge of the cube; delinearized()
            // clamps what is left over.
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return HctMath::argbFromLinrgb(linrgb);
        }
        // 2 * fn(j) / j approximates the derivative fn'(j).
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return 0;
}

// Out of gamut: walks the edge of the RGB cube on the plane of constant Y towards the target hue,
// bisecting on the planes where a component crosses an sRGB step.
HctMath::Vec3 HctSolver::bisectToLimit(double y, double targetHue) {
    Vec3 left{};
    Vec3 right{};
    bisectToSegment(y, targetHue, left, right);
    // Only the left hue is tracked, since each test asks whether the target lies between left and
    // mid.
    double leftHue = hueOf(left);
    // Each axis goes on from the ends the previous one left, so the segment keeps shrinking around
    // the target hue.
    for (int axis = 0; axis < 3; ++axis) {
        // Equal ends have nothing to bisect on this axis and would make setCoordinate() divide by
        // zero.
        if (left[axis] == right[axis])
            continue;
        int lPlane = -1;
        int rPlane = 255;
        // Planes are chosen just outside the two ends, whichever way the component runs: from 10.2
        // to 20.4 gives planes 9 and 20. The extremes are -1 for 0 and 255 for 255.
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(HctMath::trueDelinearized(left[axis]));
            rPlane = criticalPlaneAbove(HctMath::trueDelinearized(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(HctMath::trueDelinearized(left[axis]));
            rPlane = criticalPlaneBelow(HctMath::trueDelinearized(right[axis]));
        }
        // Eight halvings are enough, as the widest range, -1 to 255, spans 256 planes.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            // With the planes at least 2 apart, the middle lies strictly between them, so the
            // index stays within 0 to 254, the range criticalPlane() has.
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlane(mPlane), right, axis);
            const double midHue = hueOf(mid);
            // Keeps the half that holds the target hue; an end, its plane and, on the left, its
            // hue must move together.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    // The ends are now at most one plane apart on each axis, so their midpoint is taken.
    return {(left[0] + right[0]) / 2.0, (left[1] + right[1]) / 2.0, (left[2] + right[2]) / 2.0};
}

// The two vertices of the Y plane's section of the RGB cube whose hues enclose the target hue.
void HctSolver::bisectToSegment(double y, double targetHue, Vec3& left, Vec3& right) {
    left = {-1.0, -1.0, -1.0};
    right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        // A negative component marks an edge the plane misses.
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        // The first vertex becomes both ends, so the arc between them stands for the whole circle.
        if (!initialized) {
            left = mid;
            right = mid;
            leftHue = midHue;
            rightHue = midHue;
            initialized = true;
            continue;
        }
        // With equal ends the cyclic test fails for every hue, so uncut lets the second vertex
        // through. After that, vertices outside the current arc are skipped.
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // With both ends at 40 degrees, a vertex at 200 and a target of 100, the right end
            // moves and the arc becomes 40 to 200.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
}

// The n-th of the 12 edges of the RGB cube, cut by the plane of constant Y; (-1, -1, -1) when the
// plane misses that edge.
HctMath::Vec3 HctSolver::nthVertex(double y, int n) {
    const double kR = kYFromLinrgb[0];
    const double kG = kYFromLinrgb[1];
    const double kB = kYFromLinrgb[2];
    // The two fixed components take each pairing of 0 and 100 as n runs through a group of four;
    // the groups solve for red, green and blue in turn.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    const Vec3 none{-1.0, -1.0, -1.0};
    if (n < 4) {
        // For Y = 50, n = 0 needs red 235 and misses, while n = 4 gives green 69.9 and the vertex
        // (0, 69.9, 0).
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return isBounded(r) ? Vec3{r, coordA, coordB} : none;
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return isBounded(g) ? Vec3{coordB, g, coordA} : none;
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return isBounded(b) ? Vec3{coordA, coordB, b} : none;
}

// Uses the same a and b as cam16() but returns radians from -pi to pi; the callers compare hues
// only through areInCyclicOrder(), which allows for the wrap.
double HctSolver::hueOf(const Vec3& linrgb) {
    const Vec3 scaled = HctMath::multiply(linrgb, kScaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// Expects input already scaled by the luminance factor, which the matrix includes, so no viewing
// conditions appear here.
double HctSolver::chromaticAdaptation(double component) {
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double HctSolver::inverseChromaticAdaptation(double adapted) {
    const double adaptedAbs = std::abs(adapted);
    // The lower bound of 0 keeps pow() from a negative base when the response exceeds 400.
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// The linear value (0..100) where the sRGB component steps from index to index + 1.
double HctSolver::criticalPlane(int index) {
    // Filled once, on the first call. Entry 0, the step from 0 to 1, is 0.5 / 255 / 12.92 * 100,
    // about 0.015.
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> values{};
        for (int i = 0; i < 255; ++i) {
            const double normalized = (i + 0.5) / 255.0;
            values[i] = normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                                  : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
        }
        return values;
    }();
    return planes[index];
}
