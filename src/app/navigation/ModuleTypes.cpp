#include "app/navigation/ModuleTypes.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

// Where the module's files lie in the resources, and its index among them.
const QString kModuleRoot = QStringLiteral("qrc:/Tessely/");
const QString kIndex = QStringLiteral(":/Tessely/qmldir");

// The type lines of the index: "Name 1.0 folder/Name.qml", "singleton Name 1.0 folder/Name.qml",
// "internal Name folder/Name.qml". Other lines (module, depends, plugin, typeinfo …) name no file.
QHash<QString, QString> readIndex() {
    QHash<QString, QString> files;
    QFile index(kIndex);
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("ModuleTypes: the QML module's index %s cannot be read", qPrintable(kIndex));
        return files;
    }
    while (!index.atEnd()) {
        QStringList words = QString::fromUtf8(index.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            words.last() = words.last().trimmed();
        if (words.size() < 2 || words.first().startsWith(QLatin1Char('#')) ||
            !words.last().endsWith(QLatin1String(".qml")))
            continue;
        if (words.first() == QLatin1String("singleton") || words.first() == QLatin1String("internal"))
            words.removeFirst();
        if (words.size() >= 2)
            files.insert(words.first(), words.last());
    }
    return files;
}

} // namespace

ModuleTypes::ModuleTypes(QObject* parent) : QObject(parent) {}

ModuleTypes* ModuleTypes::instance() {
    static ModuleTypes* types = new ModuleTypes();
    return types;
}

ModuleTypes* ModuleTypes::create(QQmlEngine*, QJSEngine*) {
    ModuleTypes* types = instance();
    QQmlEngine::setObjectOwnership(types, QQmlEngine::CppOwnership);
    return types;
}

QUrl ModuleTypes::url(const QString& type) const {
    return fileOf(type);
}

QUrl ModuleTypes::fileOf(const QString& type) {
    // Read once, on the user-interface thread, after the module's resources are in (an index not
    // found yet is looked for again).
    static QHash<QString, QString> files;
    if (files.isEmpty())
        files = readIndex();
    const auto it = files.constFind(type);
    return it == files.constEnd() ? QUrl() : QUrl(kModuleRoot + *it);
}
