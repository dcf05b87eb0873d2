/*
 * Replaces the platform services with objects that note what was asked in public fields and answer
 * from values the test sets beforehand. FakeServices owns one of each: install() hands their
 * addresses to Services and the destructor resets it, so the struct must outlive the code that
 * uses them. The coroutines never suspend on other work, so their answers need no event loop.
 */
#pragma once

#include "platform/services/Services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Fakes of the platform services. Install them with FakeServices::install() and read what the code
// under test asked for.
class FakeHaptics : public Haptics {
public:
    void lightImpact() override { ++impulses; }
    int impulses = 0;
};

// The clipboard as one slot: what is on it, whether it is marked secret, and whether it is still
// the copy this program put there (otherCopy() stands for a copy made elsewhere since).
class FakeClipboard : public Clipboard {
public:
    void setText(const QString& t) override {
        text = t;
        secret = false;
        ours = false;
    }
    void setSecretText(const QString& t) override {
        text = t;
        secret = true;
        ours = true;
    }
    // True only while the last change to the slot was setSecretText().
    bool holdsOwnSecret() const override { return ours; }
    void clear() override {
        text.clear();
        secret = false;
        ours = false;
        // Counts every call, even on an empty slot, so a test can tell clear() from an empty text
        // being set.
        ++clears;
    }
    void otherCopy(const QString& t) {
        text = t;
        secret = false;
        ours = false;
    }
    QString text;
    bool secret = false;
    bool ours = false;
    int clears = 0;
};

class FakeFileChooser : public FileChooser {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override {
        saveTitles << title;
        proposedNames << proposedName;
        saveExtensions << extensions;
        // The answer is not used up: later calls get the same one until the test changes it, and
        // an unset one reads as a cancelled dialog.
        co_return nextSave;
    }
    QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) override {
        pickTitles << title;
        pickExtensions << extensions;
        co_return nextPick;
    }
    std::optional<QString> nextSave;
    std::optional<QString> nextPick;
    QStringList saveTitles, proposedNames, pickTitles;
    QList<QStringList> saveExtensions, pickExtensions;
};

class FakeStoragePermission : public StoragePermission {
public:
    QCoro::Task<Status> request() override {
        ++requests;
        // Queued answers go out in order, then Granted: with one queued, the first request gets it
        // and the second gets Granted.
        co_return answers.isEmpty() ? Status::Granted : answers.takeFirst();
    }
    void openAppSettings() override { ++settingsOpened; }
    QList<Status> answers;
    int requests = 0;
    int settingsOpened = 0;
};

class FakeBiometrics : public Biometrics {
public:
    QCoro::Task<bool> stopAuthentication() override {
        ++stops;
        calls << QStringLiteral("stop");
        co_return true;
    }
    QCoro::Task<bool> authenticate(QString r, BiometricOptions o) override {
        calls << QStringLiteral("authenticate");
        reason = r;
        options = o;
        // Thrown after the call, reason and options are noted, so they can still be checked; the
        // exception reaches whoever awaits the task.
        if (platformError)
            throw BiometricPlatformError("NotEnrolled");
        co_return answer;
    }
    bool answer = false;
    bool platformError = false;
    int stops = 0;
    // Both methods append here, which shows their order as well as their number.
    QStringList calls;
    QString reason;
    BiometricOptions options{};
};

struct FakeServices {
    FakeHaptics haptics;
    FakeClipboard clipboard;
    FakeFileChooser fileChooser;
    FakeStoragePermission permission;
    FakeBiometrics biometrics;

    void install() {
        Services::setHaptics(&haptics);
        Services::setClipboard(&clipboard);
        Services::setFileChooser(&fileChooser);
        Services::setStoragePermission(&permission);
        Services::setBiometrics(&biometrics);
    }
    ~FakeServices() { Services::reset(); }
};
