#pragma once

#include <QString>
#include <QStringList>

// The fonts embedded in the binary: Roboto (regular, medium, bold) for all text, the Material
// Icons font for icon glyphs, and a small font of the characters Roboto lacks ("Tessely Symbols"),
// which backs Roboto up wherever it is used.
class Fonts {
public:
    // Registers the embedded fonts and makes Roboto the application font. Needs the
    // QGuiApplication; calling it again does nothing more. Answers whether every file registered.
    static bool load();

    // The family names the embedded fonts report ("Roboto", "Material Icons"); the expected names
    // until load() has run.
    static QString family();
    static QString iconFamily();
    static QString symbolFamily();
    // The family reported by each embedded file that registered, in load order.
    static QStringList embeddedFamilies();
};
