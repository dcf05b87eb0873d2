#include "platform/filechooser/DesktopFileChooser.h"

#include "platform/filechooser/FileDialogBridge.h"

// The dialog is hosted by the QML shell; FileDialogBridge carries the request there and the chosen
// path back.
QCoro::Task<std::optional<QString>> DesktopFileChooser::saveFile(QString title, QString proposedName,
                                                                 QStringList extensions) {
    auto request = FileDialogBridge::instance()->requestSave(title, proposedName, extensions);
    const std::optional<QString> path = co_await request;
    co_return path;
}

QCoro::Task<std::optional<QString>> DesktopFileChooser::pickFile(QString title, QStringList extensions) {
    auto request = FileDialogBridge::instance()->requestOpen(title, extensions);
    const std::optional<QString> path = co_await request;
    co_return path;
}
