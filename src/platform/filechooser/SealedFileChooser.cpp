/*
 * Passes file questions to an inner chooser unless a process-wide flag is set. The flag is static,
 * so one setSealed call governs every instance, and it is atomic, so threads may set and read it
 * without a lock.
 */
#include "platform/filechooser/SealedFileChooser.h"

#include <atomic>

namespace {
std::atomic<bool> g_sealed{false};
} // namespace

void SealedFileChooser::setSealed(bool sealed) {
    g_sealed = sealed;
}

bool SealedFileChooser::isSealed() {
    return g_sealed;
}

QCoro::Task<std::optional<QString>> SealedFileChooser::saveFile(QString title, QString proposedName,
                                                                QStringList extensions) {
    FileChooser* inner = m_inner;
    // Without an inner chooser the answer is also a cancel, so callers may ask before setInner has
    // been called.
    if (g_sealed || !inner)
        co_return std::nullopt;
    auto asked = inner->saveFile(std::move(title), std::move(proposedName), std::move(extensions));
    co_return co_await asked;
}

QCoro::Task<std::optional<QString>> SealedFileChooser::pickFile(QString title, QStringList extensions) {
    FileChooser* inner = m_inner;
    if (g_sealed || !inner)
        co_return std::nullopt;
    auto asked = inner->pickFile(std::move(title), std::move(extensions));
    co_return co_await asked;
}
