#pragma once

#include <QString>
#include <QStringList>

// The tokens of an SQL text as the engine reads them, for comparing two statements: whitespace and
// comments dropped, keywords and identifiers (quoted or not) folded to lower case and unquoted,
// string literals and numbers kept as written, each other character a token of its own. Two
// creation statements with equal tokens create equal tables.
class SqlTokens {
public:
    SqlTokens() = delete;

    static QStringList of(const QString& sql);
};
