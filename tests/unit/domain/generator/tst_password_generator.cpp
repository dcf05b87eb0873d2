#include "TestEnv.h"
#include "domain/generator/PasswordGenerator.h"
#include "domain/generator/RandomSource.h"
#include "domain/generator/SystemRandomSource.h"

#include <QGuiApplication>
#include <QPair>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <optional>

namespace {
// Thrown by a test's random source once the draws it allows are used up.
struct DrawsUsedUp {};

// Answers scripted values and records every requested range. Past the end of the script it throws:
// a generator that asks for more than was scripted (its tries may never match again) stops at once
// and the test fails, instead of spinning until the time limit.
class ScriptedRandom : public RandomSource {
public:
    int uniform(int low, int high) override {
        ranges << qMakePair(low, high);
        if (script.isEmpty())
            throw DrawsUsedUp();
        const int v = script.takeFirst();
        if (v < low || v > high)
            outOfRange = true;
        return v;
    }
    QList<int> script;
    QList<QPair<int, int>> ranges;
    bool outOfRange = false;
};

// The system's randomness with a budget of draws per password: far more than a password ever
// needs (about 24 per character), so only a generator whose tries can no longer match runs out;
// it then stops at once and the test fails, instead of spinning until the time limit.
class BoundedRandom : public RandomSource {
public:
    void allowFor(int length) { m_left = 1000 * length + 1000; }
    int uniform(int low, int high) override {
        if (m_left-- <= 0)
            throw DrawsUsedUp();
        return m_system.uniform(low, high);
    }

private:
    SystemRandomSource m_system;
    int m_left = 0;
};

// A password from the generator, or nothing when its random source ran out of draws.
std::optional<QString> generated(PasswordGenerator& generator) {
    try {
        return generator.generatePassword();
    } catch (const DrawsUsedUp&) {
        return std::nullopt;
    }
}

enum Class { Lower, Upper, Digit, Symbol, Other };

Class classOf(QChar c) {
    const QString s(c);
    if (PasswordGenerator::lowerCaseLetters().contains(s))
        return Lower;
    if (PasswordGenerator::upperCaseLetters().contains(s))
        return Upper;
    if (PasswordGenerator::numberCharacters().contains(s))
        return Digit;
    if (PasswordGenerator::symbolCharacters().contains(s))
        return Symbol;
    return Other;
}

// The ranges one pass asks for: the four candidates, then `tries` numbers from 0 to 9.
QList<QPair<int, int>> passRanges(int tries) {
    QList<QPair<int, int>> r = {{0, 25}, {0, 25}, {0, 9}, {0, 27}};
    for (int i = 0; i < tries; ++i)
        r << qMakePair(0, 9);
    return r;
}
} // namespace

