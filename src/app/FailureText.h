#pragma once

#include <QString>

#include <exception>

// Plain words for a failure, for the on-screen message that follows it. Built from the error's kind
// and code only, never from its message: no path, record value or password reaches the screen.
class FailureText {
public:
    FailureText() = delete;

    // Why, as a short phrase ("the vault is locked by another program").
    static QString reason(std::exception_ptr error);
    // The whole message: "<action>: <reason>." (e.g. "Could not save: the disk is full."),
    // or a refusal's own text (an export onto the vault itself). `action` empty means a general one.
    static QString message(std::exception_ptr error, const QString& action);
    // Whether `error` is one of the failures the message explains (the engine, the file system, a
    // refused file or record); anything else is told as "an unexpected error occurred".
    static bool explains(std::exception_ptr error);
    // Why, for an SQLite result code and for a system error number.
    static QString forSqliteCode(int code);
    static QString forSystemError(int error);
};
