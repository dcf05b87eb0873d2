// What Home shows, decided from its flags without the database: title, body, drawer entries, the
// card look, and that each derived value is announced exactly when it changes.
#include "TestEnv.h"
#include "platform/services/Platform.h"
#include "screens/home/HomeFlags.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

// Every test builds a fresh HomeFlags, brings it to a state through its setters and compares
// derived values or signal counts. Most of the cases are written as short text steps that apply()
// turns into setter calls.
class TestHomeFlags : public QObject {
    Q_OBJECT

    // "categories" / "filter:X" / "filterOff" / "home" / "delete" / "tiles:N" / "categoryList:A,B".
    static void apply(HomeFlags& view, const QString& step) {
        // Everything after the first colon: "tiles:2" gives "2", and a step without a colon gives
        // an empty string. The prefixes tested below include the colon, so "filterOff" is never
        // taken for "filter:X". "delete" toggles, so giving it twice ends where it began.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step == QLatin1String("categories"))
            view.setView(true, false, QString());
        else if (step.startsWith(QLatin1String("filter:")))
            view.setView(false, true, arg);
        else if (step == QLatin1String("filterOff"))
            view.setFilterOff(QString());
        else if (step == QLatin1String("home"))
            view.setView(false, false, QString());
        else if (step == QLatin1String("delete"))
            view.setDeleteMode(!view.deleteMode());
        else if (step.startsWith(QLatin1String("tiles:")))
            view.setTilesLength(arg.toLongLong());
        else if (step.startsWith(QLatin1String("categoryList:")))
            view.setCategoryList(arg.split(QLatin1Char(','), Qt::SkipEmptyParts));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

private slots:
    // The platform kind is static state, so one set by a test would otherwise carry over into the
    // next.
    void cleanup() { Platform::resetKind(); }

    // With no tiles and no categories the drawer leaves out Delete and Categories, while the card
    // look starts with icon and heart both on. The cardLook test builds on these defaults.
    void startsAsAnEmptyHome() {
        HomeFlags view;
        QCOMPARE(view.title(), QStringLiteral("HOME"));
        QCOMPARE(view.bodyView(), HomeFlags::Banner);
        QCOMPARE(view.drawerEntries(), (QStringList{"Add", "Home", "Settings", "Password health"}));
        QVERIFY(view.heartShown());
        QVERIFY(view.showTileIcon());
    }

    void shows_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<HomeFlags::Body>("body");
        QTest::addColumn<QStringList>("entries");
        // The full drawer in its display order. The lists are compared element by element, so a
        // moved entry fails as surely as a missing one.
        const QStringList all{"Add", "Delete", "Home", "Categories", "Settings", "Password health"};
        // The title follows the chosen view even when the body does not: without tiles the banner
        // takes the place of the categories.
        QTest::newRow("empty vault, categories view")
            << QStringList{"categories"} << "CATEGORIES" << HomeFlags::Banner
            << QStringList{"Add", "Home", "Settings", "Password health"};
        QTest::newRow("tiles, no categories")
            << QStringList{"tiles:2"} << "HOME" << HomeFlags::Full
            << QStringList{"Add", "Delete", "Home", "Settings", "Password health"};
        QTest::newRow("one category is enough")
            << QStringList{"tiles:2", "categoryList:MAIL"} << "HOME" << HomeFlags::Full << all;
        QTest::newRow("categories view hides Delete")
            << QStringList{"tiles:2", "categoryList:MAIL", "categories"} << "CATEGORIES"
            << HomeFlags::Categories
            << QStringList{"Add", "Home", "Categories", "Settings", "Password health"};
        QTest::newRow("filtered list keeps Delete")
            << QStringList{"tiles:2", "categoryList:MAIL", "filter:MAIL"} << "MAIL" << HomeFlags::Filtered
            << all;
        QTest::newRow("filter off") << QStringList{"tiles:2", "categoryList:MAIL", "filter:MAIL", "filterOff"}
                                    << "HOME" << HomeFlags::Full << all;
        // The steps pass only the total number of tiles, not how many match the filter. One tile
        // is left, so the body stays Filtered even if none of it is MAIL.
        QTest::newRow("filter emptied by deleting still lists")
            << QStringList{"tiles:2", "filter:MAIL", "tiles:1"} << "MAIL" << HomeFlags::Filtered
            << QStringList{"Add", "Delete", "Home", "Settings", "Password health"};
        // Zero tiles outranks the filter for the body and removes Delete, but the filter is still
        // on, so the title stays MAIL.
        QTest::newRow("last tile gone: banner")
            << QStringList{"tiles:2", "filter:MAIL", "tiles:0"} << "MAIL" << HomeFlags::Banner
            << QStringList{"Add", "Home", "Settings", "Password health"};
    }
    void shows() {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(HomeFlags::Body, body);
        QFETCH(QStringList, entries);
        HomeFlags view;
        // The steps build on each other in one view, so their order is part of the case.
        for (const QString& step : steps)
            apply(view, step);
        QCOMPARE(view.title(), title);
        QCOMPARE(view.bodyView(), body);
        QCOMPARE(view.drawerEntries(), entries);
    }

