#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class RowMap;

// The vault owner: a row of the `users` table. The owner is the row with id 1.
struct User {
    std::optional<qint64> id;
    QString username;
    QString password;

    // Throws RecordError when username or password is missing or not text.
    static User fromJson(const QVariantMap& map);
    static User fromRow(const RowMap& row);
    QVariantMap toJson() const;

    bool operator==(const User&) const = default;
};
