#pragma once

#include "domain/generator/PasswordGenerator.h"
#include "widgets/fields/LimitedText.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The first screen: routes to Login when the vault has an owner, otherwise registers one.
// Register.qml binds its fields to the texts held here, so validation can trim and write back.
class RegisterState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY passwordTextChanged)
    Q_PROPERTY(QString confirmText READ confirmText WRITE setConfirmText NOTIFY confirmTextChanged)
    Q_PROPERTY(bool nameValid READ nameValid NOTIFY validationChanged)
    Q_PROPERTY(bool passwordValid READ passwordValid NOTIFY validationChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY validationChanged)
    // What the screen shows under the name and password fields ("" while valid).
    Q_PROPERTY(QString nameErrorText READ nameErrorText NOTIFY validationChanged)
    Q_PROPERTY(QString passwordErrorText READ passwordErrorText NOTIFY validationChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool useHaptic READ useHaptic NOTIFY useHapticChanged)
    Q_PROPERTY(bool generatorVisible READ generatorVisible NOTIFY generatorVisibleChanged)
    // The generator toggle's glyph.
    Q_PROPERTY(QString generatorIconName READ generatorIconName NOTIFY generatorVisibleChanged)
    Q_PROPERTY(PasswordGenerator* generator READ generator CONSTANT)
    Q_PROPERTY(int nameMaximumLength READ nameMaximumLength CONSTANT)
    Q_PROPERTY(int passwordMaximumLength READ passwordMaximumLength CONSTANT)
    // Says why the owner could not be read ("" when it was, or before the first answer). While it
    // is set, the form is not offered: nobody registers over a vault that could not be read.
    Q_PROPERTY(QString vaultError READ vaultError NOTIFY vaultErrorChanged)

public:
    explicit RegisterState(QObject* parent = nullptr);

    static constexpr int nameMaximumLength() { return 16; }
    static constexpr int passwordMaximumLength() { return 32; }

    QString nameText() const { return m_name.text(); }
    void setNameText(const QString& text) { m_name.edit(text); }
    QString passwordText() const { return m_password.text(); }
    void setPasswordText(const QString& text) { m_password.edit(text); }
    QString confirmText() const { return m_confirm.text(); }
    void setConfirmText(const QString& text) { m_confirm.edit(text); }
    bool nameValid() const { return m_nameValid; }
    bool passwordValid() const { return m_passwordValid; }
    QString passwordError() const { return m_passwordError; }
    QString nameErrorText() const;
    QString passwordErrorText() const;
    bool passwordHidden() const { return m_passwordHidden; }
    bool useHaptic() const { return m_useHaptic; }
    bool generatorVisible() const { return m_generatorVisible; }
    QString generatorIconName() const { return PasswordGenerator::toggleIconName(m_generatorVisible); }
    PasswordGenerator* generator() const { return m_generator; }
    QString vaultError() const { return m_vaultError; }

    // Screen creation: starts `load` without waiting for it.
    Q_INVOKABLE void initState();
    // "Try again" after the owner could not be read: runs `load` once more.
    Q_INVOKABLE void retry();
    // Start-up routing: Login when the owner exists with a password; preference defaults.
    QCoro::Task<void> load();
    Q_INVOKABLE void loadLoginScreen();
    // Trims the name and password fields (written back) and sets the validity flags and texts.
    Q_INVOKABLE void validate();
    // The Save button: haptic, validate, and on valid input start `saveData`.
    Q_INVOKABLE void submit();
    QCoro::Task<void> saveData();
    // Imports a vault file, then goes to Login when it brought an owner.
    QCoro::Task<void> import();
    // Reads the owner: true when registered. On a failure sets vaultError and re-throws.
    QCoro::Task<bool> ownerRegistered();
    QCoro::Task<void> routeAfterImport();
    // A new Register screen in place of the open reset dialog.
    Q_INVOKABLE void loadRegisterPage();

    // Control uses; each fires the haptic impulse first while useHaptic is true.
    Q_INVOKABLE void toggleHidden();
    Q_INVOKABLE void toggleGenerator();
    // Menu entry "Import": starts `import` without waiting for it.
    Q_INVOKABLE void chooseImport();
    // Menu entry "RESET": the screen opens the reset dialog on resetRequested().
    Q_INVOKABLE void chooseReset();
    // The panel's Generate (the panel fires its own impulse): both password fields get the same
    // new password and are shown in clear.
    Q_INVOKABLE void generatePassword();

signals:
    void nameTextChanged();
    void passwordTextChanged();
    void confirmTextChanged();
    void validationChanged();
    void passwordHiddenChanged();
    void useHapticChanged();
    void generatorVisibleChanged();
    void resetRequested();
    void vaultErrorChanged();

private:
    void setUseHaptic(bool on);
    void setPasswordHidden(bool hidden);
    void setVaultError(const QString& reason);

    LimitedText<RegisterState> m_name{this, &RegisterState::nameTextChanged, nameMaximumLength()};
    LimitedText<RegisterState> m_password{this, &RegisterState::passwordTextChanged, passwordMaximumLength()};
    LimitedText<RegisterState> m_confirm{this, &RegisterState::confirmTextChanged, passwordMaximumLength()};
    bool m_nameValid = true;
    bool m_passwordValid = true;
    QString m_passwordError;
    bool m_passwordHidden = true;
    bool m_useHaptic = true;
    bool m_generatorVisible = false;
    QString m_vaultError;
    bool m_handedOver = false;
    PasswordGenerator* m_generator;
};
