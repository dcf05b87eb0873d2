// When the vault counts as registered, for every answer the owner row can give.
#include "TestEnv.h"
#include "models/records/OwnerRule.h"
#include "models/records/User.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
// Only name and password vary between rows; the id is always 1.
User owner(const QString& username, const QString& password) {
    User user;
    user.id = 1;
    user.username = username;
    user.password = password;
    return user;
}
} // namespace

// Lets a list of users travel through a test data column. It has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<User>)

class TestOwnerRule : public QObject {
    Q_OBJECT

private slots:
    void isRegistered_data() {
        QTest::addColumn<QList<User>>("owners");
        QTest::addColumn<bool>("registered");
        // Streams the values in the order the columns were added, which QTest requires.
        const auto answer = [](const char* name, const QList<User>& owners, bool registered) {
            QTest::newRow(name) << owners << registered;
        };
        answer("no owner row", {}, false);
        // The name has no say: "Ann" without a password is not registered, while an empty name
        // with "abc" is.
        answer("empty master password", {owner("Ann", "")}, false);
        answer("empty name, no password", {owner("", "")}, false);
        answer("master password", {owner("Ann", "abc")}, true);
        answer("empty name, master password", {owner("", "abc")}, true);
        // A password of spaces is a password: registration trims, a vault from elsewhere may not.
        answer("password of one space", {owner("Ann", " ")}, true);
        // Bob's "abc" does not help when Ann's empty password comes first, so a rule that searched
        // all rows would fail here.
        answer("the first row decides, empty", {owner("Ann", ""), owner("Bob", "abc")}, false);
        answer("the first row decides, set", {owner("Ann", "abc"), owner("Bob", "")}, true);
    }
    void isRegistered() {
        QFETCH(QList<User>, owners);
        QFETCH(bool, registered);
        QCOMPARE(OwnerRule::isRegistered(owners), registered);
    }
};

TESSELY_TEST_MAIN(TestOwnerRule)
#include "tst_owner_rule.moc"
