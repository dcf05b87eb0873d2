/*
 * Checks the icon table against the embedded font, and the picker's asynchronous answer. The table
 * tests compare codes, names and glyphs with a fixed list and with the font's own ligatures, using
 * the font loaded once in initTestCase. The picker tests play the dialog: they listen for
 * openRequested, start showIconPicker, then call choose and finish and await the task. They share
 * the one IconPicker instance, so a test has to finish its call and drop its listener before the
 * next one starts.
 */
#include "Await.h"
#include "TestEnv.h"
#include "domain/icons/IconTable.h"
#include "widgets/icons/IconPicker.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

namespace {
const QString iconFont = QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");

// The stored code points in grid order, as tiles and vault files carry them.
const QList<qint64> expectedCodes = {
    58513, 58091, 58094,  57510, 58136,  58141, 57481,  57627,  57754,  57420,  58780,  57434, 58286,
    58288, 57718, 57719,  58490, 984489, 57898, 57473,  57634,  984763, 58441,  57882,  57519, 57408,
    57759, 57760, 984247, 57663, 984389, 57408, 984764, 984284, 57522,  57520,  57521,  58064, 59050,
    58379, 58193, 57795,  57794, 57733,  58531, 58538,  58530,  57711,  57715,  984363, 57583, 984766,
    57947, 58111, 58007,  57458, 984301, 57991, 58751,  984304, 984411, 984254,
};

// Glyph index of a text that maps to exactly one glyph, else 0, which is also the index fonts keep
// for a missing glyph.
quint32 glyphIndexOf(const QRawFont& font, const QString& text) {
    const QList<quint32> indexes = font.glyphIndexesForString(text);
    return indexes.size() == 1 ? indexes.first() : 0;
}

// What the font's own ligature table draws for `name` ("account_balance" …): one glyph index, or 0.
quint32 ligatureGlyph(const QString& family, const QString& name) {
    QFont font(family);
    font.setPixelSize(24);
    // The name is laid out as ordinary text. If a ligature applies, the whole word collapses into
    // one glyph; otherwise the letters stay separate glyphs and the result is 0. Glyph runs exist
    // only once a line has been created.
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
        return 0;
    return runs.first().glyphIndexes().first();
}
} // namespace

class TestIconPicker : public QObject {
    Q_OBJECT

    QRawFont m_font;
    // Family name the font got when it was registered; the text layout finds the font by it, while
    // m_font reads the file directly.
    QString m_family;

