#pragma once

#include "platform/clipboard/SystemClipboard.h"

// Android's clipboard: plain text through Qt; a secret through ClipboardManager with the clip's
// description carrying ClipDescription.EXTRA_IS_SENSITIVE, so that the system's copy preview and
// keyboards' clipboard suggestions hide it. Compiled only in Android builds (none is made on this
// project's machines yet); elsewhere it is SystemClipboard.
class AndroidClipboard : public SystemClipboard {
public:
#ifdef Q_OS_ANDROID
    void setSecretText(const QString& text) override;
    bool holdsOwnSecret() const override;
    void clear() override;

private:
    QString m_secret;
    bool m_placed = false;
#endif
};
