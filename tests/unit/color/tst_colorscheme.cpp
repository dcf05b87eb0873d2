/*
 * Checks colour conversion, tonal palettes and the finished colour schemes, each layer against the
 * one below it. A few inputs have exact expected values; the rest are held to properties such as
 * contrast, hue distance and the order of tones, which must hold for many seeds. Schemes and
 * palettes yield plain ARGB values, so the tests turn these back into Hct to measure hue, chroma
 * and tone. The test functions share no state: what they need comes from constants or from their
 * data row.
 */
#include "TestEnv.h"
#include "color/ColorScheme.h"
#include "color/Hct.h"
#include "color/HctMath.h"
#include "color/TonalPalette.h"

#include <QGuiApplication>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
// WCAG contrast ratio of two colours.
double contrast(QRgb a, QRgb b) {
    // Luminance runs from 0 to 100 here, so the 0.05 that WCAG adds to both sides becomes 5.0.
    // White and black give (100 + 5) / (0 + 5) = 21, the largest ratio possible. The maximum goes
    // on top, so the order of the arguments does not matter.
    const double ya = HctMath::yFromLstar(HctMath::lstarFromArgb(a));
    const double yb = HctMath::yFromLstar(HctMath::lstarFromArgb(b));
    return (std::max(ya, yb) + 5.0) / (std::min(ya, yb) + 5.0);
}

// Angle between two hues in degrees (0..180).
double hueDistance(double a, double b) {
    // Hues wrap at 360, so a plain difference misleads: 350 and 10 differ by 340, which the next
    // line turns into 20. The fmod also admits hues past 360, which palettesFollowTheSeedHue() may
    // pass when it adds 60 to a seed's hue.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}
} // namespace

// QtTest calls each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The two names must therefore stay in
// step.
class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    void publishedReferenceValues_data();
    void publishedReferenceValues();
    void hctOfKnownColours_data();
    void hctOfKnownColours();
    void solverFindsEverySrgbColourAgain();
    void outOfGamutChromaKeepsToneAndHue_data();
    void outOfGamutChromaKeepsToneAndHue();
    void paletteEndsAreBlackAndWhite();
    void rolesAreReadableOnTheirBackground_data();
    void rolesAreReadableOnTheirBackground();
    void palettesFollowTheSeedHue_data();
    void palettesFollowTheSeedHue();
    void roleNamesCoverEveryRole();
};

void TestColorScheme::publishedReferenceValues_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    QTest::addColumn<uint>("expected");
    // Builds the row's tag from its own values, such as "dark primary", so a failure names the
    // theme and the role at once.
    auto row = [](bool dark, const char* role, uint expected) {
        QTest::addRow("%s %s", dark ? "dark" : "light", role)
            << dark << QString::fromLatin1(role) << expected;
    };
    // The rows belong to the seed 0xFF0000FF, which publishedReferenceValues() passes to
    // fromSeed(); another seed there would invalidate the figures outside the error palette.
    row(false, "primary", 0xFF555992);
    row(false, "primaryContainer", 0xFFE0E0FF);
    row(false, "onPrimaryContainer", 0xFF11144B);
    row(false, "surface", 0xFFFBF8FF);
    row(false, "onSurface", 0xFF1B1B21);
    row(false, "onSecondary", 0xFFFFFFFF);
    row(true, "primary", 0xFFBEC2FF);
    row(true, "primaryContainer", 0xFF3E4278);
    row(true, "onPrimaryContainer", 0xFFE0E0FF);
    row(true, "surface", 0xFF131318);
    row(true, "onSurface", 0xFFE4E1E9);
    row(true, "onSecondary", 0xFF2E2F42);
    row(true, "onTertiary", 0xFF46263B);
    row(true, "onError", 0xFF690005);
    // The error palette is fixed (hue 25, chroma 84): the baseline Material 3 error roles.
    row(false, "error", 0xFFBA1A1A);
    row(false, "errorContainer", 0xFFFFDAD6);
    row(false, "onErrorContainer", 0xFF410002);
    row(true, "error", 0xFFFFB4AB);
    row(true, "errorContainer", 0xFF93000A);
}

void TestColorScheme::publishedReferenceValues() {
    QFETCH(bool, dark);
    QFETCH(QString, role);
    QFETCH(uint, expected);
    const ColorScheme scheme = ColorScheme::fromSeed(0xFF0000FF, dark);
    // Compared as hexadecimal text, so that a mismatch prints as FF555992 and not as a decimal
    // number. The alpha byte is part of the comparison.
    QCOMPARE(QString::number(scheme.role(role), 16).toUpper(), QString::number(expected, 16).toUpper());
}

