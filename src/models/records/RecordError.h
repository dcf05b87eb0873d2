#pragma once

#include "models/vault/DbError.h"

#include <string>

// A row map that a record cannot be built from: a required value missing or of the wrong kind.
// A broken invariant of the stored vault, so a failure like the engine's.
class RecordError : public DbError {
public:
    explicit RecordError(const std::string& message) : DbError(message) {}
};
