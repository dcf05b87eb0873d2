// The strength meter as the owner types: each key in the editor's password field up to 64
// characters, timed from the key to the frame that shows the meter's new figures (the real
// Tiler.qml, software scene graph), beside the estimate alone for every prefix of the same
// passwords.
//
// Run without arguments; prints a small table. QT_QPA_PLATFORM and QT_QUICK_BACKEND default to
// offscreen and software; BENCH_ROUNDS chooses how many 64-character passwords are typed (8).

#include "../tests/support/Await.h"
#include "BenchFrames.h"
#include "BenchStats.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Navigator.h"
#include "domain/strength/PasswordStrength.h"
#include "domain/strength/StrengthEstimate.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

// Imports the statically linked QML plugin; without it the engine would not find the module's
// types at run time.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

// 64-character passwords of the kinds owners type: random printable characters, and passphrases
// of dictionary words (the library's slowest case: many overlapping matches).
QStringList passwords(int count) {
    const char* const words[] = {"correct", "horse",  "battery", "staple",  "password", "monkey",
                                 "dragon",  "summer", "welcome", "letmein", "shadow",   "master"};
    // The fixed seed makes each run type the same passwords, so figures from two runs can be
    // compared.
    QRandomGenerator random(7);
    QStringList list;
    for (int i = 0; i < count; ++i) {
        QString text;
        // Even positions get random characters, codes 33 to 126 ('!' to '~', so no space); odd
        // positions get words, each followed by a number from 0 to 99.
        if (i % 2 == 0) {
            while (text.size() < 64)
                text += QChar(char16_t(33 + random.bounded(94)));
        } else {
            while (text.size() < 64)
                text += QString::fromLatin1(words[random.bounded(int(std::size(words)))]) +
                        QString::number(random.bounded(100));
        }
        // A passphrase can overshoot, since whole words are appended: at 63 characters
        // "password42" would bring it to 73. The cut gives each password exactly 64, the length
        // the per-round index arithmetic in main counts on.
        list << text.left(64);
    }
    return list;
}

// A key press and release as the window gets them, timed to the next frame.
double keystroke(QQuickWindow* window, QChar c) {
    // Started before the events are built, so the time covers the field's handling of the key as
    // well as the drawing. sendEvent delivers synchronously: when it returns, the handlers have
    // already run.
    QElapsedTimer timer;
    timer.start();
    // Qt's key codes for letters are those of the capitals, so 'a' (97) is sent as 65, Qt::Key_A;
    // digits and ASCII punctuation share their character code. The text argument carries the real
    // character, capital or small, which is what a text field inserts.
    const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(window, &release);
    // The condition holds at once, so the wait is for the next frame alone. A wait that fails
    // gives -1, which main removes before it works out percentiles.
    if (!untilFrameAfter(
            window, [] { return true; }, 5000))
        return -1;
    return elapsedMs(timer);
}

} // namespace

