#pragma once

#include <QString>

#include <stdexcept>

// A CSV file was refused before anything was added: what() and message() are the words shown to the
// owner (they name the problem, never a value of the file).
class CsvError : public std::runtime_error {
public:
    explicit CsvError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

    // The general refusal: a picture, a vault file, any binary or unreadable text.
    static QString notCsv() {
        return QStringLiteral("This file is not a CSV export Tessely can read. Nothing was added.");
    }

private:
    QString m_message;
};
