#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The confirmed reset behind the reset dialog (Register, Login and Settings open the same dialog):
// deletes the vault file while the dialog stays open, then puts a new Register screen in place of
// the dialog. Preferences are left as they are and no message is shown.
class ResetFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True while the vault is being deleted; the dialog can't be dismissed meanwhile.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // "login" for the Login screen's wording; anything else ("register") gives the wording of
    // Register and Settings.
    Q_PROPERTY(QString wording READ wording WRITE setWording NOTIFY wordingChanged)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY wordingChanged)

public:
    explicit ResetFlow(QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    QString wording() const { return m_wording; }
    void setWording(const QString& wording);
    QString bodyText() const;

    // "RESET" in the dialog: the impulse first when `haptic`, then the reset, not awaited.
    // A failing delete goes to the unhandled-error handler and leaves the dialog open.
    Q_INVOKABLE void confirm(bool haptic);
    // "Cancel": the impulse when `haptic`; the dialog closes itself.
    Q_INVOKABLE void cancel(bool haptic);

    QCoro::Task<void> reset();
    // A new Register screen replaces the topmost entry (the still-open dialog).
    static void loadRegisterPage();

signals:
    void busyChanged();
    void wordingChanged();

private:
    void setBusy(bool busy);
    bool m_busy = false;
    QString m_wording = QStringLiteral("register");
};
