/*
 * Forwards to the application's clipboard, not the mouse selection, so a QGuiApplication must
 * exist; data() decodes the bytes as UTF-8 and answers an empty string when there is no mime data.
 */
#include "ClipboardProbe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString ClipboardProbe::text() const {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

QString ClipboardProbe::data(const QString& format) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data ? QString::fromUtf8(data->data(format)) : QString();
}

void ClipboardProbe::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}
