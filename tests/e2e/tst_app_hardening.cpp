#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {
// The user the started programs run as when the test runs as root: the files of a dumpable process
// belong to its user, those of a process that is not dumpable to root, and only a user other than
// root can tell the two apart.
constexpr uid_t nobody = 65534;

uid_t expectedUser() {
    return ::getuid() == 0 ? nobody : ::getuid();
}

// Who owns /proc/<pid>/status, or -1 when it cannot be read.
qint64 ownerOfProcFiles(qint64 pid) {
    struct stat st {};
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/status";
    if (::stat(path.constData(), &st) != 0)
        return -1;
    return st.st_uid;
}

// The real user id the process runs as, from its status file.
qint64 userOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Uid:"))
            return line.mid(4).simplified().split(' ').value(0).toLongLong();
    return -1;
}
} // namespace

// Starts the real executable and asks the system whether the running program can be dumped or read
// by the user's other programs: the master password must not leave it through a core file or ptrace.
class TestAppHardening : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;

    void start(const QString& program, const QStringList& arguments) {
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_dir->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->path() + QStringLiteral("/cache"));
        m_process->setProcessEnvironment(env);
        m_process->setWorkingDirectory(m_dir->path());
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (::getuid() == 0) {
            m_process->setChildProcessModifier([] {
                const gid_t group = nobody;
                if (::setgroups(1, &group) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    ::_exit(126);
            });
        }
        m_process->start(program, arguments);
        QVERIFY2(m_process->waitForStarted(10000), qPrintable(m_process->errorString()));
        // The process runs as the expected user (so its files would be that user's if dumpable).
        QTRY_COMPARE_WITH_TIMEOUT(userOf(m_process->processId()), qint64(expectedUser()), 10000);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The programs may run as another user: they must be able to work in the folder.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    }
    void cleanup() {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
        m_dir.reset();
    }

    // The check itself: an ordinary program of the same user is dumpable, its files are its user's.
    void anOrdinaryProgramIsDumpable() {
        start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QCOMPARE(ownerOfProcFiles(m_process->processId()), qint64(expectedUser()));
    }

    // Tessely, once running (its first screen shown), is not dumpable: the kernel gives its /proc
    // files to root, so no core file is written and no other program of the user can ptrace it or
    // read its memory.
    void theRunningAppIsNotDumpable() {
        start(QStringLiteral(TESSELY_EXECUTABLE), {});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += m_process->readAllStandardOutput()).contains("REGISTER LOADING"),
                                 30000);
        QCOMPARE(m_process->state(), QProcess::Running);
        QCOMPARE(ownerOfProcFiles(m_process->processId()), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestAppHardening)
#include "tst_app_hardening.moc"