int main(int argc, char** argv) {
    // Both defaults must be in the environment before QGuiApplication is constructed, as it picks
    // the platform plugin there. Values set by the caller win.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Declared before the application and the view, so it is destroyed after them. The working
    // directory and XDG_CONFIG_HOME point into it before any database or preference code runs,
    // which keeps the benchmark away from the owner's own configuration.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("TesselyBench"));
    app.setApplicationName(QStringLiteral("TesselyBench"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds =
        qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 8;
    const QStringList typed = passwords(rounds);

    // The estimate alone, for every prefix (what one key asks of it).
    QList<double> alone;
    // With the default 8 passwords this gives 5 * 8 * 64 = 2560 samples. Each sample builds a new
    // StrengthEstimate, so no state of the object carries over from the shorter prefix and its
    // construction is part of the time.
    for (int repeat = 0; repeat < 5; ++repeat) {
        for (const QString& password : typed) {
            for (qsizetype i = 1; i <= password.size(); ++i) {
                QElapsedTimer timer;
                timer.start();
                StrengthEstimate estimate;
                estimate.setPassword(password.left(i));
                alone << elapsedMs(timer);
            }
        }
    }

    // The database and the preferences are awaited to completion before the editor's QML is
    // loaded.
    awaitTask(DB::initDb());
    awaitTask(Preferences::getInstance());
    Navigator::instance()->setRoot(Screens::Home);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(600, 800);
    view.setSource(ModuleTypes::fileOf(QStringLiteral("Tiler")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 2;
    }
    view.show();
    QQuickItem* page = view.rootObject();
    QQuickItem* field = nullptr;
    QQuickItem* meterText = nullptr;
    // The condition looks both items up afresh each time and leaves them in the outer variables,
    // so it holds only once the page has built both. Keys need the inner input, reached through
    // the "field" property, not the item named passwordField that wraps it.
    if (!untilFrameAfter(&view, [&] {
            QQuickItem* password = findItem(page, QStringLiteral("passwordField"));
            field = password ? password->property("field").value<QQuickItem*>() : nullptr;
            meterText = findItem(page, QStringLiteral("strengthText"));
            return field && meterText;
        })) {
        std::fprintf(stderr, "the editor did not load\n");
        return 2;
    }
    QObject* editor = page->property("editor").value<QObject*>();
    QList<double> frames;
    int changedTexts = 0;
    for (const QString& password : typed) {
        // Each password starts from an empty field. The frame awaited after clearing and focusing
        // keeps that redraw out of the first key's time, and the meter's text is read only after
        // it.
        editor->setProperty("passwordText", QString());
        field->forceActiveFocus();
        untilFrameAfter(&view, [] { return true; });
        QString before = meterText->property("text").toString();
        for (const QChar c : password) {
            frames << keystroke(&view, c);
            const QString now = meterText->property("text").toString();
            // Adds 1 when the key altered the text, 0 otherwise. A key may leave the same figures
            // standing, so this count tells how many of the timed frames had new text to draw.
            changedTexts += now != before;
            before = now;
        }
        // Guards the figures: if keys were lost or altered on the way to the field, the times
        // would not belong to the typed password, so the run ends with status 2.
        if (editor->property("passwordText").toString() != password) {
            std::fprintf(stderr, "the field did not take the typed password\n");
            return 2;
        }
    }
    frames.removeAll(-1);
    // The same first 32 keys in the user name field, which has no meter (its limit is 32): what a
    // key costs the editor without an estimate.
    QQuickItem* username = findItem(page, QStringLiteral("usernameField"));
    QQuickItem* usernameInput = username ? username->property("field").value<QQuickItem*>() : nullptr;
    if (!usernameInput) {
        std::fprintf(stderr, "no user name field\n");
        return 2;
    }
    QList<double> plainFrames;
    QList<double> meterFrames32;
    for (int round = 0; round < typed.size(); ++round) {
        for (int k = 0; k < 32; ++k)
            meterFrames32 << frames.value(round * 64 + k, -1);
        // The same reset as for the password field, so both series begin with an empty, focused
        // input and a settled frame.
        editor->setProperty("usernameText", QString());
        usernameInput->forceActiveFocus();
        untilFrameAfter(&view, [] { return true; });
        for (const QChar c : typed[round].left(32))
            plainFrames << keystroke(&view, c);
    }
    plainFrames.removeAll(-1);
    meterFrames32.removeAll(-1);

    std::printf("Strength meter, 64-character passwords typed key by key (%d passwords); QT_QPA_PLATFORM=%s, "
                "QT_QUICK_BACKEND=%s\n\n",
                rounds, qgetenv("QT_QPA_PLATFORM").constData(), qgetenv("QT_QUICK_BACKEND").constData());
    std::printf("%-48s %10d\n", "estimates timed (every prefix, 5 times)", int(alone.size()));
    std::printf("%-48s %10.3f\n", "estimate alone, median ms", percentile(alone, 0.5));
    std::printf("%-48s %10.3f\n", "estimate alone, p95 ms", percentile(alone, 0.95));
    std::printf("%-48s %10.3f\n", "estimate alone, max ms", maximum(alone));
    std::printf("%-48s %10d\n", "keystrokes timed in the editor", int(frames.size()));
    std::printf("%-48s %10d\n", "keystrokes that changed the meter's text", changedTexts);
    std::printf("%-48s %10.2f\n", "keystroke -> meter drawn, median ms", percentile(frames, 0.5));
    // The goal is printed for the reader and not compared: the exit status stays 0 when the figure
    // is above it.
    std::printf("%-48s %10.2f   (goal <= 16)\n", "keystroke -> meter drawn, p95 ms",
                percentile(frames, 0.95));
    std::printf("%-48s %10.2f\n", "keystroke -> meter drawn, max ms", maximum(frames));
    std::printf("%-48s %10.2f\n", "first 32 keys, password field, p95 ms", percentile(meterFrames32, 0.95));
    std::printf("%-48s %10.2f\n", "first 32 keys, user name field (no meter), p95 ms",
                percentile(plainFrames, 0.95));
    std::printf("%-48s %10.2f\n", "first 32 keys, password field, median ms", percentile(meterFrames32, 0.5));
    std::printf("%-48s %10.2f\n", "first 32 keys, user name field, median ms", percentile(plainFrames, 0.5));
    // Runs before main's locals are destroyed, while the application object and the temporary
    // directory still exist.
    DB::shutdown();
    return 0;
}
