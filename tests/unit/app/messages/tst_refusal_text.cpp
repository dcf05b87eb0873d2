/*
 * Checks the exact wording the owner gets from FailureText::refusal when a file or place is
 * refused. One test is driven by a table that pairs a reason and a line number with the full
 * expected text, and it compares that text with and without a logged detail. The other ignores the
 * table and walks the enum by number, so it also reaches a reason that nobody gave a row. Both
 * build each Refusal themselves and share no state, so they can run in either order.
 */
#include "app/messages/FailureText.h"
#include "models/outcomes/Refusal.h"

#include <QSet>
#include <QtTest>

// Lets Reason travel as a test data column: addColumn and QFETCH handle values through Qt's
// metatype system. The macro has to stand outside any class or namespace.
Q_DECLARE_METATYPE(Refusal::Reason)

// What the owner reads for each reason a file or place is refused: one sentence per reason, made
// from the reason and its facts only.
class RefusalTextTest : public QObject {
    Q_OBJECT

    using Reason = Refusal::Reason;

private slots:
    void sentences_data() {
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<QString>("text");
        // The values must be streamed in the order of the addColumn calls above: reason, line,
        // text. The line defaults to 0, so only rows whose sentence mentions a line pass one.
        const auto row = [](const char* name, Reason reason, const char* text, qsizetype line = 0) {
            QTest::newRow(name) << reason << line << QString::fromUtf8(text);
        };
        row("not a vault", Reason::NotVault, "This file is not a Tessely vault. Nothing was imported.");
        row("newer vault", Reason::NewerVault,
            "This vault was made by a newer version of Tessely. Nothing was imported.");
        row("half-written vault", Reason::HalfWrittenVault,
            "This vault was left half-written by a program that stopped. Open it once in that program, then "
            "import it again. Nothing was imported.");
        // The one sentence without "Nothing was imported." or "Nothing was added.": it sends the
        // owner elsewhere instead, which is why everyReasonIsWorded accepts a third form.
        row("export onto the vault", Reason::ExportOntoVault,
            "Choose another place: this is the vault itself.");
        row("not CSV", Reason::NotCsv, "This file is not a CSV export Tessely can read. Nothing was added.");
        row("CSV too large", Reason::CsvTooLarge, "This CSV file is larger than 50 MB. Nothing was added.");
        row("CSV not UTF-8", Reason::CsvNotUtf8,
            "This CSV file is not saved as UTF-8 text. Save it as UTF-8 and try again. Nothing was added.");
        row("CSV unknown header", Reason::CsvUnknownHeader,
            "Tessely does not know the columns of this CSV file: its first row must name at least a password "
            "column and a name, user name or web address column. Nothing was added.");
        row("CSV broken quoting, line 1", Reason::CsvBrokenQuoting,
            "This CSV file has a broken quoted field on line 1. Nothing was added.", 1);
        // A large line number pins the number format: 120000 must appear as plain digits, without
        // group separators.
        row("CSV broken quoting, line 120000", Reason::CsvBrokenQuoting,
            "This CSV file has a broken quoted field on line 120000. Nothing was added.", 120000);
        // Two lines of text, with the "Nothing was imported." part in the middle. A check that
        // looked for it only at the end would reject this sentence.
        row("wrong key", Reason::KdbxWrongKey,
            "The password is wrong, or the file is damaged. Nothing was imported.\n"
            "A file locked with a hardware key cannot be opened here.");
        row("not KeePass", Reason::KdbxNotKeePass,
            "This file is not a KeePass database. Nothing was imported.");
        row("KeePass damaged", Reason::KdbxDamaged, "This KeePass file is damaged. Nothing was imported.");
        row("KeePass cipher", Reason::KdbxUnknownCipher,
            "This KeePass file is encrypted with a cipher Tessely cannot read (it reads AES-256 and "
            "ChaCha20). "
            "Nothing was imported.");
        row("KeePass key derivation", Reason::KdbxUnknownKdf,
            "This KeePass file derives its key in a way Tessely cannot read (it reads Argon2 and AES-KDF). "
            "Nothing was imported.");
        row("KeePass version", Reason::KdbxUnsupportedVersion,
            "This KeePass file has a version Tessely cannot read (it reads KDBX 3.1 and 4.x). Nothing was "
            "imported.");
        row("KeePass too demanding", Reason::KdbxTooDemanding,
            "This KeePass file asks for more memory or time to open than Tessely allows (at most 1 GiB). "
            "Nothing was imported.");
        row("KeePass too large", Reason::KdbxTooLarge,
            "This KeePass file unpacks to more than 256 MiB. Nothing was imported.");
        row("KeePass XML", Reason::KdbxBadXml,
            "The contents of this KeePass file cannot be read. Nothing was imported.");
        row("KeePass XML declarations", Reason::KdbxXmlDeclarations,
            "This KeePass file declares a document type or entities, which Tessely refuses. Nothing was "
            "imported.");
        row("key file", Reason::KdbxKeyFileUnreadable, "The key file cannot be read. Nothing was imported.");
    }
    void sentences() {
        QFETCH(Reason, reason);
        QFETCH(qsizetype, line);
        QFETCH(QString, text);
        // Built without a detail first, so that the next comparison shows the detail makes no
        // difference.
        QCOMPARE(FailureText::refusal(Refusal(reason, line)), text);
        // What the check found is for logs: it never reaches the owner.
        QCOMPARE(FailureText::refusal(Refusal(reason, line, "table tiles differs: secret-value")), text);
    }

    // Every reason has its own sentence: none falls through to a general one or shares another's.
    void everyReasonIsWorded() {
        QSet<QString> texts;
        // The loop counts from 0 to this enumerator, so it relies on the reasons being numbered
        // without gaps and on this one being the last. A reason added behind it is only visited
        // once this line names the new last one.
        const int last = int(Reason::KdbxKeyFileUnreadable);
        for (int reason = 0; reason <= last; ++reason) {
            // Every reason gets the same line, 7, so two sentences cannot count as different
            // merely because they carry different numbers.
            const QString text = FailureText::refusal(Refusal(Reason(reason), 7));
            // Each says that nothing changed, or where to go instead.
            QVERIFY2(text.contains(QLatin1String("Nothing was imported.")) ||
                         text.contains(QLatin1String("Nothing was added.")) ||
                         text.startsWith(QLatin1String("Choose another place")),
                     qPrintable(text));
            texts.insert(text);
        }
        // The set drops duplicates, so a shared sentence shows up as a smaller size. If last were
        // 4, five reasons would have to leave five texts; two alike would leave four.
        QCOMPARE(texts.size(), last + 1);
    }
};

// No application object is created: the tests only build and compare strings and need no event
// loop.
QTEST_APPLESS_MAIN(RefusalTextTest)
#include "tst_refusal_text.moc"
