/*
 * Picks an icon for a tile from the words of its name, then of its category. Each text is split
 * into words from left to right, each word is looked up in one shared table, and the first hit
 * wins. All-ASCII text is lowered character by character into a reused buffer, other text through
 * a lower-case copy. Inside these lookups 0 means no match, so no keyword may map to 0.
 */
#include "domain/icons/IconKeywords.h"

#include "domain/icons/IconTable.h"

#include <QHash>

#include <algorithm>

namespace {

// Built once, on the first call, then returned by reference. Keys must be lower case, because the
// words looked up are lowered first.
const QHash<QString, qint64>& table() {
    static const QHash<QString, qint64> words = [] {
        // Stored code points of IconTable's entries.
        const qint64 email = 57898, bank = 57408, card = 57759, paypal = 984389, cart = 58780, game = 59050,
                     discord = 984304, reddit = 984411, apple = 984254, wifi = 984489, bitcoin = 984764,
                     cloud = 57711, code = 57718, music = 58111, flight = 58007, work = 57627, home = 58136,
                     calendar = 57634, phone = 58530, computer = 57733, key = 984363, book = 57583,
                     note = 58441, group = 58091, money = 57522;
        QHash<QString, qint64> w;
        // insert replaces an earlier value, so a keyword listed under two icons keeps the later
        // one. Matching is by whole word, which is why "bank", "banks" and "banking" each need an
        // entry; a key with a space or a dot could not be found by the word splitters.
        auto add = [&w](qint64 icon, std::initializer_list<const char*> keys) {
            for (const char* k : keys)
                w.insert(QString::fromLatin1(k), icon);
        };
        add(email, {"mail", "email", "e-mail", "gmail", "outlook", "hotmail", "proton", "protonmail", "yahoo",
                    "webmail", "thunderbird", "fastmail"});
        add(bank, {"bank", "banking", "banks", "finance", "savings", "insurance"});
        add(card, {"card", "credit", "visa", "mastercard", "amex"});
        add(paypal, {"paypal"});
        add(cart, {"shop", "shopping", "store", "amazon", "ebay", "etsy", "aliexpress", "zalando"});
        add(game, {"game", "games", "gaming", "steam", "epic", "epicgames", "xbox", "playstation", "psn",
                   "nintendo", "origin", "ubisoft", "battle", "blizzard", "gog", "twitch"});
        add(discord, {"discord"});
        add(reddit, {"reddit"});
        add(apple, {"apple", "icloud", "itunes"});
        add(wifi, {"wifi", "wi-fi", "wlan", "router"});
        add(bitcoin, {"bitcoin", "crypto", "coinbase", "binance", "kraken", "wallet"});
        add(cloud, {"cloud", "dropbox", "onedrive", "nextcloud", "drive"});
        add(code, {"github", "gitlab", "bitbucket", "code", "dev", "developer", "git"});
        add(music, {"music", "spotify", "deezer", "soundcloud", "tidal"});
        add(flight, {"flight", "flights", "airline", "airlines", "travel", "booking", "airbnb"});
        add(work, {"work", "office", "business", "company", "slack", "jira", "teams"});
        add(home, {"home", "house"});
        add(calendar, {"calendar"});
        add(phone, {"phone", "mobile", "telephone", "voip", "sip"});
        add(computer, {"computer", "server", "ssh", "vpn", "linux", "windows", "pc", "laptop"});
        add(key, {"key", "keys", "license", "licence", "token", "api"});
        add(book, {"book", "books", "library", "kindle", "school", "university", "course"});
        add(note, {"note", "notes"});
        add(group, {"social", "facebook", "twitter", "instagram", "linkedin", "mastodon", "forum"});
        add(money, {"money", "tax", "taxes", "invest", "broker", "stocks"});
        return w;
    }();
    return words;
}

// The same for text that is all ASCII, without a lower-case copy of it: one buffer for the word.
qint64 firstKnownAsciiWord(QStringView text) {
    QString word;
    word.reserve(16);
    const qsizetype n = text.size();
    // The loop runs one step past the end and reads a space there, so the last word is looked up
    // too. "My Gmail" misses on "my", then finds "gmail" at that extra step and returns 57898.
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? text[i].unicode() : u' ';
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (letter || (c >= u'0' && c <= u'9') || c == u'-') {
            // Adding 32 turns an ASCII capital into its small letter: G, 71, becomes g, 103.
            word.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
            continue;
        }
        if (!word.isEmpty()) {
            if (const qint64 icon = table().value(word, 0))
                return icon;
            // Keeps the reserved buffer for the next word.
            word.resize(0);
        }
    }
    return 0;
}

// Returns the icon of the first known word, or 0. Both paths must split words alike, or one
// accented letter elsewhere in a name would change which keywords are found. Empty text takes the
// ASCII path and gives 0.
qint64 firstKnownWord(const QString& text) {
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return firstKnownAsciiWord(text);
    // Words are runs of letters, digits and hyphens ("mail.example.org" has three).
    const QString lower = text.toLower();
    qsizetype start = 0;
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i <= n; ++i) {
        // The bound is tested first, as i reaches n to close the last word.
        const bool inWord = i < n && (lower[i].isLetterOrNumber() || lower[i] == QLatin1Char('-'));
        if (inWord)
            continue;
        // Neighbouring separators leave start equal to i, so no empty word is looked up. In "café
        // bank" the second word has start 5 and i 9, a length of 4, and gives 57408.
        if (i > start)
            if (const qint64 icon = table().value(lower.sliced(start, i - start), 0))
                return icon;
        start = i + 1;
    }
    return 0;
}

} // namespace

// The text is looked up whole, without splitting: "my bank" gives 0 here, while iconFor would find
// "bank".
qint64 IconKeywords::iconForWord(const QString& word) {
    return table().value(word.toLower(), 0);
}

// The name outranks the category: "Steam" filed under "Work" gets 59050, the game icon. The person
// icon is used only when neither text has a known word, so this method, unlike iconForWord, does
// not report a miss as 0.
qint64 IconKeywords::iconFor(const QString& name, const QString& category) {
    if (const qint64 icon = firstKnownWord(name))
        return icon;
    if (const qint64 icon = firstKnownWord(category))
        return icon;
    return IconTable::personCode;
}
