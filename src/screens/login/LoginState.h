#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The login screen: opens Home the moment the typed text equals the master password, or after a
// successful fingerprint check on phones. The master password never leaves this object.
class LoginState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True once `load` has taken a non-empty master password from the owner record; before that,
    // and for a vault without one, no text logs in.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool useHaptic READ useHaptic NOTIFY useHapticChanged)
    // The fingerprint button exists only on phone builds.
    Q_PROPERTY(bool fingerprintAvailable READ fingerprintAvailable CONSTANT)
    // The password field takes the keyboard focus when the screen appears (desktop: a keyboard is
    // there; a phone would raise its on-screen keyboard over the screen).
    Q_PROPERTY(bool focusesPassword READ focusesPassword CONSTANT)
    // Characters the password field takes: 32, or the whole master password when a vault made
    // elsewhere holds a longer one (so it can still be typed).
    Q_PROPERTY(int passwordMaximumLength READ passwordMaximumLength NOTIFY loadedChanged)
    // The lock screen: a match unlocks the vault beneath instead of opening a new Home.
    Q_PROPERTY(bool unlocking READ unlocking WRITE setUnlocking NOTIFY unlockingChanged)

public:
    static bool focusesPassword();
    explicit LoginState(QObject* parent = nullptr);

    static constexpr int typedPasswordLimit() { return 32; }
    int passwordMaximumLength() const;

    bool loaded() const { return m_loaded; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool useHaptic() const { return m_useHaptic; }
    bool fingerprintAvailable() const;
    bool unlocking() const { return m_unlocking; }
    void setUnlocking(bool unlocking);

    // Screen creation: starts `load` without waiting for it.
    Q_INVOKABLE void initState();
    // Reads the owner's master password and the haptic preference.
    QCoro::Task<void> load();
    // Every change of the password field's text: exact, case-sensitive, untrimmed comparison.
    Q_INVOKABLE void fastLogin(const QString& text);
    QCoro::Task<void> fingerprintAuthentication();
    Q_INVOKABLE void loadHome();
    Q_INVOKABLE void loadRegisterPage();

    // Control uses; each fires the haptic impulse first while useHaptic is true.
    Q_INVOKABLE void toggleHidden();
    // The fingerprint button: starts `fingerprintAuthentication` without waiting for it.
    Q_INVOKABLE void chooseFingerprint();
    // "RESET" in the app bar: the screen opens the reset dialog on resetRequested().
    Q_INVOKABLE void chooseReset();

signals:
    void loadedChanged();
    void passwordHiddenChanged();
    void useHapticChanged();
    void unlockingChanged();
    void resetRequested();

private:
    // The keyed digest of a text, under this run's key (made on first use).
    QByteArray digestOf(const QString& text);
    static bool sameDigest(const QByteArray& a, const QByteArray& b);
    // The master password is not kept: only its keyed digest (a key of this run's own), so that
    // the typed text can be checked, and its length in characters.
    QByteArray m_digestKey;
    QByteArray m_storedDigest;
    int m_storedLength = 0;
    bool m_loaded = false;
    bool m_passwordHidden = true;
    bool m_useHaptic = true;
    bool m_unlocking = false;
};
