// Prints progress lines through the program's own ProgressLog inside one turn of a Qt event loop,
// then ends the way its argument names, in that same turn, before the loop could wait again:
//
//   progress_printer <ending> <lines>
//
// endings: return (the loop quits, main returns), exit (exit(3)), quick_exit, terminate
// (std::terminate), abort, fatal (qFatal), segv (a write to memory that allows no access), term
// (SIGTERM to itself), wait (prints, then waits for events until it is killed from outside).
// The printed lines are "line 1" .. "line <lines>", then "last".

#include "app/progress/ProgressLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/resource.h>
#endif

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: progress_printer <ending> <lines>\n");
        return 2;
    }
#ifndef _WIN32
    // The crash endings leave no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif
    QCoreApplication app(argc, argv);
    const QByteArray ending = argv[1];
    const int lines = std::atoi(argv[2]);
    QTimer::singleShot(0, &app, [&] {
        for (int i = 1; i <= lines; ++i)
            ProgressLog::printLine(QStringLiteral("line %1").arg(i));
        ProgressLog::printLine(QStringLiteral("last"));
        if (ending == "return") {
            app.quit();
        } else if (ending == "exit") {
            std::exit(3);
        } else if (ending == "quick_exit") {
            std::quick_exit(3);
        } else if (ending == "terminate") {
            std::terminate();
        } else if (ending == "abort") {
            std::abort();
        } else if (ending == "fatal") {
            qFatal("progress_printer ends");
        } else if (ending == "segv") {
            // A page that allows no access, not a null pointer: the undefined-behaviour sanitizer
            // stops a null write before it faults, and a fault is what is meant here.
#ifndef _WIN32
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            volatile int* nowhere = page == MAP_FAILED ? nullptr : static_cast<volatile int*>(page);
#else
            volatile int* nowhere = nullptr;
#endif
            *nowhere = 1;
        } else if (ending == "term") {
            std::raise(SIGTERM);
        } else if (ending != "wait") {
            std::fprintf(stderr, "unknown ending %s\n", ending.constData());
            std::exit(2);
        }
    });
    return app.exec();
}
