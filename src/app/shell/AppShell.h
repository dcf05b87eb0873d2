#pragma once

#include "app/navigation/Screens.h"

#include <QByteArray>
#include <QString>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

// The start-up steps of the shell, shared by main() and the tests that start the real shell.
class AppShell {
public:
    AppShell() = delete;

    // Names, the Material style and the one supported locale (English, United States). Before any
    // QML is loaded.
    // Also chooses the controls' density for the platform (density()), unless the environment
    // already names one in QT_QUICK_CONTROLS_MATERIAL_VARIANT.
    static void prepare(QGuiApplication& app);
    // Material's visual density for this platform: "Dense" (compact) on desktop, "Normal" on phones.
    static QByteArray density();
    // Opens and closes a throw-away in-memory database so that a broken SQLite engine is found at
    // start. Answers the engine's error, or an empty text when it works.
    static QString checkSqlite();
    // Starts reading the shell's QML (Main.qml and the types it names) on Qt's QML loading thread
    // and answers at once, so that the start-up work that follows (the fonts) runs beside it;
    // start() then takes what was read. Nothing is created and no text is laid out.
    static void preload(QQmlApplicationEngine& engine);
    // Loads the shell (Main.qml), asks for the system-interface settings (transparent navigation
    // bar, edge to edge, portrait up), shows the window and hands it to the window-size service;
    // the first screen is put on the Navigator's stack right after the window's first frame. False
    // when the shell could not be loaded.
    static bool start(QQmlApplicationEngine& engine, Screens::Screen firstScreen = Screens::Register);
    // The shell's window once started.
    static QQuickWindow* window(QQmlApplicationEngine& engine);
};
