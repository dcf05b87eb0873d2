#include "TestEnv.h"
#include "widgets/fields/LimitedText.h"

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
        const auto typed = [](const char* name, const char* start, const char* edited, const char* kept,
                              bool told) {
            QTest::newRow(name) << QString::fromUtf8(start) << QString::fromUtf8(edited)
                                << QString::fromUtf8(kept) << told;
        };
        typed("typed within the limit", "ab", "abc", "abc", true);
        typed("typed past the limit", "abc", "abcd", "abc", true);
        typed("paste cut to the limit", "", "abcdef", "abc", true);
        typed("the same text", "abc", "abc", "abc", false);
        typed("shortened", "abc", "ab", "ab", true);
        typed("emoji count one each", "😀", "😀🔑🇫🇷", "😀🔑🇫🇷", true);
        typed("no fourth emoji", "😀🔑", "😀🔑🔑🔑", "😀🔑🔑", true);
        typed("no half of a flag", "ab", "ab🇫🇷🇫🇷", "ab🇫🇷", true);
        typed("combining mark stays on its letter", "ab", "abe\u0301x", "abe\u0301", true);
        typed("loaded longer, shortened", "abcdef", "abcde", "abcde", true);
        typed("loaded longer, no growth", "abcdef", "abcdefg", "abcdef", true);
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
