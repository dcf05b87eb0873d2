#pragma once

#include <QString>
#include <QStringView>

// How hard a password is to guess, as zxcvbn (zxcvbn-c) estimates it: the bits of entropy of the
// password's UTF-8, and the band those bits fall in. The same library and the same limits as
// KeePassXC's, so both show the same figures for the same password.
class PasswordStrength {
public:
    PasswordStrength() = delete;

    // No band is given to an empty password.
    enum Band { NoBand, Bad, Poor, Weak, Good, Excellent };

    // The library reads at most this many UTF-16 units; each one beyond them adds the average bits
    // per unit of those.
    static constexpr int estimatedLength = 256;

    // The estimate in bits: 0 for an empty password.
    static double bits(QStringView password);
    // The band of a non-empty password with these bits: 0 or less Bad, under 40 Poor, under 75
    // Weak, under 100 Good, 100 or more Excellent.
    static Band band(double bits);
    // Both at once: NoBand for an empty password.
    static Band bandOf(QStringView password, double* bits = nullptr);
    // "Bad", "Poor", "Weak", "Good", "Excellent"; "" for NoBand.
    static QString bandName(Band band);
};
