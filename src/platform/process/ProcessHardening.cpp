#include "platform/process/ProcessHardening.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif
#if defined(__FreeBSD__)
#include <sys/procctl.h>
#endif

bool ProcessHardening::apply() {
    bool ok = true;
#if defined(__linux__)
    // Not dumpable: no core file, and /proc/<pid>/mem, ptrace and the other /proc files that show
    // memory belong to root, so a program of the same user cannot read the master password.
    ok = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ok;
#endif
#if defined(__FreeBSD__)
    // The same for FreeBSD: no tracing by other processes, and no core file.
    int disable = PROC_TRACE_CTL_DISABLE;
    ok = procctl(P_PID, 0, PROC_TRACE_CTL, &disable) == 0 && ok;
#endif
#if defined(__unix__) || defined(__APPLE__)
    // Every POSIX system: a core file limit of zero. It also covers Linux systems set to dump even
    // processes that are not dumpable (fs.suid_dumpable=2) to a core handler such as
    // systemd-coredump, which honours the limit.
    const rlimit none{0, 0};
    ok = setrlimit(RLIMIT_CORE, &none) == 0 && ok;
#endif
    // Windows has no equivalent: no per-process switch keeps debuggers of the same user out, and
    // whether a crash leaves a dump is the machine's Windows Error Reporting setting.
    return ok;
}

bool ProcessHardening::dumpable() {
#if defined(__linux__)
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0;
#else
    return false;
#endif
}
