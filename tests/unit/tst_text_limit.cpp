/*
 * Sets an edited text on a bare TextInput or TextEdit, lets refuseExcess judge it against the text
 * from before the edit and a limit of 5, then reads back the text, the cursor and the returned
 * flag. One table drives both editor types, so they must give the same answers. The editors are
 * made from inline QML by an engine that the test object keeps alive.
 */
#include "TestEnv.h"
#include "TextLimit.h"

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

    // The caller owns the object that create() returns. Bad QML gives null and prints the errors
    // here, so the caller's QVERIFY stops the row.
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
        struct Row {
            const char* name;
            const char* before;
            const char* after;
            const char* kept;
            int cursor; // -1: the editor's own
            bool refused;
        };
        // The limit counts characters as a reader sees them, the cursor counts UTF-16 units: four
        // letters and one emoji are 5 characters but put the cursor at 6. A text already over the
        // limit may shrink, 8 to 7, but not grow, 8 to 9.
        const Row rows[] = {
            {"fits", "ab", "abc", "abc", -1, false},
            {"typed past the limit", "abcde", "abcdef", "abcde", 5, true},
            {"paste in the middle", "ab", "a1234b", "a123b", 4, true},
            {"emoji kept whole", "abcd", "abcd😀😀", "abcd😀", 6, true},
            {"letter with its mark", "abcd", "abcde\u0301f", "abcde\u0301", 6, true},
            {"loaded longer, shortened", "abcdefgh", "abcdefg", "abcdefg", -1, false},
            {"loaded longer, no growth", "abcdefgh", "abcdefghi", "abcdefgh", 8, true},
        };
        for (const char* type : {"TextInput", "TextEdit"})
            for (const Row& row : rows)
                QTest::addRow("%s, %s", type, row.name)
                    << QByteArray(type) << QString::fromUtf8(row.before) << QString::fromUtf8(row.after)
                    << QString::fromUtf8(row.kept) << row.cursor << row.refused;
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
        // Read after the edit and before the limit acts, so rows with -1 prove that an accepted
        // edit leaves the cursor alone.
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
