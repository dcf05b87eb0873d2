#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Save and open dialogs. Each answers a local file path, or nothing when the owner cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName) = 0;
    // An empty extension list offers every file.
    virtual QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) = 0;
};
