// Emoji in names, notes and the finder draw from the system's emoji font (Debian's Noto Color Emoji)
// after the embedded fonts, in colour where the scene graph can: Qt Quick's text as the screens set
// it, grabbed from a real window, holds the emoji's colours and no empty box.

#include "TestEnv.h"
#include "app/theme/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {
// Pixels clearly coloured (not white, black or grey) in `image` within `area`.
int colouredPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread =
                qMax(qMax(c.red(), c.green()), c.blue()) - qMin(qMin(c.red(), c.green()), c.blue());
            if (spread > 60)
                ++count;
        }
    }
    return count;
}
} // namespace

class TestEmoji : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Fonts::load()); }
    void quickTextDrawsEmojiInColour_data();
    void quickTextDrawsEmojiInColour();
};

void TestEmoji::quickTextDrawsEmojiInColour_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("Text (a card's name)") << QStringLiteral("Text");
    QTest::newRow("TextEdit (the notes)") << QStringLiteral("TextEdit");
    QTest::newRow("TextInput (a field, the finder)") << QStringLiteral("TextInput");
}

void TestEmoji::quickTextDrawsEmojiInColour() {
    QFETCH(QString, type);
    if (QFontDatabase::styles(QStringLiteral("Noto Color Emoji")).isEmpty())
        QSKIP("the system has no emoji font (Debian: fonts-noto-color-emoji)");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
import QtQuick
Window {
    width: 320; height: 80; visible: true; color: "white"
    %1 {
        objectName: "text"
        x: 8; y: 8
        text: "🚀"
        color: "black"
        font.family: "%2"
        font.pixelSize: 48
    }
})")
                          .arg(type, Fonts::family())
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* text = window->findChild<QQuickItem*>(QStringLiteral("text"));
    QVERIFY(text);
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(!(shot = window->grabWindow()).isNull(), 5000);
    const QRect area = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()))
                           .toAlignedRect()
                           .intersected(QRect(QPoint(0, 0), shot.size() / shot.devicePixelRatio()));
    const int coloured = colouredPixels(shot, area);
    // The rocket is red, blue and grey; an empty box would be black lines on white.
    QVERIFY2(coloured > 100, qPrintable(QStringLiteral("%1 coloured pixels").arg(coloured)));
}

TESSELY_TEST_MAIN(TestEmoji)
#include "tst_emoji.moc"
