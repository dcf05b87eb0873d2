#pragma once

#include <QString>

#include <functional>

// Progress lines on standard output: one plain line each, flushed at once. Never pass a password.
namespace ProgressLog {

inline constexpr const char* separator = "----------------------";

void printLine(const QString& line);

// Tests capture the lines through a sink; an empty function restores standard output.
using Sink = std::function<void(const QString& line)>;
void setSink(Sink sink);

} // namespace ProgressLog
