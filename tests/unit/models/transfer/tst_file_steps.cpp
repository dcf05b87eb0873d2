// The file steps of durable writes: the POSIX back-end and the portable one (what Windows and other
// systems run) answer alike, and a failed step says which step, which path and why.
#include "TestEnv.h"
#include "models/transfer/FileError.h"
#include "models/transfer/VaultFile.h"
#include "platform/files/FileSteps.h"
#include "platform/files/PortableFileSteps.h"
#include "platform/files/PosixFileSteps.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

// The system's fsync as this program calls it: the definition here, in the test's executable,
// takes the place of the C library's for the program's code linked into it. It records the file
// each call was made on and, for one chosen file, fails as a disk would (EIO) without syncing.
namespace FsyncSeam {
std::mutex mutex;
std::vector<std::string> synced;
std::string failing;

void reset(const std::string& failOn = std::string()) {
    const std::lock_guard lock(mutex);
    synced.clear();
    failing = failOn;
}

bool wasSynced(const QString& path) {
    const std::string wanted = QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString();
    const std::lock_guard lock(mutex);
    return std::find(synced.begin(), synced.end(), wanted) != synced.end();
}

std::string canonical(const QString& path) {
    return QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString();
}
} // namespace FsyncSeam

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    const std::string path = length > 0 ? std::string(target, size_t(length)) : std::string();
    {
        const std::lock_guard lock(FsyncSeam::mutex);
        FsyncSeam::synced.push_back(path);
        if (!FsyncSeam::failing.empty() && path == FsyncSeam::failing) {
            errno = EIO;
            return -1;
        }
    }
    using Fsync = int (*)(int);
    static const Fsync system = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return system(fd);
}

using MakeSteps = std::function<std::unique_ptr<FileSteps>()>;
Q_DECLARE_METATYPE(MakeSteps)

using namespace TransferTest;

class TestFileSteps : public QObject {
    Q_OBJECT

    QString m_dir;

    QString at(const QString& name) const { return m_dir + QLatin1Char('/') + name; }

private slots:
    void init() {
        m_dir = TestEnv::root() + QStringLiteral("/steps");
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    void backEnds_data() {
        QTest::addColumn<MakeSteps>("make");
        QTest::addColumn<bool>("givesErrno"); // Qt's file classes give a text only
        QTest::newRow("POSIX") << MakeSteps([] { return std::make_unique<PosixFileSteps>(); }) << true;
        QTest::newRow("portable") << MakeSteps([] { return std::make_unique<PortableFileSteps>(); }) << false;
    }

    // A private new file, copied into, flushed and renamed over its destination, as an export does.
    void durableReplacement_data() { backEnds_data(); }
    void durableReplacement() {
        QFETCH(MakeSteps, make);
        const std::unique_ptr<FileSteps> steps = make();
        const QString source = at(QStringLiteral("source.db"));
        const QString temporary = at(QStringLiteral(".tessely-0123456789abcdef.tmp"));
        const QString target = at(QStringLiteral("target.db"));
        QVERIFY(writeFile(source, QByteArray("new vault\n").repeated(10000)));
        QVERIFY(writeFile(target, "old vault\n"));

        QVERIFY(!steps->createExclusive(temporary));
        QCOMPARE(mode(temporary), 0600);
        QCOMPARE(QFileInfo(temporary).size(), 0);
        QVERIFY(!steps->copyInto(source, temporary));
        QVERIFY(!steps->flush(temporary));
        QVERIFY(!steps->replace(temporary, target));
        steps->flushDirectory(m_dir);
        QCOMPARE(fileBytes(target), fileBytes(source));
        QVERIFY(!QFileInfo::exists(temporary));
    }

    // The durable steps reach the disk: flush and the end of a copy call fsync on that very file,
    // and the folder's entries are synced after a rename. A step that skips its fsync fails here.
    void stepsReachTheDisk() {
        PosixFileSteps steps;
        const QString source = at(QStringLiteral("source.db"));
        const QString copy = at(QStringLiteral(".tessely-00000000000000ab.tmp"));
        const QString target = at(QStringLiteral("target.db"));
        QVERIFY(writeFile(source, QByteArray("vault pages\n").repeated(5000)));
        QVERIFY(!steps.createExclusive(copy));

        FsyncSeam::reset();
        QVERIFY(!steps.copyInto(source, copy));
        QVERIFY(FsyncSeam::wasSynced(copy));
        QVERIFY(!FsyncSeam::wasSynced(source)); // the file read is not the one that must last

        FsyncSeam::reset();
        QVERIFY(!steps.flush(copy));
        QVERIFY(FsyncSeam::wasSynced(copy));

        FsyncSeam::reset();
        QVERIFY(!steps.replace(copy, target));
        steps.flushDirectory(m_dir);
        QVERIFY(FsyncSeam::wasSynced(m_dir));

        // What the program's own file code does with the steps: a replacement syncs the folder.
        const QString next = VaultFile::createTemporaryBeside(target);
        FsyncSeam::reset();
        VaultFile::sync(next);
        QVERIFY(FsyncSeam::wasSynced(next));
        FsyncSeam::reset();
        VaultFile::replace(next, target);
        QVERIFY(FsyncSeam::wasSynced(m_dir));
        FsyncSeam::reset();
    }

    // A disk that fails the flush (EIO) fails the step, with the step, the file and the reason:
    // no export or import goes on as if its copy had been saved.
    void failedFsyncIsReported() {
        PosixFileSteps steps;
        const QString source = at(QStringLiteral("source.db"));
        const QString copy = at(QStringLiteral(".tessely-00000000000000cd.tmp"));
        QVERIFY(writeFile(source, "vault pages"));
        QVERIFY(!steps.createExclusive(copy));
        const auto restore = qScopeGuard([] { FsyncSeam::reset(); });

        FsyncSeam::reset(FsyncSeam::canonical(copy));
        const FileSteps::Result copied = steps.copyInto(source, copy);
        QVERIFY(copied.has_value());
        QCOMPARE(copied->systemError, EIO);
        QCOMPARE(copied->path, copy);
        QCOMPARE(copied->what, QStringLiteral("Cannot flush"));

        const FileSteps::Result flushed = steps.flush(copy);
        QVERIFY(flushed.has_value());
        QCOMPARE(flushed->systemError, EIO);
        QCOMPARE(flushed->path, copy);

        bool thrown = false;
        try {
            VaultFile::sync(copy);
        } catch (const FileError& e) {
            thrown = true;
            QCOMPARE(e.systemError(), EIO);
        }
        QVERIFY(thrown);
    }

    // Folders are made owner only; what exists already, or is missing for a removal, is no failure.
    void foldersAndRemoval_data() { backEnds_data(); }
    void foldersAndRemoval() {
        QFETCH(MakeSteps, make);
        const std::unique_ptr<FileSteps> steps = make();
        const QString folder = at(QStringLiteral("databases"));
        QVERIFY(!steps->makeDirectory(folder));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(mode(folder), 0700);
        QVERIFY(!steps->makeDirectory(folder));

        const QString file = folder + QStringLiteral("/database.db");
        QVERIFY(writeFile(file, "vault"));
        QVERIFY(!steps->remove(file));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!steps->remove(file));
    }

