/*
 * Checks what a length limit leaves in live TextInput and TextEdit items built from inline QML.
 * The data function crosses eight edits with both editor types, so the two kinds must give the
 * same results. For a row, the edited text is set on a fresh editor, refuseExcess gets the text
 * from before the edit and a limit of 5, and the returned flag, the text and the cursor are then
 * compared.
 */
#include "TestEnv.h"
#include "widgets/fields/TextLimit.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

// TextLimit.refuseExcess on both kinds of editor the outlined fields use: what stays of an edit,
// and where the cursor goes.
class TestTextLimit : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;

    // Null when the QML fails to build; the errors go to the log and the caller checks the result.
    std::unique_ptr<QObject> editor(const QByteArray& type) {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\n" + type + " {}\n", QUrl());
        std::unique_ptr<QObject> made(component.create());
        if (!made)
            qWarning() << component.errors();
        return made;
    }

private slots:
    void refuseExcess_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("refused");
        for (const char* type : {"TextInput", "TextEdit"}) {
            // cursor -1: where the editor had it.
            const auto edit = [type](const char* name, const char* before, const char* after,
                                     const char* kept, int cursor, bool refused) {
                QTest::addRow("%s, %s", type, name)
                    << QByteArray(type) << QString::fromUtf8(before) << QString::fromUtf8(after)
                    << QString::fromUtf8(kept) << cursor << refused;
            };
            edit("fits", "ab", "abc", "abc", -1, false);
            edit("typed past the limit", "abcde", "abcdef", "abcde", 5, true);
            // The cut falls on the inserted part: of "1234" only three fit beside a and b, and the
            // cursor ends after the 3, at 4.
            edit("paste in the middle", "ab", "a1234b", "a123b", 4, true);
            // The limit counts visible characters, the cursor UTF-16 units: four letters and one
            // emoji are 5 characters but end at 6.
            edit("emoji kept whole", "abcd", "abcd😀😀", "abcd😀", 6, true);
            edit("letter with its mark", "abcd", "abcde\u0301f", "abcde\u0301", 6, true);
            edit("flag after an emoji kept whole", "abc", "abc😀🇫🇷🇩🇪", "abc😀🇫🇷", 9, true);
            edit("loaded longer, shortened", "abcdefgh", "abcdefg", "abcdefg", -1, false);
            edit("loaded longer, no growth", "abcdefgh", "abcdefghi", "abcdefgh", 8, true);
        }
    }
    void refuseExcess() {
        QFETCH(QByteArray, type);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, kept);
        QFETCH(int, cursor);
        QFETCH(bool, refused);
        const std::unique_ptr<QObject> field = editor(type);
        QVERIFY(field);
        field->setProperty("text", after);
        // Read after the new text is set, since setting it can move the cursor; rows with -1
        // expect the call to leave it there.
        const int cursorBefore = field->property("cursorPosition").toInt();
        TextLimit limit;
        QCOMPARE(limit.refuseExcess(field.get(), before, 5), refused);
        QCOMPARE(field->property("text").toString(), kept);
        QCOMPARE(field->property("cursorPosition").toInt(), cursor < 0 ? cursorBefore : cursor);
    }

    void noEditor() { QVERIFY(!TextLimit().refuseExcess(nullptr, QString(), 5)); }
};

TESSELY_TEST_MAIN(TestTextLimit)
#include "tst_text_limit.moc"
