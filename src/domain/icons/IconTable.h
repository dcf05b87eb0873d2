#pragma once

#include <QList>
#include <QString>

// One icon offered for a tile: the stored code point, its name, and the code point of the same
// glyph in the embedded Material Icons font.
struct IconEntry {
    qint64 code;
    QString name;
    char32_t fontCodePoint;
};

// The fixed set of tile icons and the glyphs that draw them. Stored iconCode values are fixed code
// points (tiles and imported vault files carry them); the embedded font numbers its glyphs
// differently, so every stored code point is mapped to the font's glyph of the same name.
class IconTable {
public:
    // The 62 offered icons in grid order (positions 26 and 32 are the same icon).
    static const QList<IconEntry>& entries();
    // The text that draws `iconCode` in the icon font; a code point outside the set draws the
    // neutral fallback glyph.
    static QString glyphFor(qint64 iconCode);
    // The name of the offered icon `iconCode` ("person" …); empty for a code point outside the set.
    static QString nameFor(qint64 iconCode);
    // Whether `iconCode` belongs to the offered set.
    static bool contains(qint64 iconCode);
    // The neutral glyph drawn for code points outside the set (help_outline).
    static QString fallbackGlyph();

    // The person icon: default of a new tile and the picker's answer when nothing is chosen.
    static constexpr qint64 personCode = 58513;
};
