/*
 * Checks how the process-wide Theme chooses between light and dark, which colours it then hands
 * out, and which fonts end up drawing text. Each test begins with a fresh fake source installed in
 * Theme::instance(), turns it by hand, and compares the theme's properties with a ColorScheme
 * built from the same seed and darkness. The theme, the application palette and the settings
 * outlive a single test, so cleanup() puts the choice, the source and the palette back, while the
 * stored-choice test clears the settings itself. The font tests rely on the fonts having been
 * loaded once before the first test; they look inside the raw fonts and at the glyph runs of
 * laid-out text.
 */
#include "TestEnv.h"
#include "TestPalette.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "color/ColorScheme.h"
#include "models/preferences/Preferences.h"
#include "platform/colorscheme/ColorSchemeSource.h"
#include "platform/colorscheme/PaletteColorScheme.h"
#include "platform/services/Services.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QRawFont>
#include <QSettings>
#include <QTextLayout>
#include <QtTest>

#include <memory>

// A statically linked QML plugin has to be imported by name, or `import Tessely` in the QML probe
// below would not resolve.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {
// A system light/dark setting the test turns by hand. It reports every set, changed or not.
class FakeColorSchemeSource : public ColorSchemeSource {
public:
    bool dark() const override { return m_dark; }
    void set(bool dark) {
        m_dark = dark;
        // Sent after m_dark is stored, because a directly connected slot may call dark() while the
        // signal is still being delivered.
        emit darkChanged();
    }

private:
    // Light at the start, which init() checks through the theme.
    bool m_dark = false;
};
} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around each test; a test with a
// _data function gets them around every row, so no row inherits the fake or the choice of the row
// before.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchesWithTheSourceAtOnce();
    void exposesTheSchemeOfEachTheme_data();
    void exposesTheSchemeOfEachTheme();
    void qmlSeesTheOneInstanceAndFollows();
    void losingTheSourceHandsBackToTheSystem();
    void paletteSourceFollowsThePalette();
    void choiceOverridesTheSystem_data();
    void choiceOverridesTheSystem();
    void storedChoiceIsApplied_data();
    void storedChoiceIsApplied();

    void embeddedFontsLoad();
    void embeddedFontsAreTheOnesDrawn();
    void katakanaComesFromTheShippedFont();
    void emojiComeFromTheSystemsEmojiFont_data();
    void emojiComeFromTheSystemsEmojiFont();

private:
    // Owned here; the theme is handed only the raw pointer, so cleanup() detaches it before
    // destroying it.
    std::unique_ptr<FakeColorSchemeSource> m_fake;
    // The application palette as it was before the tests, since some of them replace it for the
    // whole process.
    QPalette m_palette;
};

void TestTheme::initTestCase() {
    m_palette = QGuiApplication::palette();
    QVERIFY(Fonts::load());
}

// Expects the choice to be System already, as cleanup() leaves it: under a Dark choice the new
// light source would not show and the check would fail.
void TestTheme::init() {
    m_fake = std::make_unique<FakeColorSchemeSource>();
    Theme::instance()->setSource(m_fake.get());
    QVERIFY(!Theme::instance()->dark());
}

// Qt Test runs this after a failed test too, so a test that stops halfway does not leak its state.
// It also copes with losingTheSourceHandsBackToTheSystem(), where the fake is already gone and the
// reset does nothing.
void TestTheme::cleanup() {
    Theme::instance()->setChoice(Theme::System);
    Theme::instance()->setSource(nullptr);
    m_fake.reset();
    QGuiApplication::setPalette(m_palette);
}

void TestTheme::switchesWithTheSourceAtOnce() {
    Theme* theme = Theme::instance();
    // Created after init() has installed the source, so signals from that are not counted.
    QSignalSpy spy(theme, &Theme::changed);
    const QColor lightPrimary = theme->primary();

    m_fake->set(true);
    // Checked with no event loop in between: the theme has to react inside the source's signal.
    QCOMPARE(spy.count(), 1);
    QVERIFY(theme->dark());
    QVERIFY(theme->primary() != lightPrimary);
    QCOMPARE(theme->primary().rgba(), ColorScheme::fromSeed(Theme::darkSeed, true).primary);

    // The system repeating itself changes nothing.
    m_fake->set(true);
    QCOMPARE(spy.count(), 1);

    m_fake->set(false);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!theme->dark());
    QCOMPARE(theme->primary(), lightPrimary);
}

