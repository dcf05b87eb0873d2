#include "AppShell.h"
#include "DB.h"
#include "FixedColorScheme.h"
#include "Fonts.h"
#include "ScreenTour.h"
#include "TestEnv.h"
#include "Theme.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTimer>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

// tessely_screenshots FOLDER PREFIX WIDTH HEIGHT [light|dark]: photographs every screen and dialog
// of a fresh vault (kept in a temporary directory) at that window size, in the given scheme or, without
// one, in the scheme the system asks for; see ScreenTour.
int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s FOLDER PREFIX WIDTH HEIGHT [light|dark]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const QSize size(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());

    TestEnv::prepareProcess();
    QGuiApplication app(argc, argv);
    AppShell::prepare(app);
    Fonts::load();

    std::unique_ptr<FixedColorScheme> scheme;
    if (argc == 6) {
        scheme = std::make_unique<FixedColorScheme>(QByteArray(argv[5]) == "dark");
        Theme::instance()->setSource(scheme.get());
    }

    ScreenTour tour(folder, prefix, size);
    int code = 1;
    QTimer::singleShot(0, &app, [&] {
        code = tour.run() ? 0 : 1;
        app.quit();
    });
    app.exec();
    Theme::instance()->setSource(nullptr);
    DB::shutdown();
    return code;
}
