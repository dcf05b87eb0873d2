#pragma once

#include <QString>

#include <functional>

// Progress lines on standard output: one plain line each. Never pass a password.
//
// Lines printed on the application's thread are gathered and written together, in one write per
// turn of the event loop: they go out when the loop is about to wait (for input, a timer, the
// database) or, in a loop that polls without waiting, when its next turn starts; when the
// application quits, and before the process ends in any other way (exit,
// an uncaught exception, abort, a crash, a terminating signal). Without a running application, or
// from another thread, a line is written at once. The bytes and their order are those of one
// write per line.
namespace ProgressLog {

inline constexpr const char* separator = "----------------------";

void printLine(const QString& line);
// Writes the lines gathered so far now.
void flush();

// Tests capture the lines through a sink; an empty function restores standard output.
using Sink = std::function<void(const QString& line)>;
void setSink(Sink sink);

} // namespace ProgressLog
