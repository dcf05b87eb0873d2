#pragma once

#include "domain/health/HealthReport.h"
#include "domain/strength/PasswordStrength.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// Works out which passwords of the vault need attention: weak ones (Bad, Poor or Weak) and those
// used by more than one tile or equal to the master password. Passwords are handed in one by one
// and never kept: each is reduced at once to a keyed digest (HMAC-SHA-256 under a key made for this
// check alone) and its strength; equal digests mean the same bytes of UTF-8.
class PasswordHealth {
public:
    PasswordHealth();

    // A tile, in the order the vault lists them. An empty password is not checked.
    void addTile(qint64 id, const QString& name, const QString& username, qint64 iconCode,
                 QStringView password);
    // The owner's master password (an empty one matches nothing).
    void setMasterPassword(QStringView password);

    // The tiles that need attention, worst first: the master password's reuse, then reuse by the
    // most tiles, then Bad, Poor, Weak; ties in the vault's order.
    HealthReport report() const;

    // "Also used in 2 other tiles: Bank, Mail" (up to three names, then "and N more").
    static QString reuseReason(const QStringList& otherNames);

private:
    QByteArray digest(QStringView password) const;

    struct Entry {
        qint64 id;
        QString name;
        QString username;
        qint64 iconCode;
        QByteArray digest;
        PasswordStrength::Band band;
    };
    QByteArray m_key;
    QByteArray m_master;
    QList<Entry> m_entries;
    // Each distinct password is estimated once.
    QHash<QByteArray, PasswordStrength::Band> m_bands;
};
