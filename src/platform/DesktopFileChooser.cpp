#include "DesktopFileChooser.h"

// Placeholder until the shell's dialog bridge is in: answers "cancelled".
QCoro::Task<std::optional<QString>> DesktopFileChooser::saveFile(QString, QString) { co_return std::nullopt; }

QCoro::Task<std::optional<QString>> DesktopFileChooser::pickFile(QString, QStringList) { co_return std::nullopt; }
