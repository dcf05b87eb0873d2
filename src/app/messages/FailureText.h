#pragma once

#include "models/outcomes/Refusal.h"

#include <QString>

#include <exception>

// The owner's words for how an operation went wrong: a failure (an exception) and a refusal (an
// outcome's reason). Built from the kind, the code and the facts only, never from an error's
// message: no path, record value or password reaches the screen.
class FailureText {
public:
    FailureText() = delete;

    // Why, as a short phrase ("the vault is locked by another program").
    static QString reason(std::exception_ptr error);
    // The whole message: "<action>: <reason>." (e.g. "Could not save: the disk is full.").
    // `action` empty means a general one.
    static QString message(std::exception_ptr error, const QString& action);
    // Whether `error` is one of the failures the message explains (the engine, the file system, an
    // unreadable record); anything else is told as "an unexpected error occurred".
    static bool explains(std::exception_ptr error);
    // Why, for an SQLite result code and for a system error number.
    static QString forSqliteCode(int code);
    static QString forSystemError(int error);
    // What the owner is told when a file or place was refused: what was wrong and that nothing
    // changed ("This file is not a Tessely vault. Nothing was imported.").
    static QString refusal(const Refusal& refusal);
};
