// The preferences store: in-memory answers, background persistence, first run.
#include "Await.h"
#include "TestEnv.h"
#include "models/preferences/Preferences.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QtTest>

namespace {

// Waits for the asynchronous getInstance() and hands back a plain pointer. Tests call it again
// after every resetInstance() instead of reusing a pointer from before the reset.
Preferences* store() {
    return awaitTask(Preferences::getInstance());
}

// Reads the file itself, because QSettings objects in one process share unsaved values and would
// show a write before it is on disk. A file that cannot be opened gives an empty array, so a
// polling caller just tries again.
QByteArray storedText() {
    QFile f(QSettings().fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A restart is played by resetInstance() followed by store(): the new instance can only know what
// the earlier one handed over to QSettings.
class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so no row sees what
    // another one wrote.
    void init() { TestEnv::clearPreferences(); }

    void keyNames() {
        // The names are spelled out because they are the keys in the settings file: a renamed key
        // would no longer find values stored under the old name.
        QCOMPARE(Preferences::ShowTileIcon, QStringLiteral("Setting_ShowTileIcon"));
        QCOMPARE(Preferences::ShowFavoriteButton, QStringLiteral("Setting_ShowFavoriteButton"));
        QCOMPARE(Preferences::UseHaptic, QStringLiteral("Setting_UseHaptic"));
        QCOMPARE(Preferences::TileEditing, QStringLiteral("TileEditing"));
    }

    void storeLivesInTheTestLocation() {
        // Were the path outside the test root, the tests would write to settings that are not
        // theirs. The path is printed on failure.
        QVERIFY2(QSettings().fileName().startsWith(TestEnv::root()), qPrintable(QSettings().fileName()));
    }

    void firstRunHoldsNothing() {
        Preferences* p = store();
        for (const QString& key : {Preferences::ShowTileIcon, Preferences::ShowFavoriteButton,
                                   Preferences::UseHaptic, Preferences::TileEditing}) {
            QVERIFY(!p->containsKey(key));
            QVERIFY(!p->getBool(key).has_value());
            // getBoolOr() answers true for an absent key unless told otherwise, while getBool()
            // keeps "absent" apart from "false".
            QVERIFY(p->getBoolOr(key));
            QVERIFY(!p->getBoolOr(key, false));
        }
    }

    void oneSharedInstance() {
        Preferences* first = store();
        first->setBool(Preferences::UseHaptic, false);
        Preferences* second = store();
        QCOMPARE(second, first);
        QCOMPARE(second->getBool(Preferences::UseHaptic), std::optional<bool>(false));
    }

    void writeIsVisibleAtOnceAndSurvivesRestart_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("value");
        QTest::newRow("icon off") << Preferences::ShowTileIcon << false;
        QTest::newRow("favorite off") << Preferences::ShowFavoriteButton << false;
        QTest::newRow("haptic on") << Preferences::UseHaptic << true;
        QTest::newRow("haptic off") << Preferences::UseHaptic << false;
        QTest::newRow("editing false") << Preferences::TileEditing << false;
    }
    void writeIsVisibleAtOnceAndSurvivesRestart() {
        QFETCH(QString, key);
        QFETCH(bool, value);
        Preferences* p = store();
        // The opposite goes in first, so the second write has to replace an entry. For "icon off"
        // that is true, then false; a store keeping the first answer fails.
        p->setBool(key, !value);
        p->setBool(key, value);
        QCOMPARE(p->getBool(key), std::optional<bool>(value));
        QVERIFY(p->containsKey(key));
        // No sync() comes first: a write still pending at this moment has to outlive the instance.
        Preferences::resetInstance();
        QCOMPARE(store()->getBool(key), std::optional<bool>(value));
    }

    void writeReachesDiskInTheBackground() {
        // The check below polls while it runs the event loop, so text without the entry only means
        // another try until the timeout.
        store()->setBool(Preferences::ShowTileIcon, false);
        // Nobody calls sync(): the store writes on its own once the event loop runs.
        QTRY_VERIFY(storedText().contains("Setting_ShowTileIcon=false"));
    }

    void onlyWrittenKeysArePresent() {
        Preferences* p = store();
        // init() emptied the store, so the key is absent here and true gets written.
        if (!p->containsKey(Preferences::UseHaptic))
            p->setBool(Preferences::UseHaptic, true);
        p->setBool(Preferences::TileEditing, false);
        // Brings the settings up to date before a separate QSettings object lists the keys.
        p->sync();
        QStringList keys = QSettings().allKeys();
        // The order of allKeys() is not relied on. Sorted, "Setting_UseHaptic" comes before
        // "TileEditing", which is the order expected below.
        keys.sort();
        QCOMPARE(keys, QStringList({Preferences::UseHaptic, Preferences::TileEditing}));
        Preferences::resetInstance();
        p = store();
        // Asking about a key, or loading the store, must not leave a default behind for it.
        QVERIFY(!p->containsKey(Preferences::ShowTileIcon));
        QVERIFY(!p->containsKey(Preferences::ShowFavoriteButton));
        QCOMPARE(p->getBool(Preferences::UseHaptic), std::optional<bool>(true));
        QCOMPARE(p->getBool(Preferences::TileEditing), std::optional<bool>(false));
    }

    void loadsEveryStoredEntry() {
        {
            // These entries bypass the store, as if an earlier run had left them. The texts "true"
            // and "false" matter because an INI file keeps booleans as text, so the loader has to
            // turn these two words back into booleans.
            QSettings settings;
            settings.setValue(Preferences::ShowTileIcon, false);
            settings.setValue(Preferences::ShowFavoriteButton, QStringLiteral("true"));
            settings.setValue(Preferences::UseHaptic, QStringLiteral("false"));
            settings.setValue(QStringLiteral("Other"), QStringLiteral("not a boolean"));
            settings.sync();
        }
        // An instance loaded before these entries were written could answer from memory; the reset
        // forces a new load.
        Preferences::resetInstance();
        Preferences* p = store();
        QCOMPARE(p->getBool(Preferences::ShowTileIcon), std::optional<bool>(false));
        QCOMPARE(p->getBool(Preferences::ShowFavoriteButton), std::optional<bool>(true));
        QCOMPARE(p->getBool(Preferences::UseHaptic), std::optional<bool>(false));
        // A text is no boolean; it is kept as the text it is.
        QCOMPARE(p->getBool(QStringLiteral("Other")), std::nullopt);
        QCOMPARE(p->getText(QStringLiteral("Other")),
                 std::optional<QString>(QStringLiteral("not a boolean")));
        // The word "true" was loaded as a boolean, so the text getter finds nothing: an entry is
        // either a boolean or a text.
        QCOMPARE(p->getText(Preferences::ShowFavoriteButton), std::nullopt);
    }

    // The theme choice is a text; it survives a restart, and a boolean written over it replaces it.
    void textValuesSurviveARestart() {
        Preferences* p = store();
        QCOMPARE(p->getText(Preferences::Theme), std::nullopt);
        QVERIFY(!p->containsKey(Preferences::Theme));
        p->setText(Preferences::Theme, QStringLiteral("dark"));
        QVERIFY(p->containsKey(Preferences::Theme));
        p->sync();
        Preferences::resetInstance();
        p = store();
        QCOMPARE(p->getText(Preferences::Theme), std::optional<QString>(QStringLiteral("dark")));
        // Once store() has waited for the load, loadedNow() gives the same instance without
        // waiting.
        QCOMPARE(Preferences::loadedNow(), p);
        p->setBool(Preferences::Theme, true);
        QCOMPARE(p->getText(Preferences::Theme), std::nullopt);
        QCOMPARE(p->getBool(Preferences::Theme), std::optional<bool>(true));
    }

    // Register and Login read the haptic preference; only they store its default, and only when
    // it is absent.
    void useHapticStoringDefault_data() {
        QTest::addColumn<std::optional<bool>>("stored");
        QTest::addColumn<bool>("read");
        // An empty optional stands for a key that was never written, which is not the same as a
        // stored false.
        QTest::newRow("absent: true, and stored") << std::optional<bool>() << true;
        QTest::newRow("stored true") << std::optional<bool>(true) << true;
        QTest::newRow("stored false stays false") << std::optional<bool>(false) << false;
    }
    void useHapticStoringDefault() {
        QFETCH(std::optional<bool>, stored);
        QFETCH(bool, read);
        Preferences* p = store();
        if (stored)
            p->setBool(Preferences::UseHaptic, *stored);
        QCOMPARE(p->useHapticStoringDefault(), read);
        // Whatever the call returned must now be stored: true where the key was absent, and the
        // user's own false left untouched.
        QCOMPARE(p->getBool(Preferences::UseHaptic), std::optional<bool>(read));
        p->sync();
        QCOMPARE(QSettings().allKeys(), QStringList{Preferences::UseHaptic});
    }

    void clearingTheStoreForgetsValues() {
        store()->setBool(Preferences::UseHaptic, false);
        TestEnv::clearPreferences();
        // Both sides must be empty. A false still held in memory would make containsKey() true
        // even with the settings cleared.
        QVERIFY(!store()->containsKey(Preferences::UseHaptic));
        QVERIFY(QSettings().allKeys().isEmpty());
    }
};

TESSELY_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
