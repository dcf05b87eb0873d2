#pragma once

#include "platform/filechooser/FileChooser.h"

// The file chooser every caller gets (Services::fileChooser()): it asks the platform's chooser, except
// while the vault is sealed (locked), when every question is refused at once with the answer a cancel
// gives, so no save or open dialog can come up beneath the lock screen.
class SealedFileChooser : public FileChooser {
public:
    static void setSealed(bool sealed);
    static bool isSealed();

    void setInner(FileChooser* inner) { m_inner = inner; }

    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) override;

private:
    FileChooser* m_inner = nullptr;
};