// Colours are 0xAARRGGBB, with FF in front for opaque. Body text differs in kind between the rows:
// light takes the scheme's onSurface, dark is plain white.
void TestTheme::exposesTheSchemeOfEachTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("checkBoxFill");
    QTest::addColumn<uint>("bodyText");
    QTest::newRow("light") << false << 0xFF4A6DDFu << ColorScheme::fromSeed(0xFF324FB1, false).onSurface;
    QTest::newRow("dark") << true << 0xFF8B3AD6u << 0xFFFFFFFFu;
}

void TestTheme::exposesTheSchemeOfEachTheme() {
    QFETCH(bool, dark);
    QFETCH(uint, checkBoxFill);
    QFETCH(uint, bodyText);
    m_fake->set(dark);
    const Theme* theme = Theme::instance();
    QCOMPARE(theme->dark(), dark);
    // Read by name through the meta-object as well, the way QML reaches it, which a C++ getter
    // alone would not satisfy.
    QCOMPARE(theme->property("dark").toBool(), dark);

    // The seeds are written out instead of taken from Theme::lightSeed and Theme::darkSeed, so the
    // expected colours do not move along when those constants change.
    const ColorScheme expected = ColorScheme::fromSeed(dark ? 0xFF7C2EC5 : 0xFF324FB1, dark);
    for (const QString& role : ColorScheme::roleNames()) {
        const QVariant value = theme->property(role.toLatin1().constData());
        // property() gives an invalid QVariant for an unknown name. Testing that first tells a
        // role missing from Theme apart from one with the wrong colour.
        QVERIFY2(value.isValid(), qPrintable(role + QStringLiteral(" is not a property")));
        QVERIFY2(value.value<QColor>().rgba() == expected.role(role), qPrintable(role));
    }
    QCOMPARE(theme->property("checkBoxFill").value<QColor>().rgba(), checkBoxFill);
    QCOMPARE(theme->property("bodyText").value<QColor>().rgba(), bodyText);
    QCOMPARE(theme->property("danger").value<QColor>().rgba(), expected.error);
    QCOMPARE(theme->property("fontFamily").toString(), QStringLiteral("Roboto"));
    QCOMPARE(theme->property("iconFontFamily").toString(), QStringLiteral("Material Icons"));
}

void TestTheme::qmlSeesTheOneInstanceAndFollows() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Every value is a binding on Theme, so the probe shows both what QML reads at first and
    // whether the change signal makes it read again.
    component.setData("import QtQuick\nimport Tessely\nItem {\n"
                      "  property QtObject theme: Theme\n"
                      "  property bool dark: Theme.dark\n"
                      "  property color primary: Theme.primary\n"
                      "  property color text: Theme.bodyText\n"
                      "  property string family: Theme.fontFamily\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/ThemeProbe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    // create() returns null when the QML does not load; errorString() then puts the reason into
    // the failure message.
    QVERIFY2(probe, qPrintable(component.errorString()));
    // Compares addresses: QML must get the same object as C++, not an instance the engine made for
    // itself.
    QCOMPARE(probe->property("theme").value<QObject*>(), Theme::instance());
    QCOMPARE(probe->property("dark").toBool(), false);
    QCOMPARE(probe->property("family").toString(), QStringLiteral("Roboto"));

    // The bindings are evaluated again during this call, so the probe can be read straight
    // afterwards.
    m_fake->set(true);
    QCOMPARE(probe->property("dark").toBool(), true);
    QCOMPARE(probe->property("primary").value<QColor>().rgba(),
             ColorScheme::fromSeed(0xFF7C2EC5, true).primary);
    QCOMPARE(probe->property("text").value<QColor>(), QColor(Qt::white));

    // The engine going away leaves the singleton alive.
    probe.reset();
    QPointer<Theme> theme(Theme::instance());
    { QQmlEngine other; }
    QVERIFY(theme);
}

