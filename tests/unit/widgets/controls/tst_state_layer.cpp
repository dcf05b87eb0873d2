#include "TestEnv.h"
#include "widgets/controls/StateLayer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>

// Hover, focus and press feedback is drawn on the control, clipped to its shape, by one item that
// every scene graph draws alike (the style's own ripple lands in the window's corner with the
// software scene graph).
class TestStateLayer : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_root;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_root.get()); }
    QQuickItem* item(const QString& name) const { return m_root->findChild<QQuickItem*>(name); }
    static int distance(QRgb a, QRgb b) {
        return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
    }
    static StateLayer* layerOf(QQuickItem* control) {
        const auto layers = control->findChildren<StateLayer*>();
        return layers.size() == 1 ? layers.first() : nullptr;
    }
    // The largest change between two pictures inside `area`.
    static int changeIn(const QImage& a, const QImage& b, const QRect& area) {
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                most = std::max(most, distance(a.pixel(x, y), b.pixel(x, y)));
        return most;
    }

private slots:
    void initTestCase() {
        // Before any window exists: the scene graph that draws without OpenGL.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    void tintByState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<qreal>("opacity");
        QTest::addRow("idle") << true << false << false << 0.0;
        QTest::addRow("hovered") << true << true << false << 0.08;
        QTest::addRow("focused") << true << false << true << 0.10;
        QTest::addRow("hovered and focused") << true << true << true << 0.10;
        QTest::addRow("disabled, hovered") << false << true << true << 0.0;
    }
    void tintByState() {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(bool, focused);
        QFETCH(qreal, opacity);
        QCOMPARE(StateLayer::targetOpacity(enabled, hovered, focused), opacity);
    }

    // The picture keeps to the rounded shape: nothing in the corners, the tint inside, the ripple
    // around its centre only, and a grown ripple everywhere in the shape.
    void pictureKeepsToTheShape() {
        const QSize size(100, 40);
        const QImage hover = StateLayer::render(size, 1, 20, Qt::black, 0.08, {}, 0, 0);
        QCOMPARE(hover.size(), size);
        QCOMPARE(qAlpha(hover.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(hover.pixel(99, 39)), 0);
        QVERIFY(qAbs(qAlpha(hover.pixel(50, 20)) - 20) <= 1);
        QVERIFY(qAbs(qAlpha(hover.pixel(50, 1)) - 20) <= 1);

        const QImage small = StateLayer::render(size, 1, 20, Qt::black, 0, QPointF(20, 20), 12, 1);
        QVERIFY(qAbs(qAlpha(small.pixel(20, 20)) - 26) <= 1);
        QCOMPARE(qAlpha(small.pixel(80, 20)), 0);

        const QImage grown = StateLayer::render(size, 1, 20, Qt::black, 0, QPointF(20, 20), 200, 1);
        QVERIFY(qAbs(qAlpha(grown.pixel(95, 20)) - 26) <= 1);
        QCOMPARE(qAlpha(grown.pixel(0, 0)), 0);

        // At a device pixel ratio of 2 the picture has twice the pixels.
        QCOMPARE(StateLayer::render(size, 2, 20, Qt::black, 0.08, {}, 0, 0).size(), size * 2);
    }

    // Hovered and then pressed, each control shows its feedback on itself and nowhere else (in
    // particular not in the window's top-left corner), with the software scene graph.
    void feedbackOnTheControl_data() {
        QTest::addColumn<QString>("control");
        // A point of the layer's shape away from the control's text, glyph or box.
        QTest::addColumn<QPointF>("inside");
        QTest::addRow("list row") << QStringLiteral("row") << QPointF(6, 24);
        QTest::addRow("icon button") << QStringLiteral("iconButton") << QPointF(20, 4);
        QTest::addRow("text button") << QStringLiteral("textButton") << QPointF(20, 8);
        QTest::addRow("check box") << QStringLiteral("checkBox") << QPointF(20, 4);
    }
    void feedbackOnTheControl() {
        QFETCH(QString, control);
        QFETCH(QPointF, inside);
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Tessely\n"
            "Window {\n"
            "  width: 400; height: 500; visible: true; color: Theme.surface\n"
            "  ListRow { objectName: 'row'; x: 100; y: 200; width: 250; text: 'Row';"
            "    hoverEnabled: true }\n"
            "  IconButtonTip { objectName: 'iconButton'; x: 300; y: 300; iconName: 'menu';"
            "    hoverEnabled: true }\n"
            "  AppButton { objectName: 'textButton'; x: 100; y: 400; text: 'Cancel'; flat: true;"
            "    hoverEnabled: true }\n"
            "  AppCheckBox { objectName: 'checkBox'; x: 300; y: 400; hoverEnabled: true;"
            "    nextCheckState: function() { return checkState } }\n"
            "}\n",
            QUrl(QStringLiteral("qrc:/feedback.qml")));
        m_root.reset(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
        QCOMPARE(window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QTRY_VERIFY(window()->isExposed());
        QQuickItem* target = item(control);
        QVERIFY(target);
        StateLayer* layer = layerOf(target);
        QVERIFY2(layer, "one state layer in the control");
        const QImage plain = window()->grabWindow();

        // The layer's own area in the window, the corner where a misplaced ripple lands, and a
        // band around the control.
        const QRect shape =
            layer->mapRectToScene(QRectF(0, 0, layer->width(), layer->height())).toAlignedRect();
        const QRect corner(0, 0, 60, 60);
        const QRect outside = shape.adjusted(-12, -12, 12, 12);
        const QPoint probe = layer->mapToScene(inside).toPoint();
        QVERIFY(shape.contains(probe));
        const QPoint centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();

        QTest::mouseMove(window(), centre);
        QTRY_VERIFY(layer->hovered() && qFuzzyCompare(layer->layerOpacity(), StateLayer::hoverOpacity) &&
                    !layer->animating());
        const QImage hovered = window()->grabWindow();
        QVERIFY2(
            distance(hovered.pixel(probe), plain.pixel(probe)) >= 10,
            qPrintable(
                QStringLiteral("hover tint %1").arg(distance(hovered.pixel(probe), plain.pixel(probe)))));
        QCOMPARE(changeIn(plain, hovered, corner), 0);
        // Nothing outside the shape changed: only the ring between the shape and 12 px around it is
        // looked at (the tooltip of an icon button may show farther away).
        for (const QPoint& at :
             {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
            QCOMPARE(distance(hovered.pixel(at), plain.pixel(at)), 0);

        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_VERIFY(layer->pressed() && !layer->animating());
        const QImage pressed = window()->grabWindow();
        QVERIFY2(distance(pressed.pixel(probe), plain.pixel(probe)) >
                     distance(hovered.pixel(probe), plain.pixel(probe)),
                 "the ripple adds to the hover tint");
        QCOMPARE(changeIn(plain, pressed, corner), 0);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_VERIFY(!layer->pressed() && !layer->animating());
        const QImage released = window()->grabWindow();
        QVERIFY(distance(released.pixel(probe), hovered.pixel(probe)) <= 2);
    }

    // None of our shared controls keeps the style's ripple.
    void noStyleRipple() {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tessely\n"
                          "Window {\n"
                          "  width: 400; height: 500; visible: true\n"
                          "  Column {\n"
                          "    ListRow { text: 'Row' }\n"
                          "    IconButtonTip { iconName: 'menu' }\n"
                          "    AppButton { text: 'Save' }\n"
                          "    AppCheckBox {}\n"
                          "    PasswordGeneratorPanel { width: 300; generator: null }\n"
                          "  }\n"
                          "  AppMenu { objectName: 'menu'; AppMenuItem { text: 'Import' } }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/ripples.qml")));
        m_root.reset(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
        QObject* menu = m_root->findChild<QObject*>(QStringLiteral("menu"));
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        int layers = 0;
        QList<QQuickItem*> items;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* from) {
            for (QQuickItem* child : from->childItems()) {
                items << child;
                collect(child);
            }
        };
        collect(window()->contentItem());
        for (const QQuickItem* each : items) {
            QVERIFY2(qstrcmp(each->metaObject()->className(), "QQuickMaterialRipple") != 0,
                     "a control keeps the style's ripple");
            if (qobject_cast<const StateLayer*>(each))
                ++layers;
        }
        // Row, icon button, text button, check box, the generator's three rows, three boxes and its
        // slider and its button, and the menu item.
        QVERIFY2(layers >= 13, qPrintable(QString::number(layers)));
    }

    void cleanup() { m_root.reset(); }
};

TESSELY_TEST_MAIN(TestStateLayer)
#include "tst_state_layer.moc"
