/*
 * Drives KeePass import and export through a SettingsState with a fake file chooser, and for some
 * cases calls the import plan and the export of DB directly. The helper open() takes an import
 * from the chosen file through the password up to the next dialog; the tests then read the
 * question, the message history, the tiles and the bytes of the vault file. The work is
 * asynchronous, so results are awaited with QTRY macros, Drain or awaitTask before they are
 * checked. Tests that compare vault bytes call DB::shutdown() first, so that the file is settled.
 */
#include "Drain.h"
#include "ScreenFixture.h"
#include "TestEnv.h"
#include "app/messages/FailureText.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/kdbx/KdbxKey.h"
#include "models/kdbx/KdbxReader.h"
#include "models/kdbx/KdbxWriter.h"
#include "models/outcomes/Refusal.h"
#include "models/vault/DB.h"
#include "screens/settings/SettingsState.h"
#include "screens/transfer/TransferFlow.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <zlib.h>

namespace {
// The words the owner reads for a refusal of this reason.
QString refusedText(Refusal::Reason reason) {
    return FailureText::refusal(Refusal(reason));
}
} // namespace

using namespace TransferTest;

namespace {

QString fixture(const QString& name) {
    return QDir(QStringLiteral(KDBX_FIXTURES)).filePath(name);
}

// Low key derivation costs, 1 MiB and two passes, keep the many files written here quick to make.
// refusals_data searches the written header for these same two numbers, so a change here needs the
// same change in its byte patterns.
KdbxWriteOptions cheap() {
    KdbxWriteOptions o;
    o.memory = 1024 * 1024;
    o.iterations = 2;
    return o;
}

// The category is given as a plain string, so the optional is set even for "": shown() then prints
// an empty part and not "<null>". Tile fields that are not named here keep their defaults.
Tile stored(const QString& category, const QString& name, const QString& user, const QString& password,
            const QString& notes, bool favorite) {
    Tile t;
    t.category = category;
    t.name = name;
    t.username = user;
    t.password = password;
    t.notes = notes;
    t.favorite = favorite;
    return t;
}

// A tile as the import stores it, in one line.
QString shown(const Tile& t) {
    return QStringList{t.category.value_or("<null>"), t.name, t.username, t.password, t.notes,
                       t.favorite ? "fav" : "-"}
        .join('|');
}

// Swaps the first match only. A missing pattern gives a marker text instead of the unchanged file,
// which refusals() looks for; otherwise a row whose pattern no longer matches would test the wrong
// bytes. The rows pass replacements as long as the pattern, so the lengths written in the header
// stay right.
QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = bytes.indexOf(from);
    if (at < 0)
        return QByteArray("pattern not found");
    bytes.replace(at, from.size(), to);
    return bytes;
}

// Where the first HMAC block of a KDBX 4 file written by us starts.
qsizetype firstBlock(const QByteArray& file) {
    // The header ends with a field of id 0 whose four data bytes are CR LF CR LF, nine bytes in
    // all. A 32-byte SHA-256 and a 32-byte HMAC of the header follow, hence the 64. The explicit
    // length is needed because the pattern contains zero bytes.
    const QByteArray end = QByteArray("\x00\x04\x00\x00\x00\r\n\r\n", 9);
    return file.indexOf(end) + end.size() + 64;
}