void TestTheme::losingTheSourceHandsBackToTheSystem() {
    // Dark palette while the light fake is still in charge: the theme must stay light until the
    // fake is gone.
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#202020"))));
    m_fake->set(false);
    QVERIFY(!Theme::instance()->dark());
    QSignalSpy spy(Theme::instance(), &Theme::changed);
    // Destroyed without calling setSource() first, so the theme has to notice the loss of its
    // source by itself.
    m_fake.reset();
    QCOMPARE(Theme::instance()->source(), &Services::colorScheme());
    // The system's own source reads the (dark) palette, or the portal when one answers.
    QCOMPARE(Theme::instance()->dark(), Theme::instance()->source()->dark());
    // The theme was light, so there is one change if the system's source says dark and none if it
    // says light.
    QCOMPARE(spy.count(), Theme::instance()->dark() ? 1 : 0);
}

// Where no desktop portal answers (or Qt DBus is missing), the palette's window colour decides, and
// every change of the application palette is looked at again.
void TestTheme::paletteSourceFollowsThePalette() {
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#FAFAFA"))));
    PaletteColorScheme source;
    QVERIFY(!source.dark());
    QSignalSpy spy(&source, &ColorSchemeSource::darkChanged);
    // `changes` is the running total of signals, not the count per step. Starting light, #1C1B1F
    // makes it 1, #000000 is still dark and leaves it at 1, #808080 makes it 2, #7F7F7F 3 and
    // white 4; the repeated white adds nothing. The two middle greys pin the border: 7F is dark,
    // 80 is light.
    const struct {
        const char* window;
        bool dark;
        int changes;
    } steps[] = {
        {"#1C1B1F", true, 1}, {"#000000", true, 1},  {"#808080", false, 2},
        {"#7F7F7F", true, 3}, {"#FFFFFF", false, 4}, {"#FFFFFF", false, 4},
    };
    for (const auto& step : steps) {
        QGuiApplication::setPalette(paletteWithWindow(QColor(QString::fromLatin1(step.window))));
        // QVERIFY2 instead of QCOMPARE, so that a failure names the window colour of the step.
        QVERIFY2(source.dark() == step.dark, step.window);
        QVERIFY2(spy.count() == step.changes, step.window);
    }
}

// The owner's choice against the system's setting: System follows it, Light and Dark hold whatever
// it does; every change of the colours is told once.
void TestTheme::choiceOverridesTheSystem_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("darkWhenSystemLight");
    QTest::addColumn<bool>("darkWhenSystemDark");
    QTest::newRow("system") << int(Theme::System) << false << true;
    QTest::newRow("light") << int(Theme::Light) << false << false;
    QTest::newRow("dark") << int(Theme::Dark) << true << true;
}

void TestTheme::choiceOverridesTheSystem() {
    QFETCH(int, choice);
    QFETCH(bool, darkWhenSystemLight);
    QFETCH(bool, darkWhenSystemDark);
    Theme* theme = Theme::instance();
    QSignalSpy changed(theme, &Theme::changed);
    QSignalSpy chosen(theme, &Theme::choiceChanged);
    theme->setChoice(Theme::Choice(choice));
    QCOMPARE(theme->choice(), Theme::Choice(choice));
    // System is already in force after init(), and setting the same choice again must not signal.
    QCOMPARE(chosen.count(), choice == Theme::System ? 0 : 1);
    QCOMPARE(theme->dark(), darkWhenSystemLight);
    QCOMPARE(theme->primary().rgba(), darkWhenSystemLight
                                          ? ColorScheme::fromSeed(Theme::darkSeed, true).primary
                                          : ColorScheme::fromSeed(Theme::lightSeed, false).primary);
    m_fake->set(true);
    QCOMPARE(theme->dark(), darkWhenSystemDark);
    // The first term is the change made by the choice itself, the second the one made by the
    // source turning dark. System gives 0 + 1 = 1, Light 0 + 0 = 0, Dark 1 + 0 = 1.
    QCOMPARE(changed.count(), int(darkWhenSystemLight) + int(darkWhenSystemLight != darkWhenSystemDark));
    // Back to System: the system's setting (dark now) at once.
    theme->setChoice(Theme::System);
    QVERIFY(theme->dark());
}

