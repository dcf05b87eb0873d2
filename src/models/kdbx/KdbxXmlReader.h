#pragma once

#include "models/kdbx/KdbxEntry.h"
#include "models/outcomes/Refusal.h"

#include <QByteArray>
#include <QList>

#include <optional>

class KdbxInnerStream;

// Reads the decrypted XML of a KeePass file into its entries: every entry outside the recycle
// bin, history left out; protected values are revealed through the inner stream in document order
// (history's too, to keep the stream in step). A document type or entity reference is refused
// before anything is expanded; so is anything that is no KeePass XML.
class KdbxXmlReader {
public:
    KdbxXmlReader() = delete;

    // `headerHash`: KDBX 3.1's SHA-256 of the outer header, checked against Meta's HeaderHash
    // when the file carries one (empty: no check).
    [[nodiscard]] static std::optional<Refusal> read(const QByteArray& xml, KdbxInnerStream& stream,
                                                     QList<KdbxEntry>& entries,
                                                     const QByteArray& headerHash = QByteArray());
};