// A gzip stream of `size` zero bytes, made piece by piece.
QByteArray gzipOfZeros(qint64 size, const QByteArray& prefix) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray chunk(1 << 20, '\0');
    QByteArray buffer(1 << 20, '\0');
    // Feeds one piece of input and collects what comes out. A completely filled output buffer can
    // mean that more is waiting, so the loop goes on until deflate leaves room in it; at that
    // point the input has been consumed too.
    auto pump = [&](const QByteArray& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(buffer.constData(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    // The prefix goes in ahead of the zeros, so the unpacked data begins with the caller's inner
    // header.
    pump(prefix, Z_NO_FLUSH);
    // Whole chunks of 1 MiB are fed, so a size that is no multiple of that is rounded up. The
    // caller's 257 MiB takes exactly 257 rounds, and the large content never has to be in memory
    // at once.
    for (qint64 done = 0; done < size; done += chunk.size())
        pump(chunk, Z_NO_FLUSH);
    // No input is left; Z_FINISH writes out what zlib still holds and the gzip trailer, without
    // which the stream would be incomplete.
    pump(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

// Puts the XML behind a valid inner header, packs it and seals it under "pw", the password the
// refusal tests type. The layers around the XML are therefore in order, and a refusal comes from
// the XML itself.
QByteArray sealedXml(const QByteArray& xml) {
    const QByteArray packed = KdbxCrypto::gzip(KdbxWriter::innerHeader(QByteArray(64, 'k')) + xml);
    return KdbxWriter::seal(packed, true, "pw", cheap());
}

} // namespace

// The KeePass import and export as the Settings screen runs them: the dialogs in order, the
// question of the CSV import, the tiles added, every refusal leaving the vault as it was, and
// the export's file (mode, name, place, KeePassXC reading it).
class KdbxTransferTest : public QObject, public ScreenFixture {
    Q_OBJECT

    QString m_dir;

    // QVERIFY leaves its function with a plain return, which a function returning a QString does
    // not allow. The lambda takes that return: a failed write is recorded as a test failure, and
    // the path is still handed back.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_dir).filePath(name);
        [&] { QVERIFY(writeFile(path, bytes)); }();
        return path;
    }
    QList<Tile> tiles() { return awaitTask(DB::loadTiles()); }
    QStringList messages() { return Messenger::instance()->history(); }

    // Opens `path` from Settings with the password (and key file); answers the dialogs requested.
    QList<SettingsState::Dialog> open(SettingsState& state, const QString& path, const QString& password,
                                      const QString& keyFile = QString()) {
        // The spy has to exist before activate(), or the request for the password dialog could be
        // missed. It lives until the end of this helper, so a test that goes on afterwards needs a
        // spy of its own.
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        m_fakes.fileChooser.nextPick = path;
        state.activate(SettingsRowModel::ImportKdbx);
        // Waits for the password dialog: the key file and the password belong to it and are set
        // only once it has been asked for.
        [&] { QTRY_COMPARE(requested.size(), 1); }();
        if (!keyFile.isEmpty()) {
            m_fakes.fileChooser.nextPick = keyFile;
            state.chooseKdbxKeyFile();
            // The key file is chosen asynchronously too. Confirming before its name has arrived
            // could open the file with the password alone.
            [&] { QTRY_COMPARE(state.kdbxKeyFileName(), QFileInfo(keyFile).fileName()); }();
        }
        state.setKdbxPassword(password);
        state.confirmKdbxPassword();
        // Not being busy says that reading has ended; Drain::all() then lets the remaining work
        // finish, so a second dialog request is in the spy before the list is built.
        [&] { QTRY_VERIFY(!state.kdbxBusy()); }();
        [&] { QVERIFY(Drain::all()); }();
        QList<SettingsState::Dialog> out;
        for (const auto& args : requested)
            out << args.first().value<SettingsState::Dialog>();
        return out;
    }

private slots:
    void initTestCase() {
        installFixture();
        // Exports started from Settings are given no options by the tests, so the cheap ones are
        // set once for the whole run. Tests that call KdbxWriter or DB::exportKdbx pass cheap()
        // themselves.
        TransferFlow::setKdbxWriteOptions(cheap());
    }

    // The directory is found from the current directory, so it is worked out after resetFixture().
    // Removing and making it again means that a listing of it shows only what the running test
    // wrote.
    void init() {
        resetFixture();
        m_fakes.fileChooser = FakeFileChooser();
        m_dir = QDir::current().filePath(QStringLiteral("files"));
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    void cleanup() { verifyNothingUnhandled(); }

    void importFromSettings_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("Add") << true;
        QTest::newRow("Cancel") << false;
    }

    // KeePassXC's file: the open dialog, the password, the question in the CSV import's words,
    // and on Add every entry with its fields after the tiles already there.
    void importFromSettings() {
        QFETCH(bool, add);
        // This tile equals one entry of the KeePass file. It is what the question later counts as
        // "1 already in the vault", leaving three of the file's four rows to add.
        awaitTask(DB::createTile(stored("", "Router", "admin", "a,b;c \"quoted\"", "", false)));
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        const QList<SettingsState::Dialog> dialogs = open(state, fixture("kxc-41-aeskdf.kdbx"), "pw41");
        QCOMPARE(dialogs, (QList<SettingsState::Dialog>{SettingsState::KdbxPasswordDialog,
                                                        SettingsState::CsvImportDialog}));
        QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{"Import from KeePass"});
        QCOMPARE(m_fakes.fileChooser.pickExtensions, QList<QStringList>{QStringList{"kdbx"}});
        QCOMPARE(state.importTitle(), QStringLiteral("Import from KeePass"));
        QCOMPARE(state.csvQuestion(),
                 QStringLiteral("Add 3 tiles from \"kxc-41-aeskdf.kdbx\" (KeePass)? 1 row is "
                                "skipped: 1 already in the vault."));
        QVERIFY(state.kdbxPassword().isEmpty()); // forgotten once read
        // Asking the question has written nothing yet: the vault still holds just the tile made
        // above.
        QCOMPARE(tiles().size(), 1);

        if (add)
            state.confirmCsvImport();
        else
            state.cancelCsvImport();
        QVERIFY(Drain::all());
        QStringList all;
        for (const Tile& t : tiles())
            all << shown(t);
        if (!add) {
            QCOMPARE(all.size(), 1);
            QVERIFY(messages().isEmpty());
            return;
        }
        // The tile already there stays first. Fields that a tile lacks become labelled lines at
        // the end of the notes: for "Example Mail" the entry's own two lines come first, then PIN
        // and Recovery, then URL and TOTP. An entry without notes starts directly with its URL or
        // TOTP line.
        QCOMPARE(
            all,
            (QStringList{
                "|Router|admin|a,b;c \"quoted\"||-",
                "|shop.example.com|shopper|sh0p|URL: https://shop.example.com/login|-",
                "INTERNET|Example Mail|ann@example.org|c0rrect horse ✓ 🐴|first line\nsecond line\n"
                "PIN: 1234\nRecovery: r-e-c\nURL: https://mail.example.org/\nTOTP: "
                "otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&issuer=Example|fav",
                "INTERNET|Legacy Codes|leg|l3g|TOTP: otpauth://totp/?secret=GEZDGNBVGY3TQOJQ&period=30&"
                "digits=8|-",
            }));
        QCOMPARE(messages(), QStringList{"3 tiles added."});
    }

    // KDBX 3.1 and a key file, through the dialog's "Key file" choice.
    void keyFileAndVersion31_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        // An empty key column means that no key file is chosen; the test then leaves that step of
        // open() out.
        QTest::newRow("3.1") << "kxc-31.kdbx"
                             << "pw31"
                             << "" << 2;
        QTest::newRow("XML key file") << "kxc-41-xml-v2.kdbx"
                                      << "pwkey"
                                      << "xml-v2.key" << 4;
    }

    void keyFileAndVersion31() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, key);
        QFETCH(int, count);
        SettingsState state;
        const auto dialogs = open(state, fixture(file), password, key.isEmpty() ? QString() : fixture(key));
        QCOMPARE(dialogs.last(), SettingsState::CsvImportDialog);
        // Only the start of the question is compared, since the count and the file name are what
        // differ between the rows.
        QVERIFY(state.csvQuestion().startsWith(
            QStringLiteral("Add %1 tiles from \"%2\" (KeePass)?").arg(count).arg(file)));
        state.confirmCsvImport();
        QVERIFY(Drain::all());
        // The vault starts without tiles, so the number stored has to equal the number in the
        // question.
        QCOMPARE(tiles().size(), count);
    }

    // A wrong password keeps the dialog and what was typed; the right one then opens the file.
    void wrongPasswordKeepsTheDialog() {
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        // The password differs from the right one in letter case only.
        const auto dialogs = open(state, fixture("kxc-41-aeskdf.kdbx"), "PW41");
        QCOMPARE(dialogs, QList<SettingsState::Dialog>{SettingsState::KdbxPasswordDialog});
        QCOMPARE(messages(), QStringList{refusedText(Refusal::Reason::KdbxWrongKey)});
        QCOMPARE(messages().first(),
                 QStringLiteral("The password is wrong, or the file is damaged. Nothing was "
                                "imported.\nA file locked with a hardware key cannot be opened "
                                "here."));
        // No dialogDone means that the password dialog is still open, which is what makes the
        // second try below possible without choosing the file again.
        QVERIFY(done.isEmpty());
        QCOMPARE(state.kdbxPassword(), QStringLiteral("PW41"));
        // The spy inside open() is gone by now. This one starts empty, so its single request is
        // the one caused by the second try.
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.setKdbxPassword("pw41");
        state.confirmKdbxPassword();
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<SettingsState::Dialog>(), SettingsState::CsvImportDialog);
        QCOMPARE(done.size(), 1);
    }

    // A value longer than the editor's field is kept whole; the question says how many.
    void longValuesAreKeptWhole() {
        // Forty letters are more than the name field takes. The second tile, "short", fits, so the
        // question has to count one tile and not two.
        const QString longName = QString(40, QChar('n'));
        const QString path = file("long.kdbx", KdbxWriter::write({stored("", longName, "u", "p", "", false),
                                                                  stored("", "short", "u", "p", "", false)},
                                                                 "pw", cheap()));
        SettingsState state;
        open(state, path, "pw");
        QCOMPARE(state.csvQuestion(),
                 QStringLiteral("Add 2 tiles from \"long.kdbx\" (KeePass)? 1 tile has values "
                                "longer than Tessely's fields; it is kept whole."));
        state.confirmCsvImport();
        QVERIFY(Drain::all());
        QCOMPARE(tiles().first().name, longName);
    }

    // The table serves refusals() and refusalsAreAnswers(). Most rows start from one valid file
    // and change a single thing, so that the expected reason is the one the reader meets. Both
    // tests open the bytes with "pw".
    void refusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = KdbxWriter::write({stored("A", "n", "u", "p", "", false)}, "pw", cheap());
        const qsizetype block = firstBlock(good);
        using namespace KdbxFormat;
        QByteArray flipped = good;
        // A block is a 32-byte HMAC, a 4-byte length and then the data, so offset 5 lies in the
        // HMAC and offset 32 is the start of the length.
        flipped[block + 5] = static_cast<char>(flipped[block + 5] ^ 1); // the block's HMAC, not its data
        QByteArray hugeBlock = good;
        // The little-endian bytes read as 0x7FFFFFF0, which is 2 GiB less 16 bytes: still a
        // positive 32-bit number, but far more than the file holds.
        hugeBlock.replace(block + 32, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
        QByteArray tamperedHeader = good;
        tamperedHeader[good.indexOf(argon2d()) + 20] ^= 1; // inside the salt
        // The bytes ahead of the memory value in the header's KDF parameters: a type byte, the
        // name length 1, the name "M" and the value length 8. The 8-byte little-endian value is
        // appended below, once as the file has it and once as 2 GiB.
        const QByteArray memory = QByteArray("\x05\x01\x00\x00\x00M\x08\x00\x00\x00", 10);
        QByteArray twoGiB = memory;
        appendLe<quint64>(twoGiB, 2ull << 30);
        QByteArray manyPasses = QByteArray("\x05\x01\x00\x00\x00I\x08\x00\x00\x00", 10);
        // The copy has to be taken before a value is appended to either. absurdPasses then gets
        // 2^40, while manyPasses gets 2, the count in cheap(), and serves as the pattern to search
        // for.
        QByteArray absurdPasses = manyPasses;
        appendLe<quint64>(absurdPasses, 1ull << 40);
        appendLe<quint64>(manyPasses, 2);
        QByteArray memoryValue = memory;
        // Must equal the memory in cheap(), or the pattern is not found in the file.
        appendLe<quint64>(memoryValue, 1024 * 1024);
        QByteArray kdb = good;
        kdb[4] = '\x65'; // KeePass 1's second signature
        QByteArray v2 = good;
        // The version follows the two 4-byte signatures, so it starts at offset 8. In
        // little-endian order the minor number 0 comes first, then the major number 2.
        v2.replace(8, 4, QByteArray("\x00\x00\x02\x00", 4));
        QByteArray v31truncated = fileBytes(fixture("kxc-31.kdbx"));
        v31truncated.chop(5);

        QTest::newRow("CSV") << QByteArray("Title,Password\nA,b\n")
                             << refusedText(Refusal::Reason::KdbxNotKeePass);
        QTest::newRow("empty") << QByteArray() << refusedText(Refusal::Reason::KdbxNotKeePass);
        QTest::newRow("KeePass 1") << kdb << refusedText(Refusal::Reason::KdbxNotKeePass);
        QTest::newRow("version 2") << v2 << refusedText(Refusal::Reason::KdbxUnsupportedVersion);
        QTest::newRow("Twofish") << replaced(good, aes256(),
                                             QByteArray::fromHex("ad68f29f576f4bb9a36ad47af965346c"))
                                 << refusedText(Refusal::Reason::KdbxUnknownCipher);
        QTest::newRow("unknown KDF") << replaced(good, argon2d(), QByteArray(16, '\x42'))
                                     << refusedText(Refusal::Reason::KdbxUnknownKdf);
        QTest::newRow("Argon2 memory 2 GiB")
            << replaced(good, memoryValue, twoGiB) << refusedText(Refusal::Reason::KdbxTooDemanding);
        QTest::newRow("Argon2 passes 2^40")
            << replaced(good, manyPasses, absurdPasses) << refusedText(Refusal::Reason::KdbxTooDemanding);
        QTest::newRow("header cut") << good.left(100) << refusedText(Refusal::Reason::KdbxDamaged);
        // Eight of the sixteen bytes of the cipher's id remain, so the field announces more data
        // than the file still has.
        QTest::newRow("header cut inside the cipher")
            << good.left(good.indexOf(aes256()) + 8) << refusedText(Refusal::Reason::KdbxDamaged);
        // The file ends with an empty block of 36 bytes, an HMAC and a zero length. Cutting ten
        // bytes damages that end mark while the data before it is whole.
        QTest::newRow("blocks cut") << good.left(good.size() - 10)
                                    << refusedText(Refusal::Reason::KdbxDamaged);
        QTest::newRow("3.1 blocks cut") << v31truncated << refusedText(Refusal::Reason::KdbxDamaged);
        QTest::newRow("block HMAC") << flipped << refusedText(Refusal::Reason::KdbxDamaged);
        QTest::newRow("block length 2 GiB") << hugeBlock << refusedText(Refusal::Reason::KdbxDamaged);
        QTest::newRow("header changed") << tamperedHeader << refusedText(Refusal::Reason::KdbxDamaged);
        // Written under "other" and opened with "pw". The file itself is intact, so this row has
        // to give the wrong-key answer and not the damaged one.
        QTest::newRow("wrong password")
            << KdbxWriter::write({}, "other", cheap()) << refusedText(Refusal::Reason::KdbxWrongKey);
        // One MiB past the limit once unpacked, though the packed file is small: the size has to
        // be noticed while unpacking.
        QTest::newRow("gzip past 256 MiB")
            << KdbxWriter::seal(gzipOfZeros(257ll << 20, KdbxWriter::innerHeader(QByteArray(64, 'k'))), true,
                                "pw", cheap())
            << refusedText(Refusal::Reason::KdbxTooLarge);
        QTest::newRow("DTD") << sealedXml("<?xml version=\"1.0\"?><!DOCTYPE KeePassFile><KeePassFile/>")
                             << refusedText(Refusal::Reason::KdbxXmlDeclarations);
        // Expanded, the reference would give "aaaa" three times. The expected reason is the same
        // as for the bare DOCTYPE above.
        QTest::newRow("entities") << sealedXml(
                                         "<?xml version=\"1.0\"?><!DOCTYPE K [<!ENTITY a \"aaaa\"><!ENTITY b "
                                         "\"&a;&a;&a;\">]><KeePassFile>&b;</KeePassFile>")
                                  << refusedText(Refusal::Reason::KdbxXmlDeclarations);
        QTest::newRow("broken XML") << sealedXml("<KeePassFile><Root><Group>")
                                    << refusedText(Refusal::Reason::KdbxBadXml);
        // Well-formed XML, but the root element is not KeePassFile.
        QTest::newRow("not KeePass XML") << sealedXml("<html/>") << refusedText(Refusal::Reason::KdbxBadXml);
        // An inner header field that claims 0x7FFFFFFF bytes with none behind it.
        QTest::newRow("inner header length")
            << KdbxWriter::seal(KdbxCrypto::gzip(QByteArray("\x01\xFF\xFF\xFF\x7F", 5)), true, "pw", cheap())
            << refusedText(Refusal::Reason::KdbxDamaged);
    }

    // Each refusal: its sentence, no question, and the vault file keeps every byte.
    void refusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The marker of replaced(): a row whose pattern was missing stops here instead of passing
        // as a file that is not KeePass.
        QVERIFY(!bytes.startsWith("pattern not found"));
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        DB::shutdown();
        const QByteArray vaultBefore = fileBytes(DB::databasePath());
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        const auto dialogs = open(state, file("bad.kdbx", bytes), "pw");
        QCOMPARE(dialogs, QList<SettingsState::Dialog>{SettingsState::KdbxPasswordDialog});
        QCOMPARE(messages(), QStringList{message});
        // Only a wrong key keeps the dialog for another try.
        QCOMPARE(done.size(), message == refusedText(Refusal::Reason::KdbxWrongKey) ? 0 : 1);
        DB::shutdown();
        QCOMPARE(fileBytes(DB::databasePath()), vaultBefore);
    }

    // The same files read by the model: each refusal is the answer, never an exception, and says
    // nothing was planned.
    void refusalsAreAnswers_data() { refusals_data(); }
    void refusalsAreAnswers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        DB::PlannedImport planned;
        try {
            // Calls the model without Settings; the empty last argument stands for no key file.
            planned = awaitTask(DB::planKdbxImport(file("bad.kdbx", bytes), QStringLiteral("pw"), QString()));
        } catch (const std::exception& thrown) {
            QFAIL(thrown.what());
        }
        QCOMPARE(planned.outcome.ending(), TransferOutcome::Refused);
        // The refusal is checked before the next line dereferences it.
        QVERIFY(planned.outcome.refusal());
        QCOMPARE(FailureText::refusal(*planned.outcome.refusal()), message);
        QVERIFY(planned.plan.tiles.isEmpty());
    }

    void keyFilesInThePlan_data() {
        QTest::addColumn<QByteArray>("keyFile");
        // The ending is carried as an int, so the enum is converted in the rows and again where
        // the test compares it.
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("message");
        // A version 2 XML key file whose checksum does not match its key.
        const QByteArray badChecksum =
            "<KeyFile><Meta><Version>2.0</Version></Meta><Key><Data Hash=\"00000000\">"
            "00112233 44556677 8899AABB CCDDEEFF 00112233 44556677 8899AABB CCDDEEFF"
            "</Data></Key></KeyFile>";
        QTest::newRow("its key file")
            << fileBytes(fixture("raw32.key")) << int(TransferOutcome::Done) << QString();
        QTest::newRow("XML key file, checksum broken") << badChecksum << int(TransferOutcome::Refused)
                                                       << refusedText(Refusal::Reason::KdbxKeyFileUnreadable);
        QTest::newRow("another key file") << fileBytes(fixture("hex64.key")) << int(TransferOutcome::Refused)
                                          << refusedText(Refusal::Reason::KdbxWrongKey);
    }

    // A key file is read into the key, or refused as unreadable, before the file is opened.
    void keyFilesInThePlan() {
        QFETCH(QByteArray, keyFile);
        QFETCH(int, ending);
        QFETCH(QString, message);
        // A row without key bytes would no longer test its key file, so it stops here.
        QVERIFY(!keyFile.isEmpty());
        const DB::PlannedImport planned = awaitTask(DB::planKdbxImport(
            fixture("kxc-41-raw32.kdbx"), QStringLiteral("pwkey"), file("chosen.key", keyFile)));
        QCOMPARE(int(planned.outcome.ending()), ending);
        if (ending == TransferOutcome::Done) {
            QCOMPARE(planned.plan.tiles.size(), 4);
            return;
        }
        QVERIFY(planned.outcome.refusal());
        QCOMPARE(FailureText::refusal(*planned.outcome.refusal()), message);
        QVERIFY(planned.plan.tiles.isEmpty());
    }

    // The export: the save dialog first ("Tessely.kdbx"), then the two passwords, then the file
    // beside nothing else, mode 0600, that our reader and KeePassXC open.
    void exportFromSettings() {
        // The second tile's notes hold URL and TOTP lines in the form the import writes. The
        // export has to turn them back into fields of the entry, which is checked further down.
        for (const Tile& t : {stored("", "Router", "admin", "r0uter", "", false),
                              stored("INTERNET", "Mail", "ann", "m@il ✓",
                                     "note\nURL: https://mail.example.org\nTOTP: "
                                     "JBFHX9CSUMMI2IFV",
                                     false)})
            awaitTask(DB::createTile(t));
        m_fakes.fileChooser.nextSave = QDir(m_dir).filePath("backup");
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.activate(SettingsRowModel::ExportKdbx);
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<SettingsState::Dialog>(), SettingsState::KdbxExportDialog);
        QCOMPARE(m_fakes.fileChooser.saveTitles, QStringList{"Export as KeePass"});
        QCOMPARE(m_fakes.fileChooser.proposedNames, QStringList{"Tessely.kdbx"});

        // Three tries in a row: no password, a repeat that differs in the case of its last letter,
        // and a matching repeat. The first two only set the error text and leave the dialog open.
        state.confirmKdbxExport();
        QCOMPARE(state.exportErrorText(), QStringLiteral("Enter a password."));
        state.setExportPassword("s3cret");
        state.setExportRepeat("s3creT");
        state.confirmKdbxExport();
        QCOMPARE(state.exportErrorText(), QStringLiteral("The passwords do not match."));
        QVERIFY(done.isEmpty());
        state.setExportRepeat("s3cret");
        state.confirmKdbxExport();
        QCOMPARE(done.size(), 1);
        QVERIFY(state.exportPassword().isEmpty() && state.exportRepeat().isEmpty());
        QVERIFY(messages().isEmpty()); // not before the file is in place
        QTRY_COMPARE(messages(), QStringList{"KeePass file saved."});

        const QString path = QDir(m_dir).filePath("backup.kdbx");
        // Hidden files are listed as well, so a temporary file left beside the export would show
        // up here.
        QCOMPARE(QDir(m_dir).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.kdbx"});
        QCOMPARE(mode(path), 0600);
        QList<KdbxEntry> entries;
        // The reader answers with a refusal or with nothing, and fills entries through its last
        // argument; the negation therefore means that it was read.
        QVERIFY(!KdbxReader::read(fileBytes(path), KdbxKey("s3cret", std::nullopt), entries));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].group, QStringLiteral("INTERNET"));
        QCOMPARE(entries[1].url, QStringLiteral("https://mail.example.org"));
        QCOMPARE(entries[1].notes, QStringLiteral("note"));
        // The bare secret from the TOTP line has become part of a longer value with a "secret="
        // parameter.
        QVERIFY(entries[1].otp.contains("secret=JBFHX9CSUMMI2IFV"));

        const QString cli = QStandardPaths::findExecutable("keepassxc-cli");
        // By now the export has been checked with our own reader; the skip leaves out just the
        // outside program.
        if (cli.isEmpty())
            QSKIP("keepassxc-cli is not installed (Debian: keepassxc): KeePassXC's reading of the export is "
                  "not checked");
        QProcess p;
        p.start(cli, {"ls", "-R", "-q", path});
        // The program reads the password from standard input. Closing the channel marks the end of
        // input, so it cannot wait for more until the timeout.
        p.write("s3cret\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        // "Router" has no category and stands at the root; "Mail" is indented under the group made
        // from its category.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Router", "INTERNET/", "  Mail"}));
    }

    // Cancelling the save dialog or the password dialog writes nothing and says nothing.
    void exportCancelled() {
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::ExportKdbx);
        // No save path has been set, so the fake chooser answers as if cancelled. Waiting until it
        // was asked and then draining makes the empty spy below meaningful: the dialog did not
        // come, and is not merely late.
        QTRY_COMPARE(m_fakes.fileChooser.saveTitles.size(), 1);
        QVERIFY(Drain::all());
        QVERIFY(requested.isEmpty());
        m_fakes.fileChooser.nextSave = QDir(m_dir).filePath("x.kdbx");
        state.activate(SettingsRowModel::ExportKdbx);
        QTRY_COMPARE(requested.size(), 1);
        state.setExportPassword("a");
        state.cancelKdbxExport();
        QVERIFY(state.exportPassword().isEmpty());
        QVERIFY(Drain::all());
        QVERIFY(QDir(m_dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(messages().isEmpty());
    }

    // A name that leads to the vault itself is refused as an answer, not a failure; the vault stays.
    void exportNeverOverTheVault() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        DB::shutdown();
        const QByteArray before = fileBytes(DB::databasePath());
        const QString link = QDir(m_dir).filePath("vault.kdbx");
        // The chosen name lies in another folder and is a symbolic link, so comparing path texts
        // alone would not show that it leads to the vault.
        QVERIFY(QFile::link(QFileInfo(DB::databasePath()).absoluteFilePath(), link));
        m_fakes.fileChooser.nextSave = link;
        SettingsState state;
        state.activate(SettingsRowModel::ExportKdbx);
        QTRY_COMPARE(m_fakes.fileChooser.saveTitles.size(), 1);
        QVERIFY(Drain::all());
        state.setExportPassword("pw");
        state.setExportRepeat("pw");
        state.confirmKdbxExport();
        QTRY_VERIFY(!state.kdbxBusy());
        QVERIFY(Drain::all());
        QCOMPARE(messages(), QStringList{QStringLiteral("Choose another place: this is the vault itself.")});
        QVERIFY2(m_unhandled.isEmpty(), qPrintable(m_unhandled.value(0)));
        DB::shutdown();
        QCOMPARE(fileBytes(DB::databasePath()), before);
        // The link has not been replaced by a file either, as a rename onto its name would have
        // done.
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // The model answers the refusal: nothing is thrown and nothing is written.
    void exportOntoTheVaultIsAnAnswer() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        DB::shutdown();
        const QByteArray before = fileBytes(DB::databasePath());
        TransferOutcome outcome;
        try {
            outcome = awaitTask(DB::exportKdbx(DB::databasePath(), QStringLiteral("pw"), cheap()));
        } catch (const std::exception& thrown) {
            QFAIL(thrown.what());
        }
        QCOMPARE(outcome.ending(), TransferOutcome::Refused);
        QVERIFY(outcome.refusal());
        QCOMPARE(outcome.refusal()->reason, Refusal::Reason::ExportOntoVault);
        DB::shutdown();
        QCOMPARE(fileBytes(DB::databasePath()), before);
        // The counterpart: the same call onto an existing empty file elsewhere ends in Done, so
        // the refusal above comes from the place and not from the other arguments.
        QCOMPARE(awaitTask(DB::exportKdbx(file("other.kdbx", {}), QStringLiteral("pw"), cheap())).ending(),
                 TransferOutcome::Done);
    }
};

TESSELY_TEST_MAIN(KdbxTransferTest)
#include "tst_kdbx_transfer.moc"
