#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class QJSEngine;

// The files of the QML module's own types, found by type name in the module's index (its qmldir),
// so that code names a screen, dialog or panel by its type ("Home") and never by the folder its
// file lives in. In QML: ModuleTypes.url("CardMenu") for a Loader's source.
class ModuleTypes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ModuleTypes* instance();
    static ModuleTypes* create(QQmlEngine*, QJSEngine*);

    // The URL of the QML file that defines `type` in the module; empty when the module has no QML
    // file of that name (a C++ type, a misspelling: names are case-sensitive).
    Q_INVOKABLE QUrl url(const QString& type) const;
    static QUrl fileOf(const QString& type);

private:
    explicit ModuleTypes(QObject* parent = nullptr);
};
