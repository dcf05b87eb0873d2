#pragma once

#include <QString>

// Characters as the owner sees them: grapheme clusters (an emoji, a flag, a letter with its
// combining marks each count one). Every limit and minimum on typed text is counted this way, and no
// text is ever cut inside a cluster.
class Characters {
public:
    Characters() = delete;

    static int count(const QString& text);
    // The first `n` clusters of `text` (all of it when it has fewer).
    static QString left(const QString& text, int n);

    // What an edit of a limited field may keep. `before` is the field's text before the edit and
    // `after` the text the edit made; whatever the edit inserted is kept only as far as the result
    // stays within `limit` clusters. An edit that does not grow the text is always kept, so a value
    // loaded over the limit stays whole and can still be shortened.
    struct Edit {
        QString text;
        // Where the cursor belongs: right after what was kept of the insertion.
        int cursor = 0;
        // Part of the insertion was refused: after[refusedFrom, refusedTo) is what `text` lacks.
        bool refused = false;
        int refusedFrom = 0;
        int refusedTo = 0;
    };
    static Edit fitEdit(const QString& before, const QString& after, int limit);

    // A typed change of a limited value held by a screen's state: `value` becomes what the edit may
    // keep. Answers whether the value's watchers must hear of it: it changed, or part of the edit was
    // refused and the field that sent it must be given the kept text back.
    static bool applyEdit(QString& value, const QString& edited, int limit);
};
