#include "TestEnv.h"
#include "app/progress/LineBuffer.h"
#include "app/progress/ProgressLog.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

// The lines progress_printer prints: "line 1" .. "line <n>", then "last".
QByteArray printedLines(int n) {
    QByteArray expected;
    for (int i = 1; i <= n; ++i)
        expected += "line " + QByteArray::number(i) + '\n';
    return expected + "last\n";
}

// Standard output goes into a pipe while it lives; what reached the pipe can be read without
// waiting.
class CapturedStdout {
public:
    CapturedStdout() {
        std::fflush(stdout);
        if (::pipe(m_pipe) != 0)
            return;
        ::fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_pipe[1], STDOUT_FILENO);
    }
    ~CapturedStdout() {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    bool isValid() const { return m_saved >= 0; }
    // Everything written so far.
    QByteArray read() {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(m_pipe[0], chunk, sizeof chunk)) > 0)
            m_text.append(chunk, n);
        return m_text;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    QByteArray m_text;
};

} // namespace

class TestProgressLog : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgressLog::setSink({}); }

    // Lines printed in one turn of the event loop leave together when the loop starts its next
    // turn, unchanged and in order; none leaves before. (Standard output is given back before any
    // comparison, so that a failure is reported where it can be read.)
    void linesLeaveWhenTheTurnEnds() {
        const QByteArray first = "---\nPrinting the default list.\nÜnïcødé 🔑, and\ttabs\n\n";
        const QByteArray second = "Editing Tile 7 with name Bank\n";
        QByteArray beforeTurn, afterTurn, afterNextTurn;
        {
            CapturedStdout out;
            QVERIFY(out.isValid());
            ProgressLog::printLine(QStringLiteral("---"));
            ProgressLog::printLine(QStringLiteral("Printing the default list."));
            ProgressLog::printLine(QStringLiteral("Ünïcødé 🔑, and\ttabs"));
            ProgressLog::printLine(QString());
            beforeTurn = out.read();
            (void)QTest::qWaitFor([&] { return out.read().size() >= first.size(); }, 5000);
            afterTurn = out.read();
            ProgressLog::printLine(QStringLiteral("Editing Tile 7 with name Bank"));
            (void)QTest::qWaitFor([&] { return out.read().size() >= first.size() + second.size(); }, 5000);
            afterNextTurn = out.read();
        }
        QCOMPARE(beforeTurn, QByteArray());
        QCOMPARE(afterTurn, first);
        QCOMPARE(afterNextTurn, first + second);
    }

    // flush() writes at once what was gathered.
    void flushWritesAtOnce() {
        QByteArray written;
        {
            CapturedStdout out;
            QVERIFY(out.isValid());
            ProgressLog::printLine(QStringLiteral("LOGIN LOADING DATA"));
            ProgressLog::flush();
            written = out.read();
        }
        QCOMPARE(written, QByteArray("LOGIN LOADING DATA\n"));
    }

    // A sink set by a test gets each line as it is printed.
    void sinkGetsEachLineAtOnce() {
        QStringList lines;
        ProgressLog::setSink([&lines](const QString& line) { lines << line; });
        ProgressLog::printLine(QStringLiteral("a"));
        ProgressLog::printLine(QStringLiteral("b"));
        QCOMPARE(lines, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // The buffer keeps every byte in order while it grows, whether it is written normally or from
    // a signal handler.
    void bufferKeepsBytesWhileGrowing_data() {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<bool>("fromSignal");
        QTest::newRow("one short line") << 1 << 7 << false;
        QTest::newRow("just over the first storage") << 2 << 9000 << false;
        QTest::newRow("a hundred thousand lines") << 100000 << 12 << false;
        QTest::newRow("one piece of two megabytes") << 1 << 2 * 1024 * 1024 << false;
        QTest::newRow("from a signal, after growing") << 50000 << 12 << true;
    }
    void bufferKeepsBytesWhileGrowing() {
        QFETCH(int, pieces);
        QFETCH(int, pieceSize);
        QFETCH(bool, fromSignal);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("out")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        LineBuffer buffer(file.handle());
        QByteArray expected;
        for (int i = 0; i < pieces; ++i) {
            QByteArray piece(pieceSize, char('a' + i % 26));
            piece += QByteArray::number(i);
            buffer.append(piece.constData(), std::size_t(piece.size()));
            expected += piece;
        }
        QCOMPARE(buffer.size(), std::size_t(expected.size()));
        if (fromSignal)
            buffer.writeOutFromSignal();
        else
            buffer.writeOut();
        QVERIFY(buffer.empty());
        // Emptied: a second write adds nothing.
        buffer.writeOut();
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), expected);
    }

    // However the process ends right after printing, in the same turn of its event loop, every
    // line reaches the file whole and in order, once.
    void everyEndingKeepsTheLines_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("exitCode"); // for a normal exit
        QTest::addColumn<int>("signal");   // for a crash, 0 for a normal exit
        const struct {
            const char* ending;
            int exitCode;
            int signal;
        } endings[] = {{"return", 0, 0},          {"exit", 3, 0},        {"quick_exit", 3, 0},
                       {"terminate", 0, SIGABRT}, {"abort", 0, SIGABRT}, {"fatal", 0, SIGABRT},
                       {"segv", 0, SIGSEGV},      {"term", 0, SIGTERM}};
        for (const auto& e : endings)
            for (int lines : {2, 60000})
                QTest::addRow("%s, %d lines", e.ending, lines)
                    << QString::fromLatin1(e.ending) << lines << e.exitCode << e.signal;
    }
    void everyEndingKeepsTheLines() {
        QFETCH(QString, ending);
        QFETCH(int, lines);
        QFETCH(int, exitCode);
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString outPath = dir.filePath(QStringLiteral("stdout"));
        QProcess printer;
        printer.setWorkingDirectory(dir.path());
        printer.setStandardOutputFile(outPath);
        // Under AddressSanitizer its own handler would take a fault first, report it and exit with
        // an exit code: the printer leaves faults and aborts to the program's own handling, as a
        // build without the sanitizer does (other builds ignore the variable).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":handle_segv=0:handle_abort=0"));
        printer.setProcessEnvironment(environment);
        printer.start(QStringLiteral(PROGRESS_PRINTER), {ending, QString::number(lines)});
        QVERIFY(printer.waitForFinished(60000));
        if (signal == 0) {
            QCOMPARE(printer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(printer.exitCode(), exitCode);
        } else {
            // The process died of the signal itself: the flush kept the ending as it was.
            QCOMPARE(printer.exitStatus(), QProcess::CrashExit);
        }
        QFile out(outPath);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), printedLines(lines));
    }

    // Lines printed before the program waits are out while it waits: a kill that no program can
    // see (SIGKILL) finds nothing left to lose.
    void linesAreOutBeforeTheProgramWaits() {
        QTemporaryDir dir;
        const QString outPath = dir.filePath(QStringLiteral("stdout"));
        QProcess printer;
        printer.setStandardOutputFile(outPath);
        printer.start(QStringLiteral(PROGRESS_PRINTER), {QStringLiteral("wait"), QStringLiteral("1000")});
        QVERIFY(printer.waitForStarted(10000));
        QFile out(outPath);
        const auto written = [&out] {
            out.close();
            return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(written(), printedLines(1000), 30000);
        printer.kill();
        QVERIFY(printer.waitForFinished(10000));
        QCOMPARE(printer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(written(), printedLines(1000));
    }
};

TESSELY_TEST_MAIN(TestProgressLog)
#include "tst_progress_log.moc"
