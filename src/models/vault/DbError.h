#pragma once

#include <stdexcept>
#include <string>

// An error reported by the SQLite engine or by a file operation on the vault file: the root of the
// failures (FileError, RecordError), which FailureText words. A refusal is no failure: see
// TransferOutcome.
class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, int code = 0) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};
