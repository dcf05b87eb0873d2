#pragma once

#include "domain/strength/PasswordStrength.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The strength meter's figures for the password it is given: the bits, the band and the texts the
// meter shows and reads out. The password itself is not kept: each new text is estimated at once
// and only the figures stay.
class StrengthEstimate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Write-only: reading answers "" (the text is never held here).
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY estimated)
    Q_PROPERTY(double bits READ bits NOTIFY estimated)
    // False for an empty password: the meter then shows nothing (its line stays reserved).
    Q_PROPERTY(bool hasBand READ hasBand NOTIFY estimated)
    // "Bad", "Poor", "Weak", "Good", "Excellent"; "" without a band.
    Q_PROPERTY(QString bandName READ bandName NOTIFY estimated)
    // The band as a number (PasswordStrength::Band): 1 Bad … 5 Excellent, 0 without a band.
    Q_PROPERTY(int band READ band NOTIFY estimated)
    // How much of the bar is filled: min(bits, 100) / 100.
    Q_PROPERTY(double fraction READ fraction NOTIFY estimated)
    // "Weak · 47 bits" (the bits rounded to a whole number); "" without a band.
    Q_PROPERTY(QString text READ text NOTIFY estimated)
    // What a screen reader says: "Weak, 47 bits"; "" without a band.
    Q_PROPERTY(QString description READ description NOTIFY estimated)

public:
    explicit StrengthEstimate(QObject* parent = nullptr);

    static QString password() { return QString(); }
    void setPassword(const QString& password);
    double bits() const { return m_bits; }
    bool hasBand() const { return m_band != PasswordStrength::NoBand; }
    QString bandName() const { return PasswordStrength::bandName(m_band); }
    int band() const { return m_band; }
    double fraction() const;
    QString text() const;
    QString description() const;

signals:
    void estimated();

private:
    double m_bits = 0;
    PasswordStrength::Band m_band = PasswordStrength::NoBand;
};
