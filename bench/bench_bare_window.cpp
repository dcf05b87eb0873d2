// The yardstick of the start-up benchmark: the smallest Qt Quick Controls window (Material style,
// an application window with a tool bar, a label and a button), built like the app. With
// TESSELY_REPORT_FIRST_FRAME set it prints "FIRST FRAME" on stderr when its first frame is shown.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow {\n"
                    "  title: \"Bare\"; width: 600; height: 800; visible: true\n"
                    "  header: ToolBar { Label { text: \"BARE\"; anchors.centerIn: parent } }\n"
                    "  Column { anchors.centerIn: parent\n"
                    "    Label { text: \"Hello\" }\n"
                    "    Button { text: \"Save\" } }\n"
                    "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window && qEnvironmentVariableIsSet("TESSELY_REPORT_FIRST_FRAME")) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection] {
            QObject::disconnect(*connection);
            std::fprintf(stderr, "FIRST FRAME\n");
            std::fflush(stderr);
        });
    }
    return app.exec();
}
