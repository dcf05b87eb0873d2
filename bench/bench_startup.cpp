// Start-up benchmark: process start to first frame shown, and resident memory once started, of
// the app (`tessely`) beside a bare Qt Quick Controls window built in the same tree. Runs under
// whatever QT_QPA_PLATFORM is set (offscreen, or xcb under xvfb-run). Prints medians and ratios.
// The app's first frame shows the shell; its first screen follows in the frame after, timed too
// ("screen"), with the CPU time its threads used by then. BENCH_BASELINE_APP, when set, names another build
// of the app run in the same turns.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Run {
    double firstFrameMs = 0;
    double screenMs = 0; // the first frame with the first screen (the first frame where not told)
    double cpuMs = 0;    // CPU time of all its threads when the first screen was seen
    double rssMb = 0;
};

// The CPU time the process's threads have run so far (the scheduler's figures, in nanoseconds),
// less noisy than the wall time on a loaded machine.
double cpuMs(qint64 pid) {
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

std::optional<Run> runOnce(const QString& program, const QString& workDir) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSELY_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir + QStringLiteral("/config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    // The first-frame line comes on stderr: wait on that channel, or each wait runs to its timeout.
    process.setReadChannel(QProcess::StandardError);

    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    if (!process.waitForStarted(10000))
        return std::nullopt;
    QByteArray err;
    std::optional<Run> run;
    while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!run && err.contains("FIRST FRAME"))
            run = Run{now, now, cpuMs(process.processId()), 0};
        if (run && err.contains("FIRST SCREEN FRAME")) {
            run->screenMs = now;
            run->cpuMs = cpuMs(process.processId());
            break;
        }
        // An app that does not tell its screen frame apart shows the screen in its first frame.
        if (run && now - run->firstFrameMs > 2000)
            break;
    }
    if (run) {
        // Resident memory once the start-up work (vault opening, fade-in) has settled.
        QThread::msleep(1000);
        run->rssMb = residentMb(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The 95th percentile (nearest rank).
double p95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t rank = (values.size() * 95 + 99) / 100;
    return values[rank > 0 ? rank - 1 : 0];
}

// One program's runs. The two programs are run in turns, so a change of the machine's load during
// the benchmark weighs on both alike.
struct Series {
    const char* label;
    QString program;
    QTemporaryDir dir;
    std::vector<double> frames;
    std::vector<double> screens;
    std::vector<double> cpu;
    std::vector<double> rss;

    bool measureOnce() {
        const auto run = runOnce(program, dir.path());
        if (!run) {
            std::printf("%s: no first frame (is %s built?)\n", label, qPrintable(program));
            return false;
        }
        frames.push_back(run->firstFrameMs);
        screens.push_back(run->screenMs);
        cpu.push_back(run->cpuMs);
        rss.push_back(run->rssMb);
        return true;
    }

    void print() const {
        std::printf(
            "%-12s first frame median %7.1f ms (p95 %7.1f, min %7.1f, max %7.1f)  screen %7.1f ms (p95 "
            "%7.1f)  CPU %6.1f ms  RSS %6.1f MB\n",
            label, median(frames), p95(frames), *std::min_element(frames.begin(), frames.end()),
            *std::max_element(frames.begin(), frames.end()), median(screens), p95(screens), median(cpu),
            median(rss));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs =
        qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(default)"));
    double load = 0;
    if (QFile file(QStringLiteral("/proc/loadavg")); file.open(QIODevice::ReadOnly))
        load = file.readAll().split(' ').value(0).toDouble();
    std::printf("Start-up to first frame, %d runs each in turns after one warm-up, platform %s, backend %s, "
                "load average %.2f\n",
                runs, qPrintable(platform),
                qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("(default)"))), load);

    Series bare{"bare window", QStringLiteral(BARE_WINDOW_EXECUTABLE), {}, {}, {}, {}, {}};
    Series tessely{"tessely", QStringLiteral(TESSELY_EXECUTABLE), {}, {}, {}, {}, {}};
    const QString baselineApp = qEnvironmentVariable("BENCH_BASELINE_APP");
    Series baseline{"baseline", baselineApp, {}, {}, {}, {}, {}};
    std::vector<Series*> all{&bare, &tessely};
    if (!baselineApp.isEmpty())
        all.push_back(&baseline);
    // Warm-up (page cache; the app's vault is created), then the measured runs in turns.
    for (Series* series : all) {
        if (!series->measureOnce())
            return 1;
        series->frames.clear(), series->screens.clear(), series->cpu.clear(), series->rss.clear();
    }
    for (int i = 0; i < runs; ++i) {
        for (Series* series : all) {
            if (!series->measureOnce())
                return 1;
        }
    }
    for (const Series* series : all)
        series->print();
    std::printf("ratio tessely / bare: first frame %.2fx (goal <= 1.10x; p95 %.2fx), first screen %.2fx, "
                "CPU %.2fx, RSS %.2fx\n",
                median(tessely.frames) / median(bare.frames), p95(tessely.frames) / p95(bare.frames),
                median(tessely.screens) / median(bare.frames), median(tessely.cpu) / median(bare.cpu),
                median(tessely.rss) / median(bare.rss));
    if (!baselineApp.isEmpty())
        std::printf("ratio baseline / bare: first frame %.2fx, first screen %.2fx, CPU %.2fx, RSS %.2fx\n",
                    median(baseline.frames) / median(bare.frames),
                    median(baseline.screens) / median(bare.frames), median(baseline.cpu) / median(bare.cpu),
                    median(baseline.rss) / median(bare.rss));
    return 0;
}
