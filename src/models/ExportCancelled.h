#pragma once

#include <stdexcept>

// The owner cancelled the export's save dialog: nothing was written. Callers show no confirmation.
class ExportCancelled : public std::runtime_error {
public:
    ExportCancelled() : std::runtime_error("the save dialog was cancelled") {}
};
