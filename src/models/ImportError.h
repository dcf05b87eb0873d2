#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// A chosen file was refused before it could replace the vault: it is not a vault this program can
// open (not SQLite, damaged, another schema, a newer version, or left half-written). The vault is
// unchanged. what() is the text shown to the owner; reason() says what the check found (for logs
// and tests; it names schema objects at most, never a record value).
class ImportError : public std::runtime_error {
public:
    static constexpr const char* text = "This file is not a Tessely vault. Nothing was imported.";
    static constexpr const char* newerText =
        "This vault was made by a newer version of Tessely. Nothing was imported.";
    static constexpr const char* halfWrittenText =
        "This vault was left half-written by a program that stopped. Open it once in that program, "
        "then import it again. Nothing was imported.";

    explicit ImportError(std::string reason, const char* shown = text)
        : std::runtime_error(shown), m_reason(std::move(reason)) {}

    QString message() const { return QString::fromUtf8(what()); }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};
