#pragma once

#include <stdexcept>

// A row map that a record cannot be built from: a required value missing or of the wrong kind.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
