#pragma once

#include <stdexcept>

// The export's chosen place is the vault file itself (or its journal), by any spelling or link:
// nothing was written. what() is the whole text shown to the owner.
class ExportRefused : public std::runtime_error {
public:
    ExportRefused() : std::runtime_error("Choose another place: this is the vault itself.") {}
};
