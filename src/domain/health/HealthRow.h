#pragma once

#include <QString>
#include <QStringList>

// One tile of the password health report that needs attention: what names it and why, never
// anything of its password.
struct HealthRow {
    qint64 id = 0;
    QString name;
    QString username;
    qint64 iconCode = 0;
    // Worst first: "Same as your master password", "Also used in 2 other tiles: Bank, Mail",
    // "Very weak password" or "Weak password".
    QStringList reasons;

    bool operator==(const HealthRow&) const = default;
};