    // Each failure names the step and the path, with the system's reason, and carries the errno
    // value where the back-end has one: the screens turn that into plain words. (Qt's file classes,
    // which the portable back-end reads and writes with, give a text only.)
    void failuresSayWhatWhereAndWhy_data() { backEnds_data(); }
    void failuresSayWhatWhereAndWhy() {
        QFETCH(MakeSteps, make);
        QFETCH(bool, givesErrno);
        const std::unique_ptr<FileSteps> steps = make();
        const QString taken = at(QStringLiteral("taken.db"));
        const QString missing = at(QStringLiteral("missing.db"));
        const QString folder = at(QStringLiteral("a-folder"));
        const QString underFile = taken + QStringLiteral("/sub");
        QVERIFY(writeFile(taken, "keep me"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));

        struct Case {
            const char* name;
            FileSteps::Result failure;
            QString path;
            int posixError;
            int portableError; // 0: the back-end has none to give
        };
        const Case cases[] = {
            {"name taken", steps->createExclusive(taken), taken, EEXIST, EEXIST},
            {"missing source", steps->copyInto(missing, taken), missing, ENOENT, 0},
            {"missing file to flush", steps->flush(missing), missing, ENOENT, 0},
            {"missing temporary", steps->replace(missing, taken), taken, ENOENT, ENOENT},
            {"folder under a file", steps->makeDirectory(underFile), underFile, ENOTDIR, ENOTDIR},
            {"a folder is no file", steps->remove(folder), folder, EISDIR, 0},
        };
        for (const Case& c : cases) {
            QVERIFY2(c.failure.has_value(), c.name);
            QVERIFY2(c.failure->what.startsWith(QLatin1String("Cannot ")), qPrintable(c.failure->what));
            QCOMPARE(c.failure->path, c.path);
            QVERIFY2(!c.failure->reason.isEmpty(), c.name);
            QVERIFY2(c.failure->systemError == (givesErrno ? c.posixError : c.portableError), c.name);
        }
        // What failed touched nothing that was there.
        QCOMPARE(fileBytes(taken), QByteArray("keep me"));
        QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    }
};

TESSELY_TEST_MAIN(TestFileSteps)
#include "tst_file_steps.moc"
