#pragma once

#include "platform/clipboard/Clipboard.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QPair>
#include <QPointer>

// The clipboard through Qt (X11, Wayland, Windows, macOS). A secret is handed over as text plus the
// system's "do not keep" formats (secretFormats()); Qt gives the clipboard's data object back as the
// same object for as long as this program still owns the clipboard, and drops it when another copy
// replaces it, which is how holdsOwnSecret() knows its copy from any other.
class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    void setSecretText(const QString& text) override;
    bool holdsOwnSecret() const override;
    void clear() override;

    // The MIME formats, with their data, that mark a secret on the system this was built for.
    static QList<QPair<QString, QByteArray>> secretFormats();

private:
    QPointer<QMimeData> m_secret;
};
