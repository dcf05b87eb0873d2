/*
 * Finds weak, shared and master-equal passwords by comparing keyed digests. The constructor draws
 * the key, addTile and setMasterPassword reduce each password under it, and report groups the
 * entries by digest, collects the reasons for each and sorts the rows. The key differs from object
 * to object, so digests can be compared only within one. Tiles and master password may be given in
 * either order, but before report is called.
 */
#include "domain/health/PasswordHealth.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {
constexpr int namesShown = 3;
}

PasswordHealth::PasswordHealth() : m_key(32, Qt::Uninitialized) {
    // fillRange counts 32-bit words: 32 bytes are 8 of them. A key size that is not a multiple of
    // 4 would leave its last bytes uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_key.data()), m_key.size() / 4);
}

QByteArray PasswordHealth::digest(QStringView password) const {
    QByteArray utf8 = password.toUtf8();
    QMessageAuthenticationCode code(QCryptographicHash::Sha256, m_key);
    code.addData(utf8);
    // The copy of the password is cleared before its memory is given back.
    std::memset(utf8.data(), 0, size_t(utf8.size()));
    return code.result();
}

void PasswordHealth::addTile(qint64 id, const QString& name, const QString& username, qint64 iconCode,
                             QStringView password) {
    // A tile skipped here is missing from m_entries, whose size becomes the report's `checked`.
    if (password.isEmpty())
        return;
    QByteArray key = digest(password);
    auto known = m_bands.constFind(key);
    if (known == m_bands.constEnd())
        known = m_bands.insert(key, PasswordStrength::bandOf(password));
    // The key is moved only now, after the lookup and the insert have used it.
    m_entries.append({id, name, username, iconCode, std::move(key), known.value()});
}

void PasswordHealth::setMasterPassword(QStringView password) {
    // An empty m_master means there is none to compare with; a real digest has 32 bytes.
    m_master = password.isEmpty() ? QByteArray() : digest(password);
}

QString PasswordHealth::reuseReason(const QStringList& otherNames) {
    const qsizetype count = otherNames.size();
    QString text = count == 1 ? QStringLiteral("Also used in 1 other tile: ")
                              : QStringLiteral("Also used in %1 other tiles: ").arg(count);
    // Names are appended after arg() has run, so a "%1" inside a name stays as it is. Five names A
    // to E end as "A, B, C and 2 more".
    text += otherNames.mid(0, namesShown).join(QStringLiteral(", "));
    if (count > namesShown)
        text += QStringLiteral(" and %1 more").arg(count - namesShown);
    return text;
}

HealthReport PasswordHealth::report() const {
    // The tiles sharing each password, in the vault's order.
    QHash<QByteArray, QList<qsizetype>> users;
    // Indexes are added in ascending order, so the first of each list is the group's earliest
    // tile, which the sort below relies on.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        users[m_entries[i].digest].append(i);

    struct Ranked {
        bool master;
        qsizetype reuse;
        // The group's first tile keeps a group's rows together among groups of one size.
        qsizetype group;
        int band;
        qsizetype at;
        HealthRow row;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        // The loop above has entered every digest, so this lookup inserts nothing and the
        // reference stays valid.
        const QList<qsizetype>& sharing = users[entry.digest];
        const bool master = !m_master.isEmpty() && entry.digest == m_master;
        const bool weak = entry.band == PasswordStrength::Bad || entry.band == PasswordStrength::Poor ||
                          entry.band == PasswordStrength::Weak;
        if (!master && sharing.size() < 2 && !weak)
            continue;
        HealthRow row{entry.id, entry.name, entry.username, entry.iconCode, {}};
        if (master)
            row.reasons << QStringLiteral("Same as your master password");
        if (sharing.size() > 1) {
            QStringList others;
            for (qsizetype other : sharing) {
                if (other != i)
                    others << m_entries[other].name;
            }
            row.reasons << reuseReason(others);
        }
        if (entry.band == PasswordStrength::Bad || entry.band == PasswordStrength::Poor)
            row.reasons << QStringLiteral("Very weak password");
        else if (entry.band == PasswordStrength::Weak)
            row.reasons << QStringLiteral("Weak password");
        const qsizetype reuse = sharing.size() > 1 ? sharing.size() : 0;
        // An unshared password gets reuse 0 and group 0, which leaves its order to band and
        // position.
        ranked.append({master, reuse, reuse ? sharing.first() : 0, int(entry.band), i, std::move(row)});
    }
    // Tuples sort ascending, hence the negations: master matches come first, then a password
    // shared by 3 tiles (-3), by 2 (-2), and unshared ones (0). `at` differs in every row, so no
    // two rows tie.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tuple(!a.master, -a.reuse, a.group, a.band, a.at) <
               std::tuple(!b.master, -b.reuse, b.group, b.band, b.at);
    });
    HealthReport result;
    result.checked = int(m_entries.size());
    result.rows.reserve(ranked.size());
    for (Ranked& r : ranked)
        result.rows.append(std::move(r.row));
    return result;
}
