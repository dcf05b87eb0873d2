#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class RandomSource;

// The settings and the algorithm of the password generator panel. Each host screen's state owns one
// instance, so every new host screen starts with the defaults; nothing of it is stored.
class PasswordGenerator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A whole number from 3 to 32; any value set is rounded to the nearest whole and clamped.
    Q_PROPERTY(qreal passwordLength READ passwordLength WRITE setPasswordLength NOTIFY passwordLengthChanged)
    Q_PROPERTY(
        bool includeUppercase READ includeUppercase WRITE setIncludeUppercase NOTIFY includeUppercaseChanged)
    Q_PROPERTY(bool includeNumbers READ includeNumbers WRITE setIncludeNumbers NOTIFY includeNumbersChanged)
    Q_PROPERTY(bool includeSymbols READ includeSymbols WRITE setIncludeSymbols NOTIFY includeSymbolsChanged)
    Q_PROPERTY(QStringList lowerCaseLetters READ lowerCaseLetters CONSTANT)
    Q_PROPERTY(QStringList upperCaseLetters READ upperCaseLetters CONSTANT)
    Q_PROPERTY(QStringList numberCharacters READ numberCharacters CONSTANT)
    Q_PROPERTY(QStringList symbolCharacters READ symbolCharacters CONSTANT)
    Q_PROPERTY(int minimumLength READ minimumLength CONSTANT)
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)

public:
    explicit PasswordGenerator(QObject* parent = nullptr);

    static constexpr int minimumLength() { return 3; }
    static constexpr int maximumLength() { return 32; }

    qreal passwordLength() const { return m_passwordLength; }
    void setPasswordLength(qreal length);
    bool includeUppercase() const { return m_includeUppercase; }
    void setIncludeUppercase(bool on);
    bool includeNumbers() const { return m_includeNumbers; }
    void setIncludeNumbers(bool on);
    bool includeSymbols() const { return m_includeSymbols; }
    void setIncludeSymbols(bool on);

    static QStringList lowerCaseLetters();
    static QStringList upperCaseLetters();
    static QStringList numberCharacters();
    static QStringList symbolCharacters();

    // Draws a new password of passwordLength characters from the enabled classes, with a random
    // source created for this call. The host prints its progress line, writes the password into its
    // field(s) and unmasks them.
    Q_INVOKABLE QString generatePassword();

    // The glyph of a host's generator toggle (a Material Icons ligature): a grid of apps while the
    // panel is closed, a close glyph while it is open.
    static QString toggleIconName(bool panelOpen);

    // Tests: draw from `source` (not owned) instead of a new platform source per call; nullptr
    // restores the platform source.
    void setRandomSource(RandomSource* source) { m_testSource = source; }

signals:
    void passwordLengthChanged();
    void includeUppercaseChanged();
    void includeNumbersChanged();
    void includeSymbolsChanged();

private:
    QString generateWith(RandomSource& random) const;

    qreal m_passwordLength = 6;
    bool m_includeUppercase = true;
    bool m_includeNumbers = false;
    bool m_includeSymbols = false;
    RandomSource* m_testSource = nullptr;
};
