#pragma once

#include <QString>
#include <QtGlobal>

// A fitting icon of the offered set for an account named elsewhere (a CSV import): the first word
// of the name, then of the category, found in a short table of obvious keywords ("mail", "bank",
// "shop", "game" …, and a few services that have an icon of their own). Answers the editor's
// default (the person icon) when no word is found.
class IconKeywords {
public:
    IconKeywords() = delete;

    static qint64 iconFor(const QString& name, const QString& category);
    // The icon of one word (any case), or 0 when the table has none.
    static qint64 iconForWord(const QString& word);
};
