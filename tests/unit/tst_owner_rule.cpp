// When the vault counts as registered, for every answer the owner row can give.
#include "OwnerRule.h"
#include "TestEnv.h"
#include "User.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
// Every user gets id 1, so in the rows with two owners only the position in the list and the
// fields tell them apart.
User owner(const QString& username, const QString& password) {
    User user;
    user.id = 1;
    user.username = username;
    user.password = password;
    return user;
}
} // namespace

// Lets QList<User> be the type of a test column. It has to stand outside any namespace and before
// the first use in addColumn.
Q_DECLARE_METATYPE(QList<User>)

class TestOwnerRule : public QObject {
    Q_OBJECT

private slots:
    void isRegistered_data() {
        QTest::addColumn<QList<User>>("owners");
        QTest::addColumn<bool>("registered");
        // An empty list has no first row to look at, so it must give false by itself.
        QTest::newRow("no owner row") << QList<User>{} << false;
        QTest::newRow("empty master password") << QList<User>{owner("Ann", "")} << false;
        QTest::newRow("empty name, no password") << QList<User>{owner("", "")} << false;
        QTest::newRow("master password") << QList<User>{owner("Ann", "abc")} << true;
        // Together with the row for an empty name and no password, this shows that the name plays
        // no part.
        QTest::newRow("empty name, master password") << QList<User>{owner("", "abc")} << true;
        // A password of spaces is a password: registration trims, a vault from elsewhere may not.
        QTest::newRow("password of one space") << QList<User>{owner("Ann", " ")} << true;
        // Bob's "abc" does not count, because Ann's empty password comes first.
        QTest::newRow("the first row decides, empty")
            << QList<User>{owner("Ann", ""), owner("Bob", "abc")} << false;
        QTest::newRow("the first row decides, set")
            << QList<User>{owner("Ann", "abc"), owner("Bob", "")} << true;
    }
    void isRegistered() {
        QFETCH(QList<User>, owners);
        QFETCH(bool, registered);
        QCOMPARE(OwnerRule::isRegistered(owners), registered);
    }
};

TESSELY_TEST_MAIN(TestOwnerRule)
#include "tst_owner_rule.moc"
