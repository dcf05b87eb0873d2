/*
 * Checks which scene graph is chosen and how shadows and raised controls look when drawn in
 * software. initTestCase selects the software scene graph before any window is made, and the
 * window tests depend on that. The choice tests work on renderer names and environment variables,
 * and the shape of a shadow is read from an image that ElevationShadow renders. The window tests
 * build inline QML through show, grab the window and compare pixels, so a surface or shadow that
 * is not drawn shows up as a wrong colour.
 */
#include "TestEnv.h"
#include "platform/display/SceneGraphChoice.h"
#include "widgets/page/ElevationShadow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Raised surfaces (dialogs, menus, floating buttons) and their shadows look the same with every
// scene graph, the software one included; and where OpenGL is only a software rasteriser, the
// software scene graph is chosen unless the owner named one.
class TestRaisedSurfaces : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after the engine and so destroyed before it; objects made from QML must not outlive
    // their engine.
    std::unique_ptr<QObject> m_root;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_root.get()); }
    QQuickItem* item(const char* name) const { return m_root->findChild<QQuickItem*>(QLatin1String(name)); }
    // Runs from 0 for white to 765 for black; alpha is not counted.
    static int darkness(QRgb pixel) { return 3 * 255 - qRed(pixel) - qGreen(pixel) - qBlue(pixel); }
    // Builds the window of `body` (after the imports) as the root; empty when it has errors.
    QString show(const char* body, const char* url) {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tessely\n") + body,
                          QUrl(QString::fromLatin1(url)));
        // The new root replaces the one of an earlier test, which is destroyed here. A failed
        // build leaves m_root null, and the returned text then says why.
        m_root.reset(component.create());
        return m_root ? QString() : component.errorString();
    }

