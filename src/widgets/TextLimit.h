#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// QML access to the character rules of limited fields (see Characters): `TextLimit.count(text)`
// and `TextLimit.fit(before, after, limit)`, which answers {text, cursor, refused, refusedFrom,
// refusedTo} for an edit.
class TextLimit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TextLimit(QObject* parent = nullptr);

    Q_INVOKABLE int count(const QString& text) const;
    Q_INVOKABLE QVariantMap fit(const QString& before, const QString& after, int limit) const;
};
