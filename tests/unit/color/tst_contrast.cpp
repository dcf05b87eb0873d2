/*
 * Checks the contrast arithmetic on known colours, then applies it to the colours that Theme hands
 * out. The theme is a single shared instance, so a test chooses light or dark by lending it a
 * FixedColorScheme through setSource() and reads the colours afterwards. The test object owns that
 * scheme and cleanup() takes it away again after each run, which keeps one row's theme from
 * reaching the next. The table of pairs drives themePairs(): a new entry there is tested in both
 * themes without further code.
 */
#include "TestEnv.h"
#include "app/theme/Theme.h"
#include "color/Contrast.h"
#include "platform/colorscheme/ColorSchemeSource.h"

#include <QtTest>

#include <iterator>
#include <memory>

namespace {
// Stands in for the platform's setting, so the result does not depend on whether the machine
// running the tests is set to dark.
class FixedColorScheme : public ColorSchemeSource {
public:
    explicit FixedColorScheme(bool dark) : m_dark(dark) {}
    bool dark() const override { return m_dark; }

private:
    bool m_dark;
};

using Role = QColor (Theme::*)() const;

// The colour pairs the screens use: what is drawn on what, and the least contrast it needs.
const struct Pair {
    // Becomes part of the row's tag, as in "dark, filled button", and so has to be unique within
    // the table.
    const char* name;
    // A pointer to a Theme getter, not a colour: the table is built before a theme is chosen, and
    // the getter is called once the row has set one.
    Role foreground;
    Role background;
    // The smallest ratio that passes, 4.5 for text and 3.0 for icons, outlines and scroll bars.
    double minimum;
} pairs[] = {
    {"filled button", &Theme::onPrimary, &Theme::primary, 4.5},
    {"text button on the page", &Theme::primary, &Theme::surface, 4.5},
    {"text button in a dialog", &Theme::primary, &Theme::surfaceContainerHigh, 4.5},
    {"tooltip and snack bar", &Theme::inverseOnSurface, &Theme::inverseSurface, 4.5},
    {"body text", &Theme::bodyText, &Theme::surface, 4.5},
    {"dialog text", &Theme::bodyText, &Theme::surfaceContainerHigh, 4.5},
    {"dialog title", &Theme::onSurface, &Theme::surfaceContainerHigh, 4.5},
    {"subtitles", &Theme::onSurfaceVariant, &Theme::surface, 4.5},
    {"dialog field labels", &Theme::onSurfaceVariant, &Theme::surfaceContainerHigh, 4.5},
    {"drawer entries", &Theme::onSurface, &Theme::surfaceContainerLow, 4.5},
    {"drawer header", &Theme::onPrimaryContainer, &Theme::primaryContainer, 4.5},
    {"category cells", &Theme::onSurface, &Theme::surfaceContainerHigh, 4.5},
    {"titles, labels and app bars", &Theme::onSurface, &Theme::surface, 4.5},
    {"red actions on the page", &Theme::danger, &Theme::surface, 4.5},
    {"red actions in a dialog", &Theme::danger, &Theme::surfaceContainerHigh, 4.5},
    {"red actions in a menu", &Theme::danger, &Theme::surfaceContainer, 4.5},
    {"menu entries", &Theme::onSurface, &Theme::surfaceContainer, 4.5},
    {"selected text", &Theme::onPrimary, &Theme::primary, 4.5},
    {"drawer entry labels", &Theme::onSurfaceVariant, &Theme::surfaceContainerLow, 4.5},
    {"icons in rows and bars", &Theme::onSurfaceVariant, &Theme::surface, 3.0},
    {"scroll bars on the page", &Theme::outline, &Theme::surface, 3.0},
    {"scroll bars in a dialog", &Theme::outline, &Theme::surfaceContainerHigh, 3.0},
    {"error texts", &Theme::error, &Theme::surface, 4.5},
    {"icons in the primary colour", &Theme::primary, &Theme::surface, 3.0},
    {"field outlines", &Theme::outline, &Theme::surface, 3.0},
};
} // namespace

// The WCAG contrast arithmetic, and the colour pairs the screens draw text and icons with, in both
// themes: 4.5:1 for text, 3:1 for large text, icons and outlines. The figures are printed for the
// record.
class TestContrast : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedColorScheme> m_scheme;

