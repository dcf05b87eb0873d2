// Characters as the owner sees them, on any UTF-16 text (lone surrogates included): the first n
// characters count n and never end inside a surrogate pair, and an edit of a limited field keeps
// the limit, keeps everything before and after the edit, and never cuts a character.
#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "domain/characters/Characters.h"

namespace {

bool cutsAPair(const QString& whole, qsizetype at) {
    return at > 0 && at < whole.size() && whole[at - 1].isHighSurrogate() && whole[at].isLowSurrogate();
}

void checkCounting(const QString& text) {
    const int total = Characters::count(text);
    FUZZ_CHECK(total >= 0 && total <= text.size(), "count within the length");
    FUZZ_CHECK(total > 0 || text.isEmpty(), "a text has a character");
    FUZZ_CHECK(Characters::left(text, total) == text, "all characters are the text");
    for (int n = 0; n <= total; ++n) {
        const QString kept = Characters::left(text, n);
        FUZZ_CHECK(text.startsWith(kept), "left is a start of the text");
        FUZZ_CHECK(Characters::count(kept) == n, "the first n characters count n");
        FUZZ_CHECK(!cutsAPair(text, kept.size()), "left never ends inside a surrogate pair");
    }
}

void checkEdit(const QString& before, const QString& after, int limit) {
    const Characters::Edit edit = Characters::fitEdit(before, after, limit);
    const int cap = std::max(limit, Characters::count(before));
    if (!edit.refused) {
        FUZZ_CHECK(edit.text == after, "an edit within the limit is kept whole");
        return;
    }
    FUZZ_CHECK(Characters::count(edit.text) <= cap, "a refused edit keeps the limit");
    FUZZ_CHECK(edit.refusedFrom >= 0 && edit.refusedFrom <= edit.refusedTo && edit.refusedTo <= after.size(),
               "the refused span lies in the typed text");
    FUZZ_CHECK(QString(after).remove(edit.refusedFrom, edit.refusedTo - edit.refusedFrom) == edit.text,
               "the kept text is the typed text without the refused span");
    FUZZ_CHECK(edit.cursor == edit.refusedFrom, "the cursor follows what was kept");
    FUZZ_CHECK(!cutsAPair(after, edit.refusedFrom) && !cutsAPair(after, edit.refusedTo),
               "no surrogate pair is cut");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes input(data, size);
    const int limit = input.byte() % 40;
    const QString before = FuzzBytes::units(input.bytes(64));
    const QString after = FuzzBytes::units(input.rest());
    checkCounting(after);
    checkCounting(before);
    checkEdit(before, after, limit);
    return 0;
}