void TestColorScheme::hctOfKnownColours_data() {
    QTest::addColumn<uint>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("blue") << 0xFF0000FFu << 282.788 << 87.230 << 32.302;
    QTest::newRow("red") << 0xFFFF0000u << 27.408 << 113.357 << 53.233;
    QTest::newRow("green") << 0xFF00FF00u << 142.139 << 108.410 << 87.737;
    // White is expected with a small chroma, not zero, so its hue is compared like that of any
    // other colour.
    QTest::newRow("white") << 0xFFFFFFFFu << 209.492 << 2.869 << 100.0;
    // The negative hue marks a row whose hue is not compared: with a chroma of 0 the angle has no
    // meaning.
    QTest::newRow("black") << 0xFF000000u << -1.0 << 0.0 << 0.0;
}

void TestColorScheme::hctOfKnownColours() {
    QFETCH(uint, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(argb);
    if (hue >= 0)
        QVERIFY2(std::abs(hct.hue() - hue) < 0.001, qPrintable(QString::number(hct.hue(), 'f', 4)));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 0.002, qPrintable(QString::number(hct.chroma(), 'f', 4)));
    QVERIFY2(std::abs(hct.tone() - tone) < 0.001, qPrintable(QString::number(hct.tone(), 'f', 4)));
}

void TestColorScheme::solverFindsEverySrgbColourAgain() {
    // Every colour on a 1/15 grid of the RGB cube, and the grid shifted by 7, in and out again.
    int checked = 0;
    for (int offset : {0, 7}) {
        // With offset 0 the steps are 0, 17, ... 255, which is 16 values and includes both ends of
        // the channel. With offset 7 they are 7, 24, ... 245, which is 15, since the next would be
        // 262.
        for (int r = offset; r < 256; r += 17) {
            for (int g = offset; g < 256; g += 17) {
                for (int b = offset; b < 256; b += 17) {
                    const QRgb argb = qRgb(r, g, b);
                    const Hct hct = Hct::fromArgb(argb);
                    // The solver gets only the three measured numbers, not the colour they came
                    // from, so it has to find the colour again by itself.
                    const QRgb back = Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb();
                    // No tolerance: one step in one channel fails. As qRgb() sets alpha to 255,
                    // the solver's result must be opaque too.
                    if (back != argb)
                        QFAIL(qPrintable(
                            QStringLiteral("%1 came back as %2").arg(argb, 8, 16).arg(back, 8, 16)));
                    ++checked;
                }
            }
        }
    }
    // Guards the loops themselves: 4096 + 3375 = 7471 colours must have been tried, so a changed
    // bound or step cannot quietly thin out the test.
    QCOMPARE(checked, 16 * 16 * 16 + 15 * 15 * 15);
}

void TestColorScheme::outOfGamutChromaKeepsToneAndHue_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    for (double hue : {0.0, 25.0, 100.0, 210.0, 282.0}) {
        for (double tone : {10.0, 30.0, 50.0, 70.0, 90.0})
            QTest::addRow("hue %g tone %g", hue, tone) << hue << tone;
    }
}

void TestColorScheme::outOfGamutChromaKeepsToneAndHue() {
    QFETCH(double, hue);
    QFETCH(double, tone);
    // A chroma of 200 is beyond what sRGB can show at these hues and tones, so from() has to give
    // way on chroma. The checks below make sure that it gives way on nothing else.
    const Hct hct = Hct::from(hue, 200.0, tone);
    QVERIFY(hct.chroma() < 200.0);
    QVERIFY2(std::abs(hct.tone() - tone) < 0.5, qPrintable(QString::number(hct.tone())));
    // The hue gets a wider margin than the tone. It is measured as an angle, because a hue asked
    // for as 0 may come back as 359.
    QVERIFY2(hueDistance(hct.hue(), hue) < 5.0, qPrintable(QString::number(hct.hue())));
    // It is the most colourful there is: asking for a little less gives no more.
    QVERIFY(Hct::from(hue, hct.chroma() * 0.8, tone).chroma() <= hct.chroma() + 0.5);
}

void TestColorScheme::paletteEndsAreBlackAndWhite() {
    for (double hue : {0.0, 90.0, 275.0}) {
        for (double chroma : {0.0, 16.0, 84.0}) {
            const TonalPalette palette(hue, chroma);
            // Tones 0 and 100 have to be exact whatever the hue and chroma, even at a chroma of
            // 84, where a tint left at either end would show.
            QCOMPARE(palette.tone(0), qRgb(0, 0, 0));
            QCOMPARE(palette.tone(100), qRgb(255, 255, 255));
            // Between the ends only the order is checked: a higher tone number must give a lighter
            // colour.
            QVERIFY(Hct::fromArgb(palette.tone(30)).tone() < Hct::fromArgb(palette.tone(60)).tone());
        }
    }
}

void TestColorScheme::rolesAreReadableOnTheirBackground_data() {
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("dark");
    // The seeds range from dark blue to bright yellow, because contrast must come from the tones
    // given to the roles and not from a convenient seed.
    for (uint seed : {0xFF324FB1u, 0xFF7C2EC5u, 0xFF0000FFu, 0xFFFFEB3Bu, 0xFF4CAF50u, 0xFFE91E63u}) {
        QTest::addRow("%08X light", seed) << seed << false;
        QTest::addRow("%08X dark", seed) << seed << true;
    }
}