private slots:
    void ratios_data() {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("expected");
        // The upper end of the scale: (1 + 0.05) / (0 + 0.05) = 21. The next row swaps the colours
        // and expects the same, as the lighter one counts as the numerator either way.
        QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::addRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::addRow("equal colours") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
        // Just under the 4.5 needed for text. The tolerance of 0.01 in ratios() is small enough to
        // keep 4.478 apart from 4.5.
        QTest::addRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
        // The dark primary of the issue report under white text, and the dim it reported.
        QTest::addRow("white on #DBB9F9") << QColor(Qt::white) << QColor(0xDB, 0xB9, 0xF9) << 1.70;
        // A translucent foreground is blended with its background before it is measured. Black at
        // 128 of 255 on white becomes a mid grey, which gives 4.00; ignoring the alpha would give
        // 21.
        QTest::addRow("black at half on white") << QColor(0, 0, 0, 128) << QColor(Qt::white) << 4.00;
    }
    void ratios() {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, expected);
        const double ratio = Contrast::ratio(foreground, background);
        QVERIFY2(qAbs(ratio - expected) < 0.01, qPrintable(QString::number(ratio)));
    }

    void compositeMixesByAlpha() {
        QColor scrim(Qt::black);
        scrim.setAlphaF(0.5f);
        const QColor mixed = Contrast::composite(scrim, QColor(200, 100, 50));
        // Half of black and half of the background: 200, 100 and 50 become 100, 50 and 25.
        QCOMPARE(mixed.red(), 100);
        QCOMPARE(mixed.green(), 50);
        QCOMPARE(mixed.blue(), 25);
        // An opaque foreground hides the background completely and comes back unchanged.
        QCOMPARE(Contrast::composite(QColor(1, 2, 3), QColor(Qt::white)), QColor(1, 2, 3));
    }

    void themePairs_data() {
        QTest::addColumn<bool>("dark");
        // The row carries an index into the table, which keeps member function pointers out of the
        // test data.
        QTest::addColumn<int>("pair");
        for (const bool dark : {false, true})
            for (int i = 0; i < int(std::size(pairs)); ++i)
                QTest::addRow("%s, %s", dark ? "dark" : "light", pairs[i].name) << dark << i;
    }
    void themePairs() {
        QFETCH(bool, dark);
        QFETCH(int, pair);
        const Role foreground = pairs[pair].foreground;
        const Role background = pairs[pair].background;
        const double minimum = pairs[pair].minimum;
        // The scheme is kept in a member because the theme goes on using it after setSource(); a
        // local one would be gone before cleanup() detaches it.
        m_scheme = std::make_unique<FixedColorScheme>(dark);
        Theme* theme = Theme::instance();
        theme->setSource(m_scheme.get());
        // Makes sure the theme has taken up the source. Otherwise the light and the dark row could
        // measure the same colours and both pass.
        QCOMPARE(theme->dark(), dark);
        const QColor front = (theme->*foreground)();
        const QColor back = (theme->*background)();
        const double ratio = Contrast::ratio(front, back);
        // The foreground is printed with its alpha, since it may be translucent and the ratio then
        // depends on the blend.
        qInfo("%s: %s on %s = %.2f:1", QTest::currentDataTag(), qPrintable(front.name(QColor::HexArgb)),
              qPrintable(back.name()), ratio);
        QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The dim under dialogs and the drawer is the scrim: it darkens the page in both themes (the
    // style's own dim made the dark page lighter), and a dialog's container stands out from it.
    void scrimDarkensThePage() {
        for (const bool dark : {false, true}) {
            m_scheme = std::make_unique<FixedColorScheme>(dark);
            Theme* theme = Theme::instance();
            theme->setSource(m_scheme.get());
            const QColor scrim = theme->scrim();
            // rgb() leaves the alpha out, so this compares the colour channels alone; the opacity
            // is checked on the next line.
            QCOMPARE(scrim.rgb(), QColor(Qt::black).rgb());
            // The margin leaves room for rounding to 8 bits: 0.32 is stored as 82 of 255, which
            // reads back as about 0.3216.
            QVERIFY(qAbs(scrim.alphaF() - 0.32) < 0.01);
            const QColor dimmed = Contrast::composite(scrim, theme->surface());
            // Strictly darker, so a page colour of pure black would fail: dimming cannot darken it
            // any further.
            QVERIFY(Contrast::luminance(dimmed) < Contrast::luminance(theme->surface()));
            const double stand = Contrast::ratio(theme->surfaceContainerHigh(), dimmed);
            qInfo("%s: page %s dimmed to %s; dialog %s on it = %.2f:1", dark ? "dark" : "light",
                  qPrintable(theme->surface().name()), qPrintable(dimmed.name()),
                  qPrintable(theme->surfaceContainerHigh().name()), stand);
            // A ratio of 1.0 means equal luminance. No minimum is set beyond that, and the figure
            // is printed above for the reader to judge.
            QVERIFY(stand > 1.0);
        }
    }

    void cleanup() {
        // Detach first, then free: the theme was given a bare pointer, and after the reset alone
        // it would point to a deleted scheme. QtTest calls this after every test function and
        // every data row, failed ones included.
        Theme::instance()->setSource(nullptr);
        m_scheme.reset();
    }
};

TESSELY_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
