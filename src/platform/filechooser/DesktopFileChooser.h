#pragma once

#include "platform/filechooser/FileChooser.h"

// The desktop's save and open dialogs, shown by the QML shell (FileDialogHost).
class DesktopFileChooser : public FileChooser {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) override;
};
