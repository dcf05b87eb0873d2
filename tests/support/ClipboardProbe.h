#pragma once

#include <QObject>
#include <QString>

// Reads the system clipboard for UI tests: its text and the data of one format.
class ClipboardProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString text() const;
    Q_INVOKABLE QString data(const QString& format) const;
    Q_INVOKABLE void setText(const QString& text);
};