class TestPasswordGenerator : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        PasswordGenerator g;
        QCOMPARE(g.passwordLength(), 6.0);
        QVERIFY(g.includeUppercase());
        QVERIFY(!g.includeNumbers());
        QVERIFY(!g.includeSymbols());
        // What QML reads.
        QCOMPARE(g.property("passwordLength").toDouble(), 6.0);
        QCOMPARE(g.property("minimumLength").toInt(), 3);
        QCOMPARE(g.property("maximumLength").toInt(), 32);
        QCOMPARE(g.property("symbolCharacters").toStringList(), PasswordGenerator::symbolCharacters());
        QVERIFY(g.setProperty("passwordLength", 40.0));
        QCOMPARE(g.passwordLength(), 32.0);
    }

    void pools() {
        QCOMPARE(PasswordGenerator::lowerCaseLetters().join(QString()),
                 QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(PasswordGenerator::upperCaseLetters().join(QString()),
                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QCOMPARE(PasswordGenerator::numberCharacters().join(QString()), QStringLiteral("0123456789"));
        QCOMPARE(PasswordGenerator::symbolCharacters().join(QString()),
                 QStringLiteral("!@#$%^&*()-_=+`~[{]};:<,>.?/"));
        for (const QStringList& pool :
             {PasswordGenerator::lowerCaseLetters(), PasswordGenerator::upperCaseLetters(),
              PasswordGenerator::numberCharacters(), PasswordGenerator::symbolCharacters()}) {
            for (const QString& s : pool)
                QCOMPARE(s.size(), 1);
        }
        QCOMPARE(PasswordGenerator::symbolCharacters().size(), 28);
    }

    void lengthIsWholeAndClamped_data() {
        QTest::addColumn<qreal>("set");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("below minimum") << 2.0 << 3.0;
        QTest::newRow("far below") << -100.0 << 3.0;
        QTest::newRow("minimum") << 3.0 << 3.0;
        QTest::newRow("maximum") << 32.0 << 32.0;
        QTest::newRow("above maximum") << 33.0 << 32.0;
        QTest::newRow("far above") << 1000.0 << 32.0;
        QTest::newRow("rounds down") << 6.4 << 6.0;
        QTest::newRow("rounds up") << 6.6 << 7.0;
        QTest::newRow("half rounds up") << 12.5 << 13.0;
        QTest::newRow("2.6 rounds into range") << 2.6 << 3.0;
        QTest::newRow("32.4 rounds to maximum") << 32.4 << 32.0;
    }
    void lengthIsWholeAndClamped() {
        QFETCH(qreal, set);
        QFETCH(qreal, expected);
        PasswordGenerator g;
        g.setPasswordLength(set);
        QCOMPARE(g.passwordLength(), expected);
        QCOMPARE(g.generatePassword().size(), qsizetype(expected));
    }

    void notAFiniteLengthIsIgnored() {
        PasswordGenerator g;
        g.setPasswordLength(10);
        g.setPasswordLength(std::nan(""));
        QCOMPARE(g.passwordLength(), 10.0);
    }

    void changesAreSignalled() {
        PasswordGenerator g;
        QSignalSpy length(&g, &PasswordGenerator::passwordLengthChanged);
        QSignalSpy upper(&g, &PasswordGenerator::includeUppercaseChanged);
        QSignalSpy numbers(&g, &PasswordGenerator::includeNumbersChanged);
        QSignalSpy symbols(&g, &PasswordGenerator::includeSymbolsChanged);
        g.setPasswordLength(6.2); // still 6: no change
        g.setPasswordLength(9);
        g.setIncludeUppercase(true); // unchanged
        g.setIncludeUppercase(false);
        g.setIncludeNumbers(true);
        g.setIncludeSymbols(true);
        g.setIncludeSymbols(true);
        QCOMPARE(length.count(), 1);
        QCOMPARE(upper.count(), 1);
        QCOMPARE(numbers.count(), 1);
        QCOMPARE(symbols.count(), 1);
        QVERIFY(!g.includeUppercase());
        QVERIFY(g.includeNumbers());
        QVERIFY(g.includeSymbols());
    }

    // Over many characters drawn by the real source: every character belongs to an enabled class,
    // and each enabled class takes an equal share (about 1/k, far more than 4 standard deviations of
    // tolerance at 20,000 characters).
    void enabledClassesAreEquallyLikely_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<int>("length");
        QTest::newRow("defaults") << true << false << false << 6;
        QTest::newRow("all off") << false << false << false << 32;
        QTest::newRow("numbers only") << false << true << false << 32;
        QTest::newRow("symbols only") << false << false << true << 17;
        QTest::newRow("upper and numbers") << true << true << false << 32;
        QTest::newRow("numbers and symbols") << false << true << true << 3;
        QTest::newRow("all on") << true << true << true << 32;
    }
    void enabledClassesAreEquallyLikely() {
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        QFETCH(int, length);
        PasswordGenerator g;
        g.setIncludeUppercase(upper);
        g.setIncludeNumbers(numbers);
        g.setIncludeSymbols(symbols);
        g.setPasswordLength(length);

        const bool enabled[4] = {true, upper, numbers, symbols};
        const int k = 1 + int(upper) + int(numbers) + int(symbols);
        int counts[5] = {0, 0, 0, 0, 0};
        QSet<QChar> seen;
        int total = 0;
        BoundedRandom random;
        g.setRandomSource(&random);
        while (total < 20000) {
            random.allowFor(length);
            const std::optional<QString> drawn = generated(g);
            QVERIFY2(drawn, "the generator drew far more than a password needs");
            const QString p = *drawn;
            QCOMPARE(p.size(), qsizetype(length));
            for (QChar c : p) {
                const Class cl = classOf(c);
                if (cl == Other || !enabled[cl])
                    QFAIL(qPrintable(QStringLiteral("character of a disabled class: ") + c));
                ++counts[cl];
                seen.insert(c);
            }
            total += int(p.size());
        }
        for (int cl = Lower; cl <= Symbol; ++cl) {
            if (!enabled[cl])
                continue;
            const double share = double(counts[cl]) / total;
            if (std::abs(share - 1.0 / k) > 0.015)
                QFAIL(qPrintable(
                    QStringLiteral("class %1 share %2, expected %3").arg(cl).arg(share).arg(1.0 / k)));
        }
        // Every element of every enabled pool turns up (the index covers the whole pool).
        qsizetype poolSizes = 26;
        poolSizes += upper ? 26 : 0;
        poolSizes += numbers ? 10 : 0;
        poolSizes += symbols ? 28 : 0;
        QCOMPARE(seen.size(), poolSizes);
    }

    // Fresh randomness on every press: no fixed seed, within one generator or between two.
    void pressesDiffer() {
        PasswordGenerator a;
        PasswordGenerator b;
        for (PasswordGenerator* g : {&a, &b}) {
            g->setPasswordLength(32);
            g->setIncludeNumbers(true);
            g->setIncludeSymbols(true);
        }
        const QString first = a.generatePassword();
        QVERIFY(first != a.generatePassword());
        QVERIFY(first != b.generatePassword());
    }

    // The exact sequence of draws: four candidates (lower, upper, digit, symbol) every pass, then up
    // to four tries; a pass whose tries all fail appends nothing and the next pass draws afresh.
    void drawsFollowTheAlgorithm() {
        PasswordGenerator g;
        g.setPasswordLength(3); // upper case on, numbers and symbols off
        ScriptedRandom random;
        random.script = {
            0,  1,  2, 3,  0, 5, 9, 7, // pass 1: a B 2 $, every try fails
            25, 25, 9, 27, 4, 3, 2,    // pass 2: z Z 9 /, 4 and 3 are disabled, 2 takes "Z"
            2,  3,  0, 0,  1,          // pass 3: c D 0 !, 1 takes "c"
            4,  4,  4, 4,  8, 1,       // pass 4: e E 4 %, 8 fails, 1 takes "e"
        };
        g.setRandomSource(&random);
        const std::optional<QString> drawn = generated(g);
        QVERIFY2(drawn, "more draws than scripted");
        const QString result = *drawn;
        QCOMPARE(result, QStringLiteral("Zce"));
        QVERIFY(random.script.isEmpty());
        QVERIFY(!random.outOfRange);
        QCOMPARE(random.ranges, passRanges(4) + passRanges(3) + passRanges(1) + passRanges(2));
    }

    // The first matching rule wins: 4 symbol, 3 digit, 2 upper case, 1 lower case; only while the
    // class is enabled.
    void triesPickTheirClass_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected"); // the character appended, empty when the try fails
        QTest::newRow("4 symbol") << true << true << true << 4 << "/";
        QTest::newRow("3 digit") << true << true << true << 3 << "7";
        QTest::newRow("2 upper") << true << true << true << 2 << "Q";
        QTest::newRow("1 lower") << true << true << true << 1 << "k";
        QTest::newRow("1 lower, all off") << false << false << false << 1 << "k";
        QTest::newRow("4 without symbols") << true << true << false << 4 << "";
        QTest::newRow("3 without numbers") << true << false << true << 3 << "";
        QTest::newRow("2 without upper") << false << true << true << 2 << "";
        QTest::newRow("0 fails") << true << true << true << 0 << "";
        QTest::newRow("5 fails") << true << true << true << 5 << "";
        QTest::newRow("9 fails") << true << true << true << 9 << "";
    }
    void triesPickTheirClass() {
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        QFETCH(int, n);
        QFETCH(QString, expected);
        PasswordGenerator g;
        g.setIncludeUppercase(upper);
        g.setIncludeNumbers(numbers);
        g.setIncludeSymbols(symbols);
        g.setPasswordLength(3);
        ScriptedRandom random;
        // The pass under test: k Q 7 /, then n and, if n fails, three more failing tries; after it
        // three passes that append "a".
        random.script = {10, 16, 7, 27, n};
        if (expected.isEmpty())
            random.script << 0 << 0 << 0;
        for (int i = 0; i < 3; ++i)
            random.script << 0 << 0 << 0 << 0 << 1;
        g.setRandomSource(&random);
        const std::optional<QString> drawn = generated(g);
        QVERIFY2(drawn, "more draws than scripted");
        const QString result = *drawn;
        QVERIFY(!random.outOfRange);
        if (expected.isEmpty()) {
            QCOMPARE(result, QStringLiteral("aaa"));
            QVERIFY(random.script.isEmpty());
        } else {
            QCOMPARE(result, expected + QStringLiteral("aa"));
            QCOMPARE(random.script, QList<int>({0, 0, 0, 0, 1})); // one pass left unused
        }
    }

    // One glyph choice for both hosts' toggles (Register and the tile editor follow it).
    void toggleGlyph() {
        QCOMPARE(PasswordGenerator::toggleIconName(false), QStringLiteral("apps"));
        QCOMPARE(PasswordGenerator::toggleIconName(true), QStringLiteral("close"));
    }
};

TESSELY_TEST_MAIN(TestPasswordGenerator)
#include "tst_password_generator.moc"
