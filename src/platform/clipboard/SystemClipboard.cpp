#include "platform/clipboard/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QList<QPair<QString, QByteArray>> SystemClipboard::secretFormats() {
#if defined(Q_OS_WIN)
    // Windows: registered clipboard formats, handed to Qt under its x-qt-windows-mime name, which
    // puts the bytes on the clipboard as they are. Checked against Microsoft's "Clipboard Formats"
    // page (Cloud Clipboard and Clipboard History Formats): the presence of
    // ExcludeClipboardContentFromMonitorProcessing keeps monitors away, and a DWORD 0 in
    // CanIncludeInClipboardHistory / CanUploadToCloudClipboard keeps the copy out of the history
    // and the cloud. Not built on this project's machines (no Windows toolchain).
    const QByteArray zero(4, '\0');
    auto windowsFormat = [](const char* name) {
        return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
    };
    return {{windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), zero},
            {windowsFormat("CanIncludeInClipboardHistory"), zero},
            {windowsFormat("CanUploadToCloudClipboard"), zero}};
#else
    // X11 and Wayland: the hint KDE's Klipper introduced and other clipboard managers honour.
    return {{QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")}};
#endif
}

void SystemClipboard::setText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void SystemClipboard::setSecretText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData();
    data->setText(text);
    for (const auto& [format, bytes] : secretFormats())
        data->setData(format, bytes);
    // The clipboard owns the data from here on and deletes it when it is replaced.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    m_secret = data;
}

bool SystemClipboard::holdsOwnSecret() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Compared by identity only: reading another program's data could wait on that program.
    return clipboard && m_secret && clipboard->mimeData(QClipboard::Clipboard) == m_secret.data();
}

void SystemClipboard::clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear(QClipboard::Clipboard);
    m_secret.clear();
}
