#pragma once

#include "domain/characters/Characters.h"

#include <QString>

#include <functional>

// A text of a screen's state that the owner types into a limited field. A typed change keeps only
// what fits within `limit` characters as the owner sees them (see Characters::applyEdit) and tells
// the state's watchers through `changed`; a value taken whole, such as one read from the vault,
// stays whole however long it is, so that storing it again stores the same text.
template <typename Owner> class LimitedText {
public:
    using Notify = void (Owner::*)();

    LimitedText(Owner* owner, Notify changed, int limit)
        : m_owner(owner), m_changed(changed), m_limit(limit) {}
    LimitedText(const LimitedText&) = delete;
    LimitedText& operator=(const LimitedText&) = delete;

    const QString& text() const { return m_text; }
    int limit() const { return m_limit; }

    // A typed change, or one the screen makes as if typed (a trim, a generated password).
    void edit(const QString& edited) {
        if (Characters::applyEdit(m_text, edited, m_limit))
            std::invoke(m_changed, m_owner);
    }
    // Takes `value` whole and tells no one: the caller announces it with the rest it loads.
    void load(const QString& value) { m_text = value; }

private:
    Owner* m_owner;
    Notify m_changed;
    int m_limit;
    QString m_text;
};
