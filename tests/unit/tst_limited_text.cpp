#include "LimitedText.h"
#include "TestEnv.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
// A state with one limited text, as the screens hold theirs.
class Holder : public QObject {
    Q_OBJECT

public:
    LimitedText<Holder> text{this, &Holder::textChanged, 3};

signals:
    void textChanged();
};
} // namespace

// A limited text of a screen's state: what a typed change keeps, when its watchers hear of it, and
// that a value taken whole stays whole.
class TestLimitedText : public QObject {
    Q_OBJECT

private slots:
    void edit_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("told");
        struct Row {
            const char* name;
            const char* start;
            const char* edited;
            const char* kept;
            bool told;
        };
        const Row rows[] = {
            {"typed within the limit", "ab", "abc", "abc", true},
            {"typed past the limit", "abc", "abcd", "abc", true},
            {"paste cut to the limit", "", "abcdef", "abc", true},
            {"the same text", "abc", "abc", "abc", false},
            {"shortened", "abc", "ab", "ab", true},
            {"emoji count one each", "😀", "😀🔑🇫🇷", "😀🔑🇫🇷", true},
            {"no fourth emoji", "😀🔑", "😀🔑🔑🔑", "😀🔑🔑", true},
            {"no half of a flag", "ab", "ab🇫🇷🇫🇷", "ab🇫🇷", true},
            {"combining mark stays on its letter", "ab", "abe\u0301x", "abe\u0301", true},
            {"loaded longer, shortened", "abcdef", "abcde", "abcde", true},
            {"loaded longer, no growth", "abcdef", "abcdefg", "abcdef", true},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.start) << QString::fromUtf8(row.edited)
                                    << QString::fromUtf8(row.kept) << row.told;
    }
    void edit() {
        QFETCH(QString, start);
        QFETCH(QString, edited);
        QFETCH(QString, kept);
        QFETCH(bool, told);
        Holder holder;
        holder.text.load(start);
        QSignalSpy changed(&holder, &Holder::textChanged);
        holder.text.edit(edited);
        QCOMPARE(holder.text.text(), kept);
        QCOMPARE(changed.count(), told ? 1 : 0);
    }

    // A value read from the vault is taken whole, tells no one, and is the same text afterwards.
    void loadKeepsWholeValue() {
        Holder holder;
        QSignalSpy changed(&holder, &Holder::textChanged);
        const QString stored = QStringLiteral("a longer value than the limit");
        holder.text.load(stored);
        QCOMPARE(holder.text.text(), stored);
        QCOMPARE(holder.text.limit(), 3);
        QCOMPARE(changed.count(), 0);
        holder.text.edit(stored);
        QCOMPARE(holder.text.text(), stored);
        QCOMPARE(changed.count(), 0);
    }
};

TESSELY_TEST_MAIN(TestLimitedText)
#include "tst_limited_text.moc"
