#include "FixedColorScheme.h"
#include "PictureCompare.h"
#include "ScreenTour.h"
#include "TestEnv.h"
#include "app/shell/AppShell.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "models/vault/DB.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTimer>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {
// Compares each detail picture of a control's state (*-detail.png) in `first` with the one of the
// same name in `second` (see PictureCompare); prints one line each and answers 0 when all match.
int compareFolders(const QString& first, const QString& second) {
    const QStringList names =
        QDir(first).entryList({QStringLiteral("*-detail.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no detail pictures in %s\n", qPrintable(first));
        return 1;
    }
    int different = 0;
    for (const QString& name : names) {
        const PictureCompare::Result result = PictureCompare::compare(
            QImage(first + QLatin1Char('/') + name), QImage(second + QLatin1Char('/') + name));
        std::printf("renderers %s: %s\n", qPrintable(name), qPrintable(PictureCompare::describe(result)));
        if (!result.same())
            ++different;
    }
    std::printf("renderers: %lld pictures compared, %d different\n", qlonglong(names.size()), different);
    return different == 0 ? 0 : 1;
}
} // namespace

// tessely_screenshots FOLDER PREFIX WIDTH HEIGHT [light|dark]: photographs every screen and dialog
// of a fresh vault (kept in a temporary directory) at that window size, in the given scheme or, without
// one, in the scheme the system asks for; see ScreenTour.
// tessely_screenshots compare FOLDER OTHER_FOLDER: compares the pictures of controls' states taken
// by two tours (one per scene graph back end).
int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "compare")
        return compareFolders(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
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
