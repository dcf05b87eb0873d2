#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Save and open dialogs. Each answers a local file path, or nothing when the owner cancels. Both
// offer the files with the given extensions; an empty extension list offers every file.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                         QStringList extensions) = 0;
    virtual QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) = 0;
};
