// libFuzzer target for the KeePass reader. The first byte picks the layer: the whole file with a
// fixed password (the limits keep any key derivation bounded), the outer header alone, or the
// decrypted XML with its inner stream. Every refusal is an answer; anything else (a crash, a
// sanitizer report, any exception, entries beside a refusal) is a finding.
#include "FuzzCheck.h"
#include "models/kdbx/KdbxHeader.h"
#include "models/kdbx/KdbxInnerStream.h"
#include "models/kdbx/KdbxKey.h"
#include "models/kdbx/KdbxReader.h"
#include "models/kdbx/KdbxXmlReader.h"
#include "models/outcomes/Refusal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        static const KdbxKey key(QStringLiteral("pw"), std::nullopt);
        QList<KdbxEntry> entries;
        if (KdbxReader::read(input, key, entries))
            FUZZ_CHECK(entries.isEmpty(), "a refused file answers no entries");
        break;
    }
    case 1: {
        KdbxHeader header;
        if (!KdbxHeader::parse(input, header))
            FUZZ_CHECK(header.end > 0 && header.end <= input.size(),
                       "an accepted header ends inside the file");
        break;
    }
    default: {
        KdbxInnerStream stream(KdbxInnerStream::ChaCha20, QByteArray(64, 'k'));
        QList<KdbxEntry> entries;
        if (KdbxXmlReader::read(input, stream, entries))
            FUZZ_CHECK(entries.isEmpty(), "refused XML answers no entries");
        break;
    }
    }
    return 0;
}
