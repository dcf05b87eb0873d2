#include "platform/process/ProcessHardening.h"

#include <QTest>

#include <sys/resource.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

// The first step of main(): after it, no core file is written and the process is not dumpable.
class TestProcessHardening : public QObject {
    Q_OBJECT

private slots:
    void afterApplyingNothingCanDumpTheProcess() {
#if defined(__linux__)
        // A fresh process is dumpable: the check below can tell the difference.
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
        QVERIFY(ProcessHardening::dumpable());
#endif
        QVERIFY(ProcessHardening::apply());
#if defined(__linux__)
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        QVERIFY(!ProcessHardening::dumpable());
#endif
        rlimit core{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &core), 0);
        QCOMPARE(core.rlim_cur, rlim_t(0));
        QCOMPARE(core.rlim_max, rlim_t(0));
        // Applying again changes nothing and still succeeds.
        QVERIFY(ProcessHardening::apply());
        QVERIFY(!ProcessHardening::dumpable());
    }
};

QTEST_APPLESS_MAIN(TestProcessHardening)
#include "tst_process_hardening.moc"