private slots:
    void initTestCase() {
        // Before any window exists: the scene graph that has no shader effects.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Lets the engine find the Tessely module among the embedded resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    void choice_data() {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("ownerChose");
        QTest::addColumn<bool>("software");
        QTest::addRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << false << true;
        QTest::addRow("softpipe") << QByteArray("softpipe") << false << true;
        QTest::addRow("old Mesa swrast") << QByteArray("Software Rasterizer") << false << true;
        QTest::addRow("SwiftShader") << QByteArray("Google SwiftShader") << false << true;
        QTest::addRow("Windows GDI") << QByteArray("GDI Generic") << false << true;
        // Same renderer as in the first row, but the owner's own choice wins, so the software
        // scene graph is not forced.
        QTest::addRow("llvmpipe, owner chose")
            << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true << false;
        QTest::addRow("Intel GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false
                                   << false;
        // The name mentions LLVM, as that of llvmpipe does, yet this is a hardware driver: a match
        // on "LLVM" alone would fail this row.
        QTest::addRow("AMD GPU") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)") << false
                                 << false;
        QTest::addRow("virtual GPU") << QByteArray("virgl (Mesa)") << false << false;
        // An empty renderer name does not count as a software rasteriser.
        QTest::addRow("no OpenGL at all") << QByteArray() << false << false;
    }
    void choice() {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, ownerChose);
        QFETCH(bool, software);
        QCOMPARE(SceneGraphChoice::choose(renderer, ownerChose) == SceneGraphChoice::Choice::Software,
                 software);
    }

    void ownerChoiceComesFromTheEnvironment() {
        // The environment belongs to the whole process, so the values are kept here and put back
        // at the end. Both are cleared first, since one set by whoever runs the test would already
        // count as a choice.
        const QByteArray backend = qgetenv("QT_QUICK_BACKEND");
        const QByteArray rhi = qgetenv("QSG_RHI_BACKEND");
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QSG_RHI_BACKEND");
        QVERIFY(!SceneGraphChoice::ownerChose());
        // Either variable alone must count as a choice, so they are set one at a time.
        qputenv("QSG_RHI_BACKEND", "opengl");
        QVERIFY(SceneGraphChoice::ownerChose());
        qunsetenv("QSG_RHI_BACKEND");
        qputenv("QT_QUICK_BACKEND", "software");
        QVERIFY(SceneGraphChoice::ownerChose());
        qunsetenv("QT_QUICK_BACKEND");
        // A variable that was not set reads as empty and stays unset, instead of coming back with
        // an empty value.
        if (!backend.isEmpty())
            qputenv("QT_QUICK_BACKEND", backend);
        if (!rhi.isEmpty())
            qputenv("QSG_RHI_BACKEND", rhi);
    }

    // The shadow lies around the surface, more below it than above (light comes from above), fades
    // out within its extent, and is symmetric left to right.
    void shadowShape() {
        const int elevation = 6;
        const int extent = ElevationShadow::extentOf(elevation);
        QVERIFY(extent > 0);
        // Leaves room for the shadow on all four sides: the surface starts at (extent, extent) and
        // the image ends extent pixels beyond it.
        const QSize size(200 + 2 * extent, 100 + 2 * extent);
        const QRectF surface(extent, extent, 200, 100);
        const QImage image = ElevationShadow::render(size, surface, 12, elevation);
        const int middle = size.width() / 2;
        // Both samples lie in the third row outside the surface. It covers rows extent to extent +
        // 99, so bottom() + 2 is row extent + 102, and top() - 3 is row extent - 3.
        const int below = qAlpha(image.pixel(middle, int(surface.bottom()) + 2));
        const int above = qAlpha(image.pixel(middle, int(surface.top()) - 3));
        QVERIFY2(below > above, qPrintable(QStringLiteral("below %1, above %2").arg(below).arg(above)));
        QVERIFY(above > 0);
        // At the corner and the lower border the alpha must be down to 0, or the shadow would end
        // in a visible edge.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(middle, size.height() - 1)), 0);
        // Compares a grid of pixels in the left half with their mirror images, column x with width
        // - 1 - x, and allows one step of alpha for rounding.
        for (int y = 0; y < size.height(); y += 7)
            for (int x = 0; x < size.width() / 2; x += 5)
                QVERIFY(qAbs(qAlpha(image.pixel(x, y)) - qAlpha(image.pixel(size.width() - 1 - x, y))) <= 1);
        // No level draws nothing but level 0.
        QVERIFY(ElevationShadow::layersOf(0).isEmpty());
        QCOMPARE(ElevationShadow::extentOf(0), 0);
    }

    // A shadow that was hidden (a button that is not floating) shows once it is wanted: darker just
    // under the button than farther below.
    void hiddenShadowShowsWhenShown() {
        const QString errors =
            show("Window {\n"
                 "  width: 300; height: 200; visible: true; color: 'white'\n"
                 "  AppButton { objectName: 'button'; text: 'Add'; highlighted: true; x: 60; y: 40 }\n"
                 "}\n",
                 "qrc:/hidden-shadow.qml");
        QVERIFY2(m_root, qPrintable(errors));
        QTRY_VERIFY(window()->isExposed());
        QQuickItem* button = item("button");
        QVERIFY(button);
        // One point directly below the button and one 60 lower, mapped to window coordinates
        // because the grabbed frame is read there.
        const QPoint under = button->mapToScene(QPointF(button->width() / 2, button->height())).toPoint();
        const QPoint away = button->mapToScene(QPointF(button->width() / 2, button->height() + 60)).toPoint();
        QImage frame = window()->grabWindow();
        // Not floating yet, so both points show the bare white page and must be equal.
        QCOMPARE(darkness(frame.pixel(under)), darkness(frame.pixel(away)));

        // Switched on only after a frame was drawn without the shadow, so an item left out while
        // hidden must now be painted.
        button->setProperty("floating", true);
        frame = window()->grabWindow();
        // The margin of 6, on a scale of 765, keeps a rounding difference from passing as a
        // shadow.
        QVERIFY2(darkness(frame.pixel(under)) > darkness(frame.pixel(away)) + 6,
                 qPrintable(QStringLiteral("%1 vs %2")
                                .arg(darkness(frame.pixel(under)))
                                .arg(darkness(frame.pixel(away)))));
    }

    // The software scene graph draws no shader effect; a surface that relied on one vanished there.
    void surfacesAndShadowsShowWithTheSoftwareSceneGraph() {
        const QString errors =
            show("Window {\n"
                 "  width: 400; height: 500; visible: true; color: Theme.surface\n"
                 "  AppButton { objectName: 'floating'; text: 'Confirm'; highlighted: true;"
                 "    floating: true; x: 40; y: 440 }\n"
                 "  AppMenu { objectName: 'menu'; x: 200; y: 20;"
                 "    MenuItem { text: 'Import' } MenuItem { text: 'RESET' } }\n"
                 "  AppDialog { objectName: 'dialog'; title: 'Reset'; width: 300; height: 160 }\n"
                 "}\n",
                 "qrc:/surfaces.qml");
        QVERIFY2(m_root, qPrintable(errors));
        // With another scene graph in use, the checks below could pass without proving anything
        // about the software one.
        QCOMPARE(window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

        // The button first, before a dialog's dim lies over it.
        QTRY_VERIFY(window()->isExposed());
        const QImage plain = window()->grabWindow();

        // Looked up as plain objects: item() finds only QQuickItems, and a Qt Quick Controls popup
        // is not one.
        QObject* menu = m_root->findChild<QObject*>(QStringLiteral("menu"));
        QObject* dialog = m_root->findChild<QObject*>(QStringLiteral("dialog"));
        QVERIFY(menu && dialog);
        // The menu after the dialog, so it lies above the dialog's dim.
        QMetaObject::invokeMethod(dialog, "open");
        QMetaObject::invokeMethod(menu, "open");
        // Opening may run through a transition, so the grab waits until both report that they are
        // fully open.
        QTRY_VERIFY(menu->property("opened").toBool() && dialog->property("opened").toBool());

        const QImage frame = window()->grabWindow();
        QVERIFY(!frame.isNull());
        // Takes a point in the surface's own coordinates and reads the colour at its place in the
        // window.
        const auto colorAt = [&](QQuickItem* surface, QPointF at, const QImage& image) {
            return QColor(image.pixel(surface->mapToScene(at).toPoint()));
        };
        const auto surfaceOf = [](QObject* control) {
            return control->property("background").value<QQuickItem*>();
        };

        QQuickItem* dialogSurface = surfaceOf(dialog);
        QQuickItem* menuSurface = surfaceOf(menu);
        QQuickItem* buttonSurface = surfaceOf(item("floating"));
        QVERIFY(dialogSurface && menuSurface && buttonSurface);
        // The rows hold references to the images, so `plain` and `frame` must outlive the table.
        // The button is read from `plain`, since the dialog's dim would change its colour in
        // `frame`.
        const struct {
            const char* what;
            QQuickItem* surface;
            QPointF at;
            const QImage& image;
        } checks[] = {
            {"dialog", dialogSurface, {8, dialogSurface->height() / 2}, frame},
            {"menu", menuSurface, {6, menuSurface->height() / 2}, frame},
            {"floating button",
             buttonSurface,
             {buttonSurface->height() / 2, buttonSurface->height() / 2},
             plain},
        };
        for (const auto& check : checks) {
            const QColor seen = colorAt(check.surface, check.at, check.image);
            const QColor expected = check.surface->property("color").value<QColor>();
            // Two steps per channel are allowed for rounding; a surface that was not drawn would
            // show what lies behind it instead.
            const bool same = qAbs(seen.red() - expected.red()) <= 2 &&
                              qAbs(seen.green() - expected.green()) <= 2 &&
                              qAbs(seen.blue() - expected.blue()) <= 2;
            QVERIFY2(same, qPrintable(QStringLiteral("%1: %2, expected %3")
                                          .arg(QLatin1String(check.what), seen.name(), expected.name())));
        }

        // Just under the dialog's lower edge the dimmed page is darker than farther away.
        const QPoint under =
            dialogSurface->mapToScene(QPointF(dialogSurface->width() / 2, dialogSurface->height() + 3))
                .toPoint();
        const QPoint away =
            dialogSurface->mapToScene(QPointF(dialogSurface->width() / 2, dialogSurface->height() + 40))
                .toPoint();
        // The dim covers both points alike, so the extra darkness just below the edge has to come
        // from the shadow.
        QVERIFY2(darkness(frame.pixel(under)) > darkness(frame.pixel(away)) + 6,
                 qPrintable(QStringLiteral("%1 vs %2")
                                .arg(darkness(frame.pixel(under)))
                                .arg(darkness(frame.pixel(away)))));
    }
};

TESSELY_TEST_MAIN(TestRaisedSurfaces)
#include "tst_raised_surfaces.moc"
