/*
 * Builds random passwords from a length and three switches. The setters store a value and emit a
 * signal only when it really changes; generatePassword picks the random source and hands it to
 * generateWith, which reads the stored settings and appends characters until the length is
 * reached. The character pools are built on first use and shared by later calls. Lower-case
 * letters have no switch, so a password can still be made with the three switches off.
 */
#include "domain/generator/PasswordGenerator.h"

#include "domain/generator/RandomSource.h"
#include "domain/generator/SystemRandomSource.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// Both ends are included: u'a' to u'z' gives 26 strings. `last` must stay below 0xFFFF, or the
// counter wraps to 0 and the loop does not end.
QStringList charactersFrom(QChar first, QChar last) {
    QStringList list;
    for (char16_t c = first.unicode(); c <= last.unicode(); ++c)
        list << QString(QChar(c));
    return list;
}

// Picks the element at a uniformly drawn index of `pool`.
QString candidateFrom(const QStringList& pool, RandomSource& random) {
    // The pool must not be empty, since a size of 0 would ask for a number from 0 to -1.
    return pool.at(random.uniform(0, static_cast<int>(pool.size()) - 1));
}
} // namespace

PasswordGenerator::PasswordGenerator(QObject* parent) : QObject(parent) {}

void PasswordGenerator::setPasswordLength(qreal length) {
    // NaN would pass through std::clamp and then differ from the stored value, so it must be
    // stopped here. Infinities are ignored too, not clamped.
    if (!std::isfinite(length))
        return;
    // Rounding comes before the comparison, so 6.3 over a stored 6 emits nothing; 2.4 ends as 3
    // and 40 as 32.
    const qreal whole = std::clamp<qreal>(std::round(length), minimumLength(), maximumLength());
    if (whole == m_passwordLength)
        return;
    m_passwordLength = whole;
    emit passwordLengthChanged();
}

void PasswordGenerator::setIncludeUppercase(bool on) {
    if (on == m_includeUppercase)
        return;
    m_includeUppercase = on;
    emit includeUppercaseChanged();
}

void PasswordGenerator::setIncludeNumbers(bool on) {
    if (on == m_includeNumbers)
        return;
    m_includeNumbers = on;
    emit includeNumbersChanged();
}

void PasswordGenerator::setIncludeSymbols(bool on) {
    if (on == m_includeSymbols)
        return;
    m_includeSymbols = on;
    emit includeSymbolsChanged();
}

QStringList PasswordGenerator::lowerCaseLetters() {
    static const QStringList pool = charactersFrom(u'a', u'z');
    return pool;
}

QStringList PasswordGenerator::upperCaseLetters() {
    static const QStringList pool = charactersFrom(u'A', u'Z');
    return pool;
}

QStringList PasswordGenerator::numberCharacters() {
    static const QStringList pool = charactersFrom(u'0', u'9');
    return pool;
}

QStringList PasswordGenerator::symbolCharacters() {
    static const QStringList pool = {
        QStringLiteral("!"), QStringLiteral("@"), QStringLiteral("#"), QStringLiteral("$"),
        QStringLiteral("%"), QStringLiteral("^"), QStringLiteral("&"), QStringLiteral("*"),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral("-"), QStringLiteral("_"),
        QStringLiteral("="), QStringLiteral("+"), QStringLiteral("`"), QStringLiteral("~"),
        QStringLiteral("["), QStringLiteral("{"), QStringLiteral("]"), QStringLiteral("}"),
        QStringLiteral(";"), QStringLiteral(":"), QStringLiteral("<"), QStringLiteral(","),
        QStringLiteral(">"), QStringLiteral("."), QStringLiteral("?"), QStringLiteral("/")};
    return pool;
}

QString PasswordGenerator::generatePassword() {
    if (m_testSource)
        return generateWith(*m_testSource);
    // A fresh platform-seeded source for every press.
    SystemRandomSource random;
    return generateWith(random);
}

QString PasswordGenerator::generateWith(RandomSource& random) const {
    const int length = qRound(m_passwordLength);
    QString result;
    // One pass appends at most one character; candidates are drawn afresh every pass.
    while (result.size() != length) {
        // A pass draws all four candidates before it chooses a class, so a scripted source must
        // supply lower, upper, digit and symbol first, then up to four class draws.
        const QString lower = candidateFrom(lowerCaseLetters(), random);
        const QString upper = candidateFrom(upperCaseLetters(), random);
        const QString digit = candidateFrom(numberCharacters(), random);
        const QString symbol = candidateFrom(symbolCharacters(), random);
        // An enabled class has one chance in ten per attempt, whatever its pool size. With only
        // upper and lower case on, a pass adds nothing with chance 0.8^4, about 0.41, and the
        // outer loop tries again.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int n = random.uniform(0, 9);
            if (n == 4 && m_includeSymbols) {
                result += symbol;
                break;
            }
            if (n == 3 && m_includeNumbers) {
                result += digit;
                break;
            }
            if (n == 2 && m_includeUppercase) {
                result += upper;
                break;
            }
            if (n == 1) {
                result += lower;
                break;
            }
        }
    }
    return result;
}

QString PasswordGenerator::toggleIconName(bool panelOpen) {
    return panelOpen ? QStringLiteral("close") : QStringLiteral("apps");
}