void TestColorScheme::rolesAreReadableOnTheirBackground() {
    QFETCH(uint, seed);
    QFETCH(bool, dark);
    const ColorScheme s = ColorScheme::fromSeed(seed, dark);
    const QList<QPair<QString, QString>> pairs{
        {"onPrimary", "primary"},
        {"onPrimaryContainer", "primaryContainer"},
        {"onSecondary", "secondary"},
        {"onSecondaryContainer", "secondaryContainer"},
        {"onTertiary", "tertiary"},
        {"onTertiaryContainer", "tertiaryContainer"},
        {"onError", "error"},
        {"onErrorContainer", "errorContainer"},
        {"onSurface", "surface"},
        {"onSurface", "surfaceContainerHighest"},
        {"onSurfaceVariant", "surfaceVariant"},
        {"inverseOnSurface", "inverseSurface"},
        {"primary", "surface"},
    };
    // Each pair is a text role and the role it is drawn on. A role may appear in several pairs, as
    // onSurface does, and must then be readable on each of its backgrounds.
    for (const auto& [text, background] : pairs) {
        const double ratio = contrast(s.role(text), s.role(background));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text, background).arg(ratio)));
    }
    // Surface containers step from the surface towards more contrast, in order.
    const QStringList containers{"surfaceContainerLowest", "surfaceContainerLow", "surfaceContainer",
                                 "surfaceContainerHigh", "surfaceContainerHighest"};
    // Starts at 1 because each container is compared with the one before it. The comparison is
    // strict, so two neighbours of equal tone fail as well.
    for (qsizetype i = 1; i < containers.size(); ++i) {
        const double before = Hct::fromArgb(s.role(containers[i - 1])).tone();
        const double after = Hct::fromArgb(s.role(containers[i])).tone();
        // More contrast means lighter in the dark theme and darker in the light one, hence the
        // reversed comparison.
        QVERIFY2(dark ? after > before : after < before, qPrintable(containers[i]));
    }
}

void TestColorScheme::palettesFollowTheSeedHue_data() {
    QTest::addColumn<uint>("seed");
    QTest::newRow("app light seed") << 0xFF324FB1u;
    QTest::newRow("app dark seed") << 0xFF7C2EC5u;
    QTest::newRow("green") << 0xFF4CAF50u;
    QTest::newRow("orange") << 0xFFFF9800u;
}

void TestColorScheme::palettesFollowTheSeedHue() {
    QFETCH(uint, seed);
    const double seedHue = Hct::fromArgb(seed).hue();
    for (bool dark : {false, true}) {
        const ColorScheme s = ColorScheme::fromSeed(seed, dark);
        const Hct primary = Hct::fromArgb(s.primary);
        const Hct tertiary = Hct::fromArgb(s.tertiary);
        const Hct error = Hct::fromArgb(s.error);
        QVERIFY2(hueDistance(primary.hue(), seedHue) < 3.0, qPrintable(QString::number(primary.hue())));
        // The third palette is turned by 60 degrees from the seed. The sum may pass 360, which
        // hueDistance() takes care of: 365 and 5 are 0 apart.
        QVERIFY2(hueDistance(tertiary.hue(), seedHue + 60.0) < 3.0,
                 qPrintable(QString::number(tertiary.hue())));
        // The error hue is the same for every seed, so red actions stay red even when the seed is
        // green.
        QVERIFY2(hueDistance(error.hue(), 25.0) < 3.0, qPrintable(QString::number(error.hue())));
        // Primary has a chroma of about 36 however colourful the seed is; only the hue is taken
        // over from it.
        QVERIFY(std::abs(primary.chroma() - 36.0) < 2.0);
        // Surfaces may carry a trace of the seed, but must stay close to grey.
        QVERIFY(Hct::fromArgb(s.surface).chroma() < 8.0);
    }
}

void TestColorScheme::roleNamesCoverEveryRole() {
    const QStringList names = ColorScheme::roleNames();
    QCOMPARE(names.size(), 30);
    // A set drops duplicates, so 30 entries here prove that no name is listed twice. A new role
    // needs both counts raised.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 30);
    // An unknown name yields 0, whose alpha is 0. Asking for alpha 255 below therefore catches a
    // listed name that role() does not know.
    const ColorScheme light = ColorScheme::fromSeed(0xFF324FB1, false);
    for (const QString& name : names)
        QVERIFY2(qAlpha(light.role(name)) == 255, qPrintable(name));
    // Samples that the lookup by name and the member of that name agree, for the first palette
    // role and for a long name that shares its beginning with others.
    QCOMPARE(light.role(QStringLiteral("primary")), light.primary);
    QCOMPARE(light.role(QStringLiteral("surfaceContainerHighest")), light.surfaceContainerHighest);
    QCOMPARE(light.role(QStringLiteral("noSuchRole")), QRgb(0));
}

// The .moc file has to be included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
TESSELY_TEST_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
