#pragma once

// Outcomes and failures.
// - An operation the owner or the chosen file can stop answers how it ended as a value: done,
//   nothing done (cancelled, not permitted, not offered), or refused with a Refusal (its reason and
//   facts). A Refusal is never thrown, at any depth. The steps below an operation that can refuse
//   (the CSV reader, the KeePass reader and its crypto, the vault check) share one shape: a
//   [[nodiscard]] std::optional<Refusal> (nothing: passed) with their results in out-parameters,
//   handed up by `if (std::optional<Refusal> refusal = step(...)) return refusal;`.
// - Exceptions are for failures only: the engine, the file system, a broken invariant. They are all
//   DbError (FileError, RecordError); anything else is a bug.
// - Models carry codes and facts, never sentences: the owner's words for a refusal and for a
//   failure are made in one place, app/FailureText.

#include "models/outcomes/Refusal.h"

#include <optional>
#include <utility>

class TransferOutcome {
public:
    enum Ending { Done, Cancelled, NotPermitted, NotOffered, Refused };

    TransferOutcome(Ending ending = Cancelled) : m_ending(ending) {}
    TransferOutcome(Refusal refusal) : m_ending(Refused), m_refusal(std::move(refusal)) {}

    Ending ending() const { return m_ending; }
    bool done() const { return m_ending == Done; }
    // The reason, when the outcome is Refused.
    const std::optional<Refusal>& refusal() const { return m_refusal; }

    friend bool operator==(const TransferOutcome& outcome, Ending ending) {
        return outcome.m_ending == ending;
    }
    friend bool operator==(const TransferOutcome& a, const TransferOutcome& b) {
        return a.m_ending == b.m_ending && a.m_refusal == b.m_refusal;
    }

private:
    Ending m_ending;
    std::optional<Refusal> m_refusal;
};
