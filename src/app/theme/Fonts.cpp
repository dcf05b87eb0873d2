#include "app/theme/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {
struct LoadedFonts {
    bool done = false;
    bool complete = false;
    QString family = QStringLiteral("Roboto");
    QString iconFamily = QStringLiteral("Material Icons");
    QString symbolFamily = QStringLiteral("Tessely Symbols");
    QStringList embedded;
};

LoadedFonts& loaded() {
    static LoadedFonts fonts;
    return fonts;
}

// The family of one embedded file; empty when it did not register. The files are stored
// uncompressed, so the font database reads them in place instead of from a decompressed copy.
QString addFont(const QString& path) {
    const QResource resource(path);
    int id = -1;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
    else
        id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}
} // namespace

bool Fonts::load() {
    LoadedFonts& fonts = loaded();
    if (fonts.done)
        return fonts.complete;
    fonts.done = true;
    fonts.complete = true;

    // The system's fonts are read into the font database first. Read later (at the first text),
    // each system font of an embedded family (Debian's Roboto, and Material Icons as TTF, WOFF
    // and WOFF2) would take the place of the embedded one, and the icon font would come from the
    // WOFF2 file, decompressed at every start (about 6 ms before the first screen).
    QFontDatabase::families();

    const QStringList textFiles{QStringLiteral(":/fonts/Roboto-Regular.ttf"),
                                QStringLiteral(":/fonts/Roboto-Medium.ttf"),
                                QStringLiteral(":/fonts/Roboto-Bold.ttf")};
    for (const QString& file : textFiles) {
        const QString family = addFont(file);
        if (family.isEmpty()) {
            fonts.complete = false;
            continue;
        }
        fonts.embedded << family;
        if (file == textFiles.first())
            fonts.family = family;
    }
    const QString icons = addFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    if (icons.isEmpty()) {
        fonts.complete = false;
    } else {
        fonts.embedded << icons;
        fonts.iconFamily = icons;
    }

    // Roboto lacks a few characters the texts use (the katakana of the empty banner); the glyph
    // font cut for them stands in for Roboto before any system font is asked.
    const QString symbols = addFont(QStringLiteral(":/fonts/TesselySymbols.ttf"));
    if (symbols.isEmpty()) {
        fonts.complete = false;
    } else {
        fonts.embedded << symbols;
        fonts.symbolFamily = symbols;
        QFont::insertSubstitution(fonts.family, symbols);
    }

    QFont font = QGuiApplication::font();
    font.setFamily(fonts.family);
    QGuiApplication::setFont(font);
    return fonts.complete;
}

QString Fonts::family() {
    return loaded().family;
}

QString Fonts::iconFamily() {
    return loaded().iconFamily;
}

QString Fonts::symbolFamily() {
    return loaded().symbolFamily;
}

QStringList Fonts::embeddedFamilies() {
    return loaded().embedded;
}
