// libFuzzer target for the KeePass reader. The first byte picks the layer: the whole file with a
// fixed password (the limits keep any key derivation bounded), the outer header alone, or the
// decrypted XML with its inner stream. Every refusal is a Refusal; anything else (a crash, a
// sanitizer report, another exception) is a finding.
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
    try {
        switch (data[0] % 3) {
        case 0: {
            static const KdbxKey key(QStringLiteral("pw"), std::nullopt);
            KdbxReader::read(input, key);
            break;
        }
        case 1:
            KdbxHeader::parse(input);
            break;
        default: {
            KdbxInnerStream stream(KdbxInnerStream::ChaCha20, QByteArray(64, 'k'));
            KdbxXmlReader::read(input, stream);
            break;
        }
        }
    } catch (const Refusal&) {
        // A refusal, as meant.
    }
    return 0;
}
