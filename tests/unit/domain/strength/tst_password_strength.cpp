/*
 * Checks the password estimate with Qt Test, where each `_data` slot fills a table that the slot
 * of the same name then runs row by row. One table goes from password to bits and band, one from
 * bits to band alone, and one sends passwords through a StrengthEstimate object and reads back its
 * texts, fraction and signal. Small generators build the long inputs, because the estimate is
 * worked out differently past 256 UTF-16 units and the expected figures belong to exactly those
 * characters.
 */
#include "TestEnv.h"
#include "domain/strength/PasswordStrength.h"
#include "domain/strength/StrengthEstimate.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The strength estimate: zxcvbn's bits as KeePassXC 2.7 reports them (`keepassxc-cli estimate`
// gave every figure of the table), the bands and the meter's texts.
class TestPasswordStrength : public QObject {
    Q_OBJECT

    static QString pattern(int length) {
        // The quadratic index scatters the letters but gives the same text on each run: i = 0, 1,
        // 2 gives 5, 25 and 59, so it starts with "fz7". It repeats after 64 characters. The bits
        // expected for 256, 257 and 300 depend on this exact text, so a change here means new
        // figures there.
        static const QString alphabet =
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/");
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[(i * i * 7 + i * 13 + 5) % 64];
        return text;
    }
    // 200 astral-plane characters (400 UTF-16 units), all different.
    static QString astral() {
        QString text;
        // Steps of 3 run from U+1F300 to U+1F555, all above U+FFFF, so each character becomes a
        // surrogate pair. The temporary u32string lives until the end of the statement, long
        // enough for fromUcs4 to copy from it.
        for (int i = 0; i < 200; ++i)
            text += QString::fromUcs4(std::u32string(1, char32_t(0x1F300 + i * 3)).data(), 1);
        return text;
    }
    static QString cjk() {
        QString text;
        // One UTF-16 unit each, up to U+5D2F for i = 299: past the 256-unit limit without any
        // surrogates.
        for (int i = 0; i < 300; ++i)
            text += QChar(char16_t(0x4E00 + i * 13));
        return text;
    }

private slots:
    void bits_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<double>("bits");
        QTest::addColumn<int>("band");
        QTest::newRow("hunter2") << "hunter2" << 10.814 << int(PasswordStrength::Poor);
        QTest::newRow("Tr0ub4dor&3") << "Tr0ub4dor&3" << 46.739 << int(PasswordStrength::Weak);
        QTest::newRow("passphrase") << "correct horse battery staple" << 70.329
                                    << int(PasswordStrength::Weak);
        QTest::newRow("random 16") << "qG7#vL9!xP2@mZ5$" << 101.150 << int(PasswordStrength::Excellent);
        QTest::newRow("one letter") << "a" << 2.0 << int(PasswordStrength::Poor);
        QTest::newRow("dictionary") << "password1" << 3.0 << int(PasswordStrength::Poor);
        // The same visible word with é as one character and, in the next row, as e plus a
        // combining accent. The differing bits show that the text is estimated as it is written,
        // without normalising it first.
        QTest::newRow("precomposed") << QStringLiteral("caf\u00e9") << 27.909 << int(PasswordStrength::Poor);
        QTest::newRow("combining") << QStringLiteral("cafe\u0301") << 26.370 << int(PasswordStrength::Poor);
        QTest::newRow("emoji") << QString(QStringLiteral("\U0001F600").repeated(10) + "x") << 37.875
                               << int(PasswordStrength::Poor);
        // The library reads 256 UTF-16 units; each further one adds their average.
        QTest::newRow("256") << pattern(256) << 589.026 << int(PasswordStrength::Excellent);
        // 589.026 bits over 256 units average 2.3009, so one more unit gives 591.327 and 44 more
        // give the 690.265 of the next row.
        QTest::newRow("257") << pattern(257) << 591.327 << int(PasswordStrength::Excellent);
        QTest::newRow("300") << pattern(300) << 690.265 << int(PasswordStrength::Excellent);
        QTest::newRow("300 alike") << QString(300, QLatin1Char('a')) << 21.890 << int(PasswordStrength::Poor);
        QTest::newRow("300 CJK") << cjk() << 792.796 << int(PasswordStrength::Excellent);
        QTest::newRow("200 astral") << astral() << 1051.450 << int(PasswordStrength::Excellent);
        // The 256th unit is the first half of a pair: it is read as "?".
        QTest::newRow("astral cut in a pair")
            << QString(QLatin1Char('a') + astral()) << 1151.188 << int(PasswordStrength::Excellent);
        // An empty password has no band at all, unlike an estimate of 0 bits, which bandLimits
        // expects to be Bad.
        QTest::newRow("empty") << QString() << 0.0 << int(PasswordStrength::NoBand);
    }
    void bits() {
        QFETCH(QString, password);
        QFETCH(double, bits);
        QFETCH(int, band);
        const double estimated = PasswordStrength::bits(password);
        // The table has three decimals, so half of the last one is the tolerance. A failure prints
        // four.
        QVERIFY2(qAbs(estimated - bits) < 0.0005, qPrintable(QString::number(estimated, 'f', 4)));
        // No row expects -1, so the comparison below fails if bandOf leaves the bits unwritten.
        double seen = -1;
        QCOMPARE(int(PasswordStrength::bandOf(password, &seen)), band);
        QCOMPARE(seen, estimated);
    }

    void bandLimits_data() {
        QTest::addColumn<double>("bits");
        QTest::addColumn<int>("band");
        QTest::newRow("-1") << -1.0 << int(PasswordStrength::Bad);
        QTest::newRow("0") << 0.0 << int(PasswordStrength::Bad);
        QTest::newRow("0.001") << 0.001 << int(PasswordStrength::Poor);
        QTest::newRow("39.999") << 39.999 << int(PasswordStrength::Poor);
        // Each limit belongs to the band it opens: 40 is already Weak while 39.999 is still Poor.
        QTest::newRow("40") << 40.0 << int(PasswordStrength::Weak);
        QTest::newRow("74.999") << 74.999 << int(PasswordStrength::Weak);
        QTest::newRow("75") << 75.0 << int(PasswordStrength::Good);
        QTest::newRow("99.999") << 99.999 << int(PasswordStrength::Good);
        QTest::newRow("100") << 100.0 << int(PasswordStrength::Excellent);
        QTest::newRow("1000") << 1000.0 << int(PasswordStrength::Excellent);
    }
    void bandLimits() {
        QFETCH(double, bits);
        QFETCH(int, band);
        QCOMPARE(int(PasswordStrength::band(bits)), band);
    }

    void bandNames() {
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::Bad), QStringLiteral("Bad"));
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::Poor), QStringLiteral("Poor"));
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::Weak), QStringLiteral("Weak"));
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::Good), QStringLiteral("Good"));
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::Excellent), QStringLiteral("Excellent"));
        QCOMPARE(PasswordStrength::bandName(PasswordStrength::NoBand), QString());
    }

    void meterTexts_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("fraction");
        // The text rounds the bits to the nearest whole number (46.739 reads 47), while the
        // fraction keeps them unrounded as bits / 100.
        QTest::newRow("weak") << "Tr0ub4dor&3" << QStringLiteral("Weak · 47 bits") << "Weak, 47 bits"
                              << 0.46739;
        QTest::newRow("poor") << "hunter2" << QStringLiteral("Poor · 11 bits") << "Poor, 11 bits" << 0.10814;
        QTest::newRow("weak, rounded down") << "correct horse battery staple"
                                            << QStringLiteral("Weak · 70 bits") << "Weak, 70 bits" << 0.70329;
        // 101.150 bits would give 1.0115; the fraction stops at 1.
        QTest::newRow("excellent, bar full")
            << "qG7#vL9!xP2@mZ5$" << QStringLiteral("Excellent · 101 bits") << "Excellent, 101 bits" << 1.0;
        QTest::newRow("empty") << QString() << QString() << QString() << 0.0;
    }
    void meterTexts() {
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, description);
        QFETCH(double, fraction);
        StrengthEstimate estimate;
        // Starts from another password, so that the empty row is a change as well. The spy is made
        // after this call and therefore counts the second one alone.
        estimate.setPassword(QStringLiteral("something else entirely 123"));
        QSignalSpy estimated(&estimate, &StrengthEstimate::estimated);
        estimate.setPassword(password);
        QCOMPARE(estimated.size(), 1);
        // Read straight after setPassword without running an event loop, so the estimate has to be
        // complete when the call returns.
        QCOMPARE(estimate.text(), text);
        QCOMPARE(estimate.description(), description);
        QVERIFY2(qAbs(estimate.fraction() - fraction) < 0.00001,
                 qPrintable(QString::number(estimate.fraction())));
        QCOMPARE(estimate.hasBand(), !password.isEmpty());
        // The band name is the part of the text before the dot; for the empty password both are
        // empty.
        QCOMPARE(estimate.bandName(), text.section(QStringLiteral(" · "), 0, 0));
        // The text is not kept.
        QCOMPARE(estimate.property("password").toString(), QString());
    }
};

TESSELY_TEST_MAIN(TestPasswordStrength)
#include "tst_password_strength.moc"
