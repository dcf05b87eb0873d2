/*
 * Checks how text is counted, cut and limited in characters as a reader sees them, while QString
 * stores UTF-16 units. The two differ widely: a flag is one character in four units, so limits
 * here are in characters but cursors and spans are in units. count() is tested first, and the
 * tests of left() and fitEdit() then use it or rest on the same boundaries. Much of the data
 * places emoji, flags, combining marks and Indic letters side by side, where the boundaries are
 * hardest to find.
 */
#include "TestEnv.h"
#include "domain/characters/Characters.h"

#include <QGuiApplication>
#include <QTest>

// Characters as the owner sees them, and what an edit of a limited field keeps.
class TestCharacters : public QObject {
    Q_OBJECT

    static QString repeat(const QString& s, int n) { return s.repeated(n); }

private slots:
    void count_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << 3;
        QTest::newRow("emoji above U+FFFF") << QStringLiteral("😀😀") << 2;
        // Five units but two characters: e with one mark, then a with two.
        QTest::newRow("combining marks") << QStringLiteral("e\u0301a\u0308\u0323") << 2;
        QTest::newRow("flag") << QStringLiteral("🇫🇷") << 1;
        // Three emoji held together by two joiners, eight units in all, count once.
        QTest::newRow("family joined by ZWJ") << QStringLiteral("👨\u200D👩\u200D👧") << 1;
        QTest::newRow("sharp s") << QStringLiteral("ßß") << 2;
        // The carriage return and line feed count as one, so the three are a, the break and b.
        QTest::newRow("line break pair") << QStringLiteral("a\r\nb") << 3;
        // Qt 6.4 alone splits a flag that follows an emoji; the halves pair from a run's first.
        QTest::newRow("flag after an emoji") << QStringLiteral("😀🇫🇷") << 2;
        QTest::newRow("two flags after an emoji") << QStringLiteral("😀🇫🇷🇩🇪") << 3;
        QTest::newRow("flag after a heart") << QStringLiteral("❤🇫🇷") << 2;
        // Halves pair up from the left: the first two make a flag and the third is left as a
        // character of its own.
        QTest::newRow("three halves") << QStringLiteral("🇫🇷🇩") << 2;
        QTest::newRow("flag with a mark after an emoji") << QStringLiteral("😀🇫🇷\u0301") << 2;
        // The halves are the same as in a flag but do not touch, so nothing pairs and each of the
        // three counts.
        QTest::newRow("halves split by an emoji") << QStringLiteral("🇫😀🇷") << 3;
        // Qt 6.4 alone ends characters inside a surrogate pair and before a combining mark when an
        // Indic mark follows.
        QTest::newRow("emoji and a virama") << QString::fromUtf16(u"\U0001F600\u094D") << 1;
        QTest::newRow("mark before a Devanagari letter") << QString::fromUtf16(u"&\u0300\u0915") << 2;
        // A mark does not attach to a line break and so counts by itself.
        QTest::newRow("mark after a line break") << QString::fromUtf16(u"\n\u0301") << 2;
    }
    void count() {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QCOMPARE(Characters::count(text), characters);
    }

    void left() {
        // Three characters take five units here: one for a, two for the emoji and two for e with
        // its mark.
        QCOMPARE(Characters::left(QStringLiteral("a😀e\u0301z"), 3), QStringLiteral("a😀e\u0301"));
        // Asking for more than there is returns the whole text, and asking for 0 returns an empty
        // one.
        QCOMPARE(Characters::left(QStringLiteral("ab"), 5), QStringLiteral("ab"));
        QCOMPARE(Characters::left(QStringLiteral("ab"), 0), QString());
        QCOMPARE(Characters::left(QStringLiteral("😀🇫🇷🇩🇪"), 2), QStringLiteral("😀🇫🇷"));
    }

    // The first n characters count n, and never end inside a surrogate pair.
    void leftIsStable_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji and a virama") << QString::fromUtf16(u"\U0001F600\u094D");
        QTest::newRow("mark before a Devanagari letter") << QString::fromUtf16(u"&\u0300\u0915");
        QTest::newRow("Devanagari conjunct") << QString::fromUtf16(u"\u0915\u094D\u0937a\u0915\u093F");
        QTest::newRow("marks on an emoji before Indic")
            << QString::fromUtf16(u"x\U0001F600\u0300\u094D\u0915\U0001F1EB\U0001F1F7");
        QTest::newRow("joiner after a letter before Indic") << QString::fromUtf16(u"a\u200D\u0915b");
        QTest::newRow("flags after an emoji") << QStringLiteral("😀🇫🇷🇩🇪");
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // together, the b would be read as part of \xD800.
        QTest::newRow("lone surrogates") << QString::fromUtf16(u"a\xD800"
                                                               u"b\xDC00"
                                                               u"\u0301");
        QTest::newRow("line break pair and a mark") << QString::fromUtf16(u"\r\n\u0301\u0915");
        // Found by the fuzzer: a sound mark that is no combining mark by its category.
        QTest::newRow("halfwidth sound mark before Indic") << QString::fromUtf16(u"\uF6CA\uFF9E\u0915\u093F");
        QTest::newRow("emoji joined by ZWJ before Indic")
            << QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u0915");
    }
    void leftIsStable() {
        QFETCH(QString, text);
        const int total = Characters::count(text);
        // Runs from 0 to one past the total, so the empty result and a request beyond the end are
        // covered for every text.
        for (int n = 0; n <= total + 1; ++n) {
            const QString kept = Characters::left(text, n);
            QCOMPARE(Characters::count(kept), std::min(n, total));
            // left() may only cut the end off; it must not normalise or repair the text, not even
            // a lone surrogate.
            QVERIFY(text.startsWith(kept));
            // Only a cut between a high and a low surrogate is wrong. A kept text may well end in
            // a high surrogate that has no partner, as in the row of lone surrogates.
            if (!kept.isEmpty() && kept.size() < text.size())
                QVERIFY2(!(kept.back().isHighSurrogate() && text.at(kept.size()).isLowSurrogate()),
                         qPrintable(QStringLiteral("cut inside a pair after %1").arg(n)));
        }
    }

    void fitEdit_data() {
        // A row is a field's text before and after an edit, the limit in characters, the text to
        // be kept, the cursor in UTF-16 units and whether part of the edit is refused. fitEdit()
        // compares the cursor for refused rows only.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("refused");
        const QString a11 = repeat(QStringLiteral("A"), 11);
        const QString a31 = repeat(QStringLiteral("a"), 31);
        const QString keys16 = repeat(QStringLiteral("🔑"), 16);
        QTest::newRow("typing within the limit") << "ab"
                                                 << "abc" << 3 << "abc" << 3 << false;
        QTest::newRow("typing past the limit") << "abc"
                                               << "abcd" << 3 << "abc" << 3 << true;
        // Twelve characters in thirteen units: the limit must not be applied to size().
        QTest::newRow("emoji as the last character") << a11 << a11 + "😀" << 12 << a11 + "😀" << 13 << false;
        QTest::newRow("emoji past the limit, never half")
            << a11 + "B" << a11 + "B😀" << 12 << a11 + "B" << 12 << true;
        QTest::newRow("31 letters and an emoji") << a31 << a31 + "😀" << 32 << a31 + "😀" << 33 << false;
        QTest::newRow("32 emoji fit 32")
            << repeat("😀", 31) << repeat("😀", 32) << 32 << repeat("😀", 32) << 64 << false;
        QTest::newRow("combining mark on the last letter") << "abc"
                                                           << "abc\u0301" << 3 << "abc\u0301" << 4 << false;
        // The letter and its two marks are one character, so they are refused together; keeping
        // the marks would put them on the c.
        QTest::newRow("letter with its marks past the limit")
            << "abc"
            << "abce\u0301\u0302" << 3 << "abc" << 3 << true;
        // The edit is the part between the common start "ab" and the common end "cd". Four
        // characters stay, which leaves room for one: X is kept, YZ is refused, and the cursor
        // lands at 3, behind the X.
        QTest::newRow("paste in the middle is cut to fit") << "abcd"
                                                           << "abXYZcd" << 5 << "abXcd" << 3 << true;
        // Two letters and two flags fill the limit of 4. The cursor is at 2 + 4 + 4 = 10 units,
        // and the accented e is refused whole.
        QTest::newRow("paste cut between whole characters") << "ab"
                                                            << "ab🇫🇷🇩🇪e\u0301" << 4 << "ab🇫🇷🇩🇪" << 10 << true;
        QTest::newRow("flags after an emoji, never half") << "😀"
                                                          << "😀🇫🇷🇩🇪" << 2 << "😀🇫🇷" << 6 << true;
        QTest::newRow("paste over a selection") << "abcde"
                                                << "aXYZe" << 5 << "aXYZe" << 4 << false;
        QTest::newRow("a loaded value over the limit may shrink")
            << "a" + keys16 << keys16 << 32 << keys16 << 0 << false;
        // The old value already has 33 characters, one over the limit. It is not trimmed, but the
        // added b is refused; the cursor stays at its end, 1 + 32 * 2 = 65 units.
        QTest::newRow("a loaded value over the limit may not grow")
            << "a" + keys16 + keys16 << "a" + keys16 + keys16 + "b" << 32 << "a" + keys16 + keys16
            << 33 * 2 - 1 << true;
        // Twenty characters against a limit of 12 pass because the old value had twenty as well:
        // an edit that does not add to the count is accepted.
        QTest::newRow("a replacement keeps an over-long value's length")
            << repeat("x", 20) << "Y" + repeat("x", 19) << 12 << "Y" + repeat("x", 19) << 1 << false;
        // These emoji share their first UTF-16 unit, so a comparison unit by unit finds the texts
        // equal up to the middle of a pair. The edit has to start at the whole character instead.
        QTest::newRow("edit differing in the second half of a pair")
            << QStringLiteral("😀") << QStringLiteral("😁😂") << 1 << QStringLiteral("😁") << 2 << true;
        // The field is full, so none of the inserted ZZ fits and the cursor returns to where the
        // paste began.
        QTest::newRow("no limit left, nothing of a paste") << "abc"
                                                           << "aZZbc" << 3 << "abc" << 1 << true;
    }
    void fitEdit() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QFETCH(int, cursor);
        QFETCH(bool, refused);
        const Characters::Edit edit = Characters::fitEdit(before, after, limit);
        QCOMPARE(edit.text, kept);
        QCOMPARE(edit.refused, refused);
        if (refused) {
            QCOMPARE(edit.cursor, cursor);
            // Removing the refused span from the typed text gives the kept text.
            QCOMPARE(QString(after).remove(edit.refusedFrom, edit.refusedTo - edit.refusedFrom), kept);
        }
        // Never half of a character: every kept text is valid UTF-16.
        for (qsizetype i = 0; i < edit.text.size(); ++i) {
            // The bound is tested before the next unit is read. The increment then steps over the
            // low half, so the loop meets a low surrogate only when it has no partner.
            if (edit.text.at(i).isHighSurrogate())
                QVERIFY(i + 1 < edit.text.size() && edit.text.at(++i).isLowSurrogate());
            else
                QVERIFY(!edit.text.at(i).isLowSurrogate());
        }
    }

    // A large paste into a nearly full field keeps exactly what fits, quickly enough to type.
    void largePaste() {
        const QString before = repeat(QStringLiteral("n"), 1000);
        const QString after = before + repeat(QStringLiteral("🔑"), 20000);
        const Characters::Edit edit = Characters::fitEdit(before, after, 1024);
        // The field has 1024 - 1000 = 24 characters left, so 24 of the 20000 keys are kept.
        QCOMPARE(Characters::count(edit.text), 1024);
        QVERIFY(edit.text.endsWith(repeat(QStringLiteral("🔑"), 24)));
        // Each key takes two units, so the cursor is at 1000 + 24 * 2 = 1048.
        QCOMPARE(edit.cursor, 1048);
    }

    // applyEdit() updates the value in place and returns whether the field has to be told: true
    // when the value changed or something was refused, false when the typed text equals the value.
    void applyEdit() {
        QString value = QStringLiteral("abc");
        // A refused edit still tells the field, which shows more than was kept.
        QVERIFY(Characters::applyEdit(value, QStringLiteral("abcd"), 3));
        QCOMPARE(value, QStringLiteral("abc"));
        QVERIFY(!Characters::applyEdit(value, QStringLiteral("abc"), 3));
        QVERIFY(Characters::applyEdit(value, QStringLiteral("ab"), 3));
        QCOMPARE(value, QStringLiteral("ab"));
    }
};

TESSELY_TEST_MAIN(TestCharacters)
#include "tst_characters.moc"
