#pragma once

#include <QObject>
#include <QQmlEngine>

// QML access to the character rules of limited fields (see Characters): `TextLimit.count(text)`,
// and `TextLimit.refuseExcess(editor, before, limit)`, which takes back what the latest edit of a
// TextField or TextArea inserted beyond `limit` characters.
class TextLimit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TextLimit(QObject* parent = nullptr);

    Q_INVOKABLE int count(const QString& text) const;
    // `editor` shows the text an edit made of `before`. Whatever the edit inserted past the limit is
    // removed from it (whole characters, the cursor right after what was kept); a text that did not
    // grow stays as it is, however long. Answers whether anything was refused.
    Q_INVOKABLE bool refuseExcess(QObject* editor, const QString& before, int limit) const;
    // The counter a field shows at its limit ("32/32").
    Q_INVOKABLE QString counter(int count, int limit) const;
    // The helper text after a paste was cut to fit ("Pasted text was cut to 32 characters.").
    Q_INVOKABLE QString pasteCut(int limit) const;
};