// An invalid QVariant stands for a missing key. Text that names no choice, and a value of another
// type, are expected to end as System as well.
void TestTheme::storedChoiceIsApplied_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("choice");
    QTest::newRow("nothing stored") << QVariant() << int(Theme::System);
    QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << int(Theme::Dark);
    QTest::newRow("light") << QVariant(QStringLiteral("light")) << int(Theme::Light);
    QTest::newRow("system") << QVariant(QStringLiteral("system")) << int(Theme::System);
    QTest::newRow("unknown text") << QVariant(QStringLiteral("sepia")) << int(Theme::System);
    QTest::newRow("a boolean") << QVariant(true) << int(Theme::System);
}

void TestTheme::storedChoiceIsApplied() {
    QFETCH(QVariant, stored);
    QFETCH(int, choice);
    {
        QSettings settings;
        // Removes what an earlier row stored, which would otherwise still be there in the "nothing
        // stored" row.
        settings.clear();
        if (stored.isValid())
            settings.setValue(Preferences::Theme, stored);
        settings.sync();
    }
    // Comes after the write, so that an instance made earlier cannot answer with what it held
    // before.
    Preferences::resetInstance();
    // Starts from a choice other than the expected one: Light, or Dark where Light is expected.
    // Otherwise the "light" row would pass even if applyStoredChoice() did nothing.
    Theme::instance()->setChoice(Theme::Light);
    if (choice == Theme::Light)
        Theme::instance()->setChoice(Theme::Dark);
    Theme::instance()->applyStoredChoice();
    QCOMPARE(int(Theme::instance()->choice()), choice);
    Preferences::resetInstance();
}

void TestTheme::embeddedFontsLoad() {
    // Roboto stands here three times because the list is not reduced to distinct families.
    QCOMPARE(Fonts::embeddedFamilies(),
             (QStringList{"Roboto", "Roboto", "Roboto", "Material Icons", "Tessely Symbols"}));
    QCOMPARE(Fonts::family(), QStringLiteral("Roboto"));
    QCOMPARE(Fonts::iconFamily(), QStringLiteral("Material Icons"));
    QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Roboto"));
    QVERIFY(Fonts::load()); // a second call changes nothing
    QCOMPARE(Fonts::embeddedFamilies().size(), 5);

    // U+E897 is the "lock" glyph of the icon font; Roboto has none.
    const char32_t lock = 0xE897;
    QFont icons(Fonts::iconFamily());
    QVERIFY(QFontMetrics(icons).inFontUcs4(lock));
    QVERIFY(QRawFont::fromFont(icons).supportsCharacter(lock));
    // A QRawFont is one physical font without fallback, so its answers are about Roboto alone. The
    // family name is checked first, as a request for a missing family can be met by another font.
    const QRawFont roboto = QRawFont::fromFont(QFont(Fonts::family()));
    QCOMPARE(roboto.familyName(), QStringLiteral("Roboto"));
    QVERIFY(roboto.supportsCharacter(U'A'));
    QVERIFY(!roboto.supportsCharacter(lock));
}

// The families the program ships draw from the shipped files, also where the system has fonts of
// the same families (Debian has Roboto, and Material Icons as TTF, WOFF and WOFF2, whose WOFF2
// copy would be decompressed at every start).
void TestTheme::embeddedFontsAreTheOnesDrawn() {
    const std::pair<QString, QString> fonts[] = {
        {Fonts::iconFamily(), QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")},
        {Fonts::family(), QStringLiteral(":/fonts/Roboto-Regular.ttf")},
    };
    for (const auto& [family, path] : fonts) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // The pixel size has no bearing on the result, since only the raw tables of the file are
        // compared.
        const QRawFont shipped(file.readAll(), 24);
        const QRawFont drawn = QRawFont::fromFont(QFont(family));
        // Two invalid fonts would both return empty tables and so compare as equal.
        QVERIFY(shipped.isValid() && drawn.isValid());
        // The font header, the character map and the outlines: a different build of the same
        // family would be expected to differ in at least one of them.
        for (const char* table : {"head", "cmap", "glyf"})
            QVERIFY2(drawn.fontTable(table) == shipped.fontTable(table), qPrintable(family + u' ' + table));
    }
}

