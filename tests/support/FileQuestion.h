#pragma once

#include "platform/filechooser/DesktopFileChooser.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A question put to the desktop file dialog, and its answer once it came (nothing: cancelled).
struct FileAnswer {
    bool done = false;
    std::optional<QString> path;
};

// Asks where to save `proposedName`; started without awaiting, the answer lands in `answer`.
inline QCoro::Task<void> askSave(QString title, QString proposedName, std::shared_ptr<FileAnswer> answer,
                                 QStringList extensions = {}) {
    DesktopFileChooser chooser;
    auto asked = chooser.saveFile(title, proposedName, extensions);
    answer->path = co_await asked;
    answer->done = true;
}

// Asks which file to open among those with `extensions`.
inline QCoro::Task<void> askOpen(QString title, QStringList extensions, std::shared_ptr<FileAnswer> answer) {
    DesktopFileChooser chooser;
    auto asked = chooser.pickFile(title, extensions);
    answer->path = co_await asked;
    answer->done = true;
}
