/*
 * Keeps the latest estimate and derives the meter's fill and wording from it. setPassword() is the
 * one place that changes the figures, and its single signal refreshes all the properties.
 */
#include "domain/strength/StrengthEstimate.h"

#include <algorithm>
#include <cmath>

StrengthEstimate::StrengthEstimate(QObject* parent) : QObject(parent) {}

void StrengthEstimate::setPassword(const QString& password) {
    double bits = 0;
    const PasswordStrength::Band band = PasswordStrength::bandOf(password, &bits);
    // Another password with the same figures emits nothing, since no property would read
    // differently.
    if (bits == m_bits && band == m_band)
        return;
    m_bits = bits;
    m_band = band;
    emit estimated();
}

double StrengthEstimate::fraction() const {
    return hasBand() ? std::clamp(m_bits, 0.0, 100.0) / 100.0 : 0.0;
}

QString StrengthEstimate::text() const {
    if (!hasBand())
        return QString();
    return bandName() + QStringLiteral(" · %1 bits").arg(std::lround(m_bits));
}

QString StrengthEstimate::description() const {
    if (!hasBand())
        return QString();
    return bandName() + QStringLiteral(", %1 bits").arg(std::lround(m_bits));
}