// Text set in Roboto draws the banner's "ツ" (which Roboto lacks) from the font the program ships,
// before any font of the system is asked, so a machine without a Japanese font shows no box.
void TestTheme::katakanaComesFromTheShippedFont() {
    const char32_t tsu = 0x30C4;
    // The conditions that give the layout below its meaning: Roboto lacks the character, the
    // shipped symbol font has it, and that font is registered as a substitute for Roboto.
    QVERIFY(!QRawFont::fromFont(QFont(Fonts::family())).supportsCharacter(tsu));
    QVERIFY(QRawFont::fromFont(QFont(Fonts::symbolFamily())).supportsCharacter(tsu));
    QVERIFY(QFont::substitutes(Fonts::family()).contains(Fonts::symbolFamily(), Qt::CaseInsensitive));

    QFont font(Fonts::family());
    font.setPixelSize(18);
    QTextLayout layout(QString::fromUtf8("There is nothing to show. \u00AF_(\u30C4)_/\u00AF"), font);
    // glyphRuns() has nothing to return until a line has been laid out.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    bool drawn = false;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        families << run.rawFont().familyName();
        // Glyph index 0 is the missing-glyph box, so a run in the symbol font counts only if it
        // has glyphs and none of them is 0.
        const auto glyphs = run.glyphIndexes();
        if (run.rawFont().familyName() == Fonts::symbolFamily())
            drawn = !glyphs.isEmpty() && !glyphs.contains(0u);
    }
    QVERIFY2(drawn, qPrintable(families.join(QStringLiteral(", "))));
    // The Latin text must still come from Roboto, so the substitute fills in only where it is
    // needed.
    QVERIFY2(families.contains(Fonts::family()), qPrintable(families.join(QStringLiteral(", "))));
}

// Emoji in names and notes draw from the system's emoji font (Debian's Noto Color Emoji) after
// the embedded fonts, with no empty box (tst_emoji sees them drawn in colour).
void TestTheme::emojiComeFromTheSystemsEmojiFont_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("rocket") << QString::fromUtf8("🚀");
    QTest::newRow("in a name") << QString::fromUtf8("Steam 🎮 games");
    // This row and the flag are one visible sign made of two code points: a thumb with a skin-tone
    // modifier, and the regional letters F and R.
    QTest::newRow("with a skin tone") << QString::fromUtf8("👍🏽");
    QTest::newRow("a flag") << QString::fromUtf8("🇫🇷");
}

void TestTheme::emojiComeFromTheSystemsEmojiFont() {
    QFETCH(QString, text);
    // styles() is empty for a family the font database does not know, so such a machine skips the
    // test instead of failing it.
    if (QFontDatabase::styles(QStringLiteral("Noto Color Emoji")).isEmpty())
        QSKIP("the system has no emoji font (Debian: fonts-noto-color-emoji)");
    QFont font(Fonts::family());
    font.setPixelSize(24);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    bool emojiDrawn = false;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QString family = run.rawFont().familyName();
        // Collected so that a failure lists the fonts that were really used.
        families << family;
        // Glyph 0 is a font's empty box.
        QVERIFY2(!run.glyphIndexes().contains(0u), qPrintable(family));
        if (family == QLatin1String("Noto Color Emoji"))
            emojiDrawn = !run.glyphIndexes().isEmpty();
    }
    QVERIFY2(emojiDrawn, qPrintable(families.join(QStringLiteral(", "))));
}

// The .moc include after this is needed because TestTheme declares Q_OBJECT in a .cpp file.
TESSELY_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
