#include "domain/icons/IconTable.h"

#include <QHash>

namespace {
// The glyph of the embedded font drawn when a stored code point is not one of ours (help_outline).
constexpr char32_t fallbackCodePoint = 0xE8FD;

QString textOf(char32_t codePoint) {
    return QString::fromUcs4(&codePoint, 1);
}

const QHash<qint64, char32_t>& glyphs() {
    static const QHash<qint64, char32_t> map = [] {
        QHash<qint64, char32_t> m;
        for (const IconEntry& e : IconTable::entries())
            m.insert(e.code, e.fontCodePoint);
        return m;
    }();
    return map;
}
} // namespace

const QList<IconEntry>& IconTable::entries() {
    // Stored code point (its hex form in the comment), name, and the font's code point of the glyph
    // with that name.
    static const QList<IconEntry> list = {
        {58513, QStringLiteral("person"), 0xE7FD},             // E491
        {58091, QStringLiteral("group"), 0xE7EF},              // E2EB
        {58094, QStringLiteral("groups"), 0xF233},             // E2EE
        {57510, QStringLiteral("assignment ind"), 0xE85E},     // E0A6
        {58136, QStringLiteral("home"), 0xE88A},               // E318
        {58141, QStringLiteral("home work"), 0xEA09},          // E31D
        {57481, QStringLiteral("apartment"), 0xEA40},          // E089
        {57627, QStringLiteral("business"), 0xE0AF},           // E11B
        {57754, QStringLiteral("corporate fare"), 0xF1D0},     // E19A
        {57420, QStringLiteral("add business"), 0xE729},       // E04C
        {58780, QStringLiteral("shopping cart"), 0xE8CC},      // E59C
        {57434, QStringLiteral("add shopping cart"), 0xE854},  // E05A
        {58286, QStringLiteral("lock"), 0xE897},               // E3AE
        {58288, QStringLiteral("lock open"), 0xE898},          // E3B0
        {57718, QStringLiteral("code"), 0xE86F},               // E176
        {57719, QStringLiteral("code off"), 0xE4F3},           // E177
        {58490, QStringLiteral("password"), 0xF042},           // E47A
        {984489, QStringLiteral("wifi password"), 0xEB6B},     // F05A9
        {57898, QStringLiteral("email"), 0xE0BE},              // E22A
        {57473, QStringLiteral("alternate email"), 0xE0E6},    // E081
        {57634, QStringLiteral("calendar today"), 0xE935},     // E122
        {984763, QStringLiteral("calendar month"), 0xEBCC},    // F06BB
        {58441, QStringLiteral("note"), 0xE06F},               // E449
        {57882, QStringLiteral("edit"), 0xE3C9},               // E21A
        {57519, QStringLiteral("atm"), 0xE573},                // E0AF
        {57408, QStringLiteral("account balance"), 0xE84F},    // E040
        {57759, QStringLiteral("credit card"), 0xE870},        // E19F
        {57760, QStringLiteral("credit card off"), 0xE4F4},    // E1A0
        {984247, QStringLiteral("add card"), 0xEB86},          // F04B7
        {57663, QStringLiteral("card membership"), 0xE8F7},    // E13F
        {984389, QStringLiteral("paypal"), 0xEA8D},            // F0545
        {57408, QStringLiteral("account balance"), 0xE84F},    // E040
        {984764, QStringLiteral("currency bitcoin"), 0xEBC5},  // F06BC
        {984284, QStringLiteral("currency exchange"), 0xEB70}, // F04DC
        {57522, QStringLiteral("attach money"), 0xE227},       // E0B2
        {57520, QStringLiteral("attach email"), 0xEA5E},       // E0B0
        {57521, QStringLiteral("attach file"), 0xE226},        // E0B1
        {58064, QStringLiteral("gamepad"), 0xE30F},            // E2D0
        {59050, QStringLiteral("videogame asset"), 0xE338},    // E6AA
        {58379, QStringLiteral("mouse"), 0xE323},              // E40B
        {58193, QStringLiteral("keyboard"), 0xE312},           // E351
        {57795, QStringLiteral("desktop windows"), 0xE30C},    // E1C3
        {57794, QStringLiteral("desktop mac"), 0xE30B},        // E1C2
        {57733, QStringLiteral("computer"), 0xE30A},           // E185
        {58531, QStringLiteral("phone android"), 0xE324},      // E4A3
        {58538, QStringLiteral("phone iphone"), 0xE325},       // E4AA
        {58530, QStringLiteral("phone"), 0xE0CD},              // E4A2
        {57711, QStringLiteral("cloud"), 0xE2BD},              // E16F
        {57715, QStringLiteral("cloud off"), 0xE2C1},          // E173
        {984363, QStringLiteral("key"), 0xE73C},               // F052B
        {57583, QStringLiteral("book"), 0xE865},               // E0EF
        {984766, QStringLiteral("handshake"), 0xEBCB},         // F06BE
        {57947, QStringLiteral("favorite"), 0xE87D},           // E25B
        {58111, QStringLiteral("headphones"), 0xF01F},         // E2FF
        {58007, QStringLiteral("flight"), 0xE539},             // E297
        {57458, QStringLiteral("alarm"), 0xE855},              // E072
        {984301, QStringLiteral("diamond"), 0xEAD5},           // F04ED
        {57991, QStringLiteral("fingerprint"), 0xE90D},        // E287
        {58751, QStringLiteral("settings"), 0xE8B8},           // E57F
        {984304, QStringLiteral("discord"), 0xEA6C},           // F04F0
        {984411, QStringLiteral("reddit"), 0xEAA0},            // F055B
        {984254, QStringLiteral("apple"), 0xEA80},             // F04BE
    };
    return list;
}

QString IconTable::glyphFor(qint64 iconCode) {
    const auto it = glyphs().constFind(iconCode);
    return textOf(it == glyphs().cend() ? fallbackCodePoint : *it);
}

QString IconTable::nameFor(qint64 iconCode) {
    for (const IconEntry& entry : entries())
        if (entry.code == iconCode)
            return entry.name;
    return {};
}

bool IconTable::contains(qint64 iconCode) {
    return glyphs().contains(iconCode);
}

QString IconTable::fallbackGlyph() {
    return textOf(fallbackCodePoint);
}
