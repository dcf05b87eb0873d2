/*
 * Turns an exception that escaped a task into a technical line for the handler and a worded
 * message for the screen. reportUnhandled() drives both: describe() supplies the technical text,
 * and logLine() adds a prefix chosen by FailureText. The handler is a single function shared by
 * the whole process.
 */
#include "app/tasks/Async.h"

#include "app/messages/FailureText.h"
#include "app/messages/Messenger.h"

#include <QDebug>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define TESSELY_HAS_CXXABI 1
#endif

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace Async {
namespace {

Handler& handler() {
    static Handler h;
    return h;
}

QString typeName(const std::type_info& type) {
#ifdef TESSELY_HAS_CXXABI
    // __cxa_demangle allocates its text with malloc, hence free() once QString holds a copy. On
    // failure the raw name is used, and free() accepts the null pointer.
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : type.name());
    std::free(readable);
    return name;
#else
    // MSVC's names are readable already ("class DbError").
    return QString::fromLatin1(type.name());
#endif
}

} // namespace

QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on the reference gives the thrown type, not std::exception: "std::runtime_error:
        // disk full".
        return QStringLiteral("%1: %2").arg(typeName(typeid(e)), QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString logLine(std::exception_ptr error) {
    return (FailureText::explains(error) ? QStringLiteral("Failed (shown to the owner): ")
                                         : QStringLiteral("Unhandled asynchronous error: ")) +
           describe(error);
}

void reportUnhandled(std::exception_ptr error, const QString& failedAction) {
    if (handler()) {
        handler()(describe(error));
    } else {
        std::fprintf(stderr, "%s\n", logLine(error).toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // Shown whichever branch ran, so replacing the handler never silences the screen.
    Messenger::instance()->show(FailureText::message(error, failedAction));
}

void setUnhandledHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace Async