    // Each derived value is announced when, and only when, it changed.
    void announcesOnlyChanges_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("bodyChanges");
        QTest::addColumn<int>("entryChanges");
        QTest::addColumn<int>("viewChanges");
        // From 0 to 1 tile the body goes from Banner to Full and the drawer gains Delete, one
        // signal each. The view itself was not switched, hence 0.
        QTest::newRow("first tile") << QStringList{} << "tiles:1" << 1 << 1 << 0;
        QTest::newRow("one more tile") << QStringList{"tiles:1"} << "tiles:2" << 0 << 0 << 0;
        QTest::newRow("same count") << QStringList{"tiles:2"} << "tiles:2" << 0 << 0 << 0;
        // The drawer gains Categories, but the body still shows the full list.
        QTest::newRow("first category") << QStringList{"tiles:1"} << "categoryList:MAIL" << 0 << 1 << 0;
        QTest::newRow("same categories")
            << QStringList{"tiles:1", "categoryList:MAIL"} << "categoryList:MAIL" << 0 << 0 << 0;
        // All three change: the body becomes Categories, Delete leaves the drawer, and the view is
        // a different one.
        QTest::newRow("categories view") << QStringList{"tiles:1"} << "categories" << 1 << 1 << 1;
        // The body stays Banner and the drawer was already without Delete, so only the view is
        // announced.
        QTest::newRow("categories view of an empty vault") << QStringList{} << "categories" << 0 << 0 << 1;
        QTest::newRow("home again") << QStringList{} << "home" << 0 << 0 << 0;
        // Delete mode alters none of these three values; it is announced through cardLookChanged,
        // which cardLook counts.
        QTest::newRow("delete mode") << QStringList{"tiles:1"} << "delete" << 0 << 0 << 0;
    }
    void announcesOnlyChanges() {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(int, bodyChanges);
        QFETCH(int, entryChanges);
        QFETCH(int, viewChanges);
        HomeFlags view;
        for (const QString& s : before)
            apply(view, s);
        // The spies are attached after the preparing steps, so they count only what the single
        // step under test emits.
        QSignalSpy body(&view, &HomeFlags::bodyViewChanged);
        QSignalSpy entries(&view, &HomeFlags::drawerEntriesChanged);
        QSignalSpy changed(&view, &HomeFlags::viewChanged);
        apply(view, step);
        QCOMPARE(body.size(), bodyChanges);
        QCOMPARE(entries.size(), entryChanges);
        QCOMPARE(changed.size(), viewChanges);
    }

    void cardLook_data() {
        QTest::addColumn<bool>("showFavoriteButton");
        QTest::addColumn<bool>("deleteMode");
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<bool>("heartShown");
        QTest::addColumn<int>("heartGap");
        QTest::newRow("full list") << true << false << false << true << 10;
        // The filter alone takes the gap from 10 to 0; the heart itself stays.
        QTest::newRow("filtered list: no gap") << true << false << true << true << 0;
        // Hiding the heart does not close its gap, which remains 10.
        QTest::newRow("delete mode hides the heart") << true << true << false << false << 10;
        QTest::newRow("hearts off") << false << false << false << false << 10;
    }
    void cardLook() {
        QFETCH(bool, showFavoriteButton);
        QFETCH(bool, deleteMode);
        QFETCH(bool, filterOn);
        QFETCH(bool, heartShown);
        QFETCH(int, heartGap);
        HomeFlags view;
        // Attached before the first setter, so every departure from the defaults is counted.
        QSignalSpy look(&view, &HomeFlags::cardLookChanged);
        view.setCardLook(true, showFavoriteButton);
        view.setDeleteMode(deleteMode);
        view.setView(false, filterOn, filterOn ? QStringLiteral("MAIL") : QString());
        QCOMPARE(view.heartShown(), heartShown);
        QCOMPARE(view.heartGap(), heartGap);
        QCOMPARE(view.checkBoxGap(), 10);
        // One signal for each setter that really changes something. The icon argument is true, as
        // it is by default, so it adds none: the full list gives 0 + 0 + 0 and delete mode 0 + 1 +
        // 0.
        QCOMPARE(look.size(), int(!showFavoriteButton) + int(deleteMode) + int(filterOn));
    }

    // The view keeps its default flags, which give gaps of 10 in the "full list" row, so the zeros
    // here come from the platform kind alone. It is set before the view is built.
    void noGapsOnPhones() {
        Platform::setKind(Platform::Kind::Android);
        HomeFlags view;
        QCOMPARE(view.heartGap(), 0);
        QCOMPARE(view.checkBoxGap(), 0);
    }
};

TESSELY_TEST_MAIN(TestHomeFlags)
#include "tst_home_flags.moc"