    // Runs one picker call: the dialog stand-in taps `taps` in order, then the dialog closes.
    qint64 pick(const QList<qint64>& taps) {
        IconPicker* picker = IconPicker::instance();
        int opens = 0;
        // The listener must be connected before the call, because with none the picker answers the
        // default at once. It is dropped again so that noDialogYieldsPerson finds nobody
        // listening.
        const auto c = connect(picker, &IconPicker::openRequested, this, [&opens] { ++opens; });
        QCoro::Task<qint64> task = IconPicker::showIconPicker();
        disconnect(c);
        // QVERIFY returns without a value, so it cannot be used in a function that returns one; a
        // failure here ends the program instead.
        if (opens != 1 || !picker->pending())
            qFatal("the picker did not ask for its dialog");
        for (qint64 code : taps)
            picker->choose(code);
        // Completes the task with the last code chosen, or with the person code when `taps` is
        // empty.
        picker->finish();
        return awaitTask(std::move(task));
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(iconFont));
        m_font = QRawFont(iconFont, 24);
        QVERIFY(m_font.isValid());
        const int id = QFontDatabase::addApplicationFont(iconFont);
        QVERIFY(id >= 0);
        // value(0) gives an empty string when the font has no family, so the comparison below
        // fails instead of an index running out of range.
        m_family = QFontDatabase::applicationFontFamilies(id).value(0);
        QCOMPARE(m_family, QStringLiteral("Material Icons"));
    }

    void tableInOrder() {
        const QList<IconEntry>& entries = IconTable::entries();
        QCOMPARE(entries.size(), 62);
        QList<qint64> codes;
        QSet<qint64> distinct;
        for (const IconEntry& e : entries) {
            codes << e.code;
            distinct.insert(e.code);
        }
        QCOMPARE(codes, expectedCodes);
        // 57408 stands at indexes 25 and 31, so 62 entries hold 61 different codes.
        QCOMPARE(distinct.size(), 61);
        QCOMPARE(entries.at(0).name, QStringLiteral("person"));
        QCOMPARE(entries.at(0).code, IconTable::personCode);
        QCOMPARE(entries.at(17).name, QStringLiteral("wifi password"));
        // 0xF05A9 is 984489, beyond 0xFFFF, so a code cut to 16 bits would fail here.
        QCOMPARE(entries.at(17).code, qint64(0xF05A9));
        QCOMPARE(entries.at(25).code, qint64(57408));
        QCOMPARE(entries.at(31).code, qint64(57408));
        QCOMPARE(entries.at(25).name, entries.at(31).name);
        QCOMPARE(entries.at(61).name, QStringLiteral("apple"));
        QCOMPARE(entries.at(61).code, qint64(984254));
    }

    // Every offered code point draws one glyph that the embedded font has, and it is the glyph the
    // font itself names like the entry (its ligature), so the mapping keeps each icon's meaning.
    void everyIconDrawsItsNamedGlyph_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("name");
        // The number keeps the row names apart, since entries 26 and 32 have the same name.
        int position = 1;
        for (const IconEntry& e : IconTable::entries())
            QTest::addRow("%d %s", position++, qPrintable(e.name)) << e.code << e.name;
    }
    void everyIconDrawsItsNamedGlyph() {
        QFETCH(qint64, code);
        QFETCH(QString, name);
        const QString glyph = IconTable::glyphFor(code);
        // Counted in code points, not in QString units: a character above 0xFFFF takes two units.
        QCOMPARE(glyph.toUcs4().size(), 1);
        const char32_t cp = glyph.toUcs4().first();
        QVERIFY(m_font.supportsCharacter(cp));
        const quint32 index = glyphIndexOf(m_font, glyph);
        // Both lookups give 0 on failure, so without this check two failures would compare as
        // equal.
        QVERIFY(index != 0);
        QVERIFY(glyph != IconTable::fallbackGlyph());
        // Entry names have spaces where the ligatures have underscores: "wifi password" is looked
        // up as "wifi_password".
        QCOMPARE(index, ligatureGlyph(m_family, QString(name).replace(u' ', u'_')));
        QVERIFY(IconTable::contains(code));
    }

    void distinctIconsDrawDistinctGlyphs() {
        QHash<QString, qint64> byGlyph;
        for (const IconEntry& e : IconTable::entries()) {
            const QString g = IconTable::glyphFor(e.code);
            // The same code twice is allowed, as with 57408; two different codes with one glyph
            // are not.
            if (byGlyph.contains(g) && byGlyph.value(g) != e.code)
                QFAIL(qPrintable(
                    QStringLiteral("%1 and %2 draw the same glyph").arg(byGlyph.value(g)).arg(e.code)));
            byGlyph.insert(g, e.code);
        }
        QCOMPARE(byGlyph.size(), 61);
        QCOMPARE(IconTable::glyphFor(57408), IconTable::glyphFor(IconTable::entries().at(31).code));
    }

    void unknownCodeDrawsTheFallback_data() {
        QTest::addColumn<qint64>("code");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-58513);
        QTest::newRow("letter a") << qint64('a');
        QTest::newRow("font's own person") << qint64(0xE7FD);
        QTest::newRow("unoffered icon") << qint64(0xE88A + 1);
        // One past 0x10FFFF, the last Unicode code point.
        QTest::newRow("beyond unicode") << qint64(0x110000);
        // Needs more than 32 bits; narrowed to 32 it would turn into 0.
        QTest::newRow("huge") << (qint64(1) << 40);
    }
    void unknownCodeDrawsTheFallback() {
        QFETCH(qint64, code);
        QVERIFY(!IconTable::contains(code));
        const QString glyph = IconTable::glyphFor(code);
        QCOMPARE(glyph, IconTable::fallbackGlyph());
        QVERIFY(!glyph.isEmpty());
        QVERIFY(m_font.supportsCharacter(glyph.toUcs4().first()));
        QVERIFY(glyphIndexOf(m_font, glyph) != 0);
        // The picker must agree with the table on the fallback glyph, but it has no name to give
        // for an unknown code.
        QCOMPARE(IconPicker::instance()->glyphFor(code), glyph);
        QCOMPARE(IconPicker::instance()->nameFor(code), QString());
    }

    void entriesForQml() {
        const QVariantList list = IconPicker::instance()->entries();
        QCOMPARE(list.size(), 62);
        for (int i = 0; i < list.size(); ++i) {
            const QVariantMap m = list.at(i).toMap();
            const IconEntry& e = IconTable::entries().at(i);
            QCOMPARE(m.value(QStringLiteral("code")).toLongLong(), e.code);
            QCOMPARE(m.value(QStringLiteral("name")).toString(), e.name);
            QCOMPARE(m.value(QStringLiteral("glyph")).toString(), IconTable::glyphFor(e.code));
            // Looking up by code can match both 57408 rows only because their names are equal,
            // which tableInOrder checks.
            QCOMPARE(IconPicker::instance()->nameFor(e.code), e.name);
        }
        QCOMPARE(list.at(17).toMap().value(QStringLiteral("code")).toLongLong(), qint64(984489));
        // Read by name through the property system, as QML does, so a renamed property fails here
        // although the C++ would still compile.
        QCOMPARE(IconPicker::instance()->property("personCode").toLongLong(), qint64(58513));
        QCOMPARE(IconPicker::instance()->nameFor(58513), IconTable::entries().first().name);
        QCOMPARE(IconPicker::instance()->nameFor(984254), IconTable::entries().last().name);
    }

    void answers_data() {
        QTest::addColumn<QList<qint64>>("taps");
        QTest::addColumn<qint64>("expected");
        const QList<IconEntry>& e = IconTable::entries();
        QTest::newRow("first cell") << QList<qint64>{e.at(0).code} << qint64(58513);
        QTest::newRow("last cell") << QList<qint64>{e.at(61).code} << qint64(984254);
        QTest::newRow("26th cell") << QList<qint64>{e.at(25).code} << qint64(57408);
        QTest::newRow("32nd cell") << QList<qint64>{e.at(31).code} << qint64(57408);
        QTest::newRow("above FFFF") << QList<qint64>{e.at(17).code} << qint64(984489);
        // No tap leaves the answer at the person code that the call started with.
        QTest::newRow("closed without a choice") << QList<qint64>{} << qint64(58513);
        // Entry 3 is 57510 and entry 40 is 58193; the later tap, 58193, is the answer.
        QTest::newRow("last tap counts") << QList<qint64>{e.at(3).code, e.at(40).code} << e.at(40).code;
    }
    void answers() {
        QFETCH(QList<qint64>, taps);
        QFETCH(qint64, expected);
        QCOMPARE(pick(taps), expected);
        QVERIFY(!IconPicker::instance()->pending());
    }

    // Every call starts from the person icon, whatever the previous call yielded.
    void answerStartsAtPersonEveryCall() {
        QCOMPARE(pick({984254}), qint64(984254));
        QCOMPARE(pick({}), qint64(58513));
    }

    // pendingChanged comes once when the call starts to wait and once when it is finished. A
    // finish or choose after that must add no signal.
    void pendingIsSignalled() {
        IconPicker* picker = IconPicker::instance();
        QSignalSpy pending(picker, &IconPicker::pendingChanged);
        // A listener that does nothing is enough to make the picker wait for an answer.
        const auto c = connect(picker, &IconPicker::openRequested, this, [] {});
        QCoro::Task<qint64> task = IconPicker::showIconPicker();
        disconnect(c);
        QCOMPARE(pending.count(), 1);
        QVERIFY(picker->pending());
        QCOMPARE(picker->answer(), IconTable::personCode);
        picker->finish();
        QCOMPARE(pending.count(), 2);
        QCOMPARE(awaitTask(std::move(task)), IconTable::personCode);
        picker->finish(); // nothing waits any more
        picker->choose(984254);
        QCOMPARE(pending.count(), 2);
    }

    // A second call while one waits: the first yields its answer, the second waits for its own.
    void secondCallFinishesTheFirst() {
        IconPicker* picker = IconPicker::instance();
        const auto c = connect(picker, &IconPicker::openRequested, this, [] {});
        QCoro::Task<qint64> first = IconPicker::showIconPicker();
        picker->choose(57408);
        QCoro::Task<qint64> second = IconPicker::showIconPicker();
        disconnect(c);
        // The second call has already completed the first task with the code chosen so far, 57408,
        // without any finish from the dialog.
        QCOMPARE(awaitTask(std::move(first)), qint64(57408));
        // Still true, now on behalf of the second call, whose answer is chosen only below.
        QVERIFY(picker->pending());
        picker->choose(984304);
        picker->finish();
        QCOMPARE(awaitTask(std::move(second)), qint64(984304));
    }

    // With no dialog to show, the call does not hang: it yields the person icon.
    void noDialogYieldsPerson() {
        // Has to be set before the call that warns; the test also fails if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg,
                             "IconPicker: no IconPickerDialog is listening; answering the default icon");
        QCoro::Task<qint64> task = IconPicker::showIconPicker();
        QVERIFY(!IconPicker::instance()->pending());
        QCOMPARE(awaitTask(std::move(task)), IconTable::personCode);
    }
};

TESSELY_TEST_MAIN(TestIconPicker)
#include "tst_icon_picker.moc"
