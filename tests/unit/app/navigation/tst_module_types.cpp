/*
 * Checks how a type name of the QML module is turned into the address of its file. The names come
 * from three sides: the Screens enum, a table of good and bad names, and a QML document that calls
 * ModuleTypes itself. A found file must also exist among the compiled-in resources, and for
 * screens it must compile in a QML engine. Names without a file must give an empty address.
 */
#include "TestEnv.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Screens.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <memory>

// Pulls the statically linked QML plugin into this program. Without such a reference the linker
// may leave it out, and the module would not be available to the engine.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

// The files of the QML module's types, found by type name: every screen has one, and what is not a
// QML file of the module has none.
class TestModuleTypes : public QObject {
    Q_OBJECT

private slots:
    void everyScreenIsATypeOfTheModule() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const QMetaEnum screens = QMetaEnum::fromType<Screens::Screen>();
        int checked = 0;
        // Walks the enum through its meta object, so a newly added screen is tested without
        // touching this file.
        for (int i = 0; i < screens.keyCount(); ++i) {
            const auto screen = static_cast<Screens::Screen>(screens.value(i));
            if (screen == Screens::NoScreen)
                continue;
            const QString name = Screens::name(screen);
            const QUrl url = ModuleTypes::fileOf(name);
            QCOMPARE(url.scheme(), QStringLiteral("qrc"));
            QCOMPARE(url.fileName(), name + QStringLiteral(".qml"));
            // QFile knows resources by a leading colon, not by the qrc scheme, so the path is
            // rebuilt: "qrc:/a/Home.qml" has the path "/a/Home.qml" and is looked up as
            // ":/a/Home.qml".
            QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(url.toString()));
            // The file is a document the engine compiles (compiled only: a screen needs the shell).
            QQmlComponent component(&engine, url);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            ++checked;
        }
        // Only NoScreen may be skipped. The count also fails a loop that checked too few screens.
        QCOMPARE(checked, screens.keyCount() - 1);
    }

    void typesByName_data() {
        QTest::addColumn<QString>("type");
        // The file name the type lives in; empty: no file.
        QTest::addColumn<QString>("file");
        QTest::newRow("shell") << "Main"
                               << "Main.qml";
        QTest::newRow("lock layer") << "LockLayer"
                                    << "LockLayer.qml";
        QTest::newRow("card menu") << "CardMenu"
                                   << "CardMenu.qml";
        QTest::newRow("widget") << "TextContextMenu"
                                << "TextContextMenu.qml";
        // Types written in C++ can be used from QML but have no QML file, so they must give the
        // same empty result as an unknown name.
        QTest::newRow("C++ singleton") << "Navigator"
                                       << "";
        QTest::newRow("C++ element") << "HomeState"
                                     << "";
        QTest::newRow("other case") << "home"
                                    << "";
        QTest::newRow("file name") << "Home.qml"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        // "module" is the word that opens the first line of a qmldir file. It must not be taken
        // for a type.
        QTest::newRow("index line") << "module"
                                    << "";
    }
    void typesByName() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        const QUrl url = ModuleTypes::fileOf(type);
        // An empty address has an empty file name, so this comparison serves both kinds of row;
        // the branch below then tells a missing file from an address that merely lacks a name.
        QCOMPARE(url.fileName(), file);
        if (!file.isEmpty())
            QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(url.toString()));
        else
            QVERIFY(url.isEmpty());
    }

    void qmlAsksByName() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The document comes from memory and is bound at creation, so both properties already hold
        // their results once create() returns.
        component.setData("import QtQuick\nimport Tessely\n"
                          "QtObject { property url login: ModuleTypes.url(\"Login\");"
                          " property url none: ModuleTypes.url(\"Nothing\") }",
                          QUrl());
        // create() hands ownership to the caller. The pointer is declared after the engine and is
        // therefore destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("login").toUrl(), ModuleTypes::fileOf(QStringLiteral("Login")));
        QCOMPARE(object->property("login").toUrl().fileName(), QStringLiteral("Login.qml"));
        QVERIFY(object->property("none").toUrl().isEmpty());
    }
};

TESSELY_TEST_MAIN(TestModuleTypes)
#include "tst_module_types.moc"
