#pragma once

#include <QtGlobal>

#include <string>
#include <utility>

// Why a chosen file or place was refused, with the facts a message needs (the line of a CSV file)
// and, for logs and tests, what the check found (schema objects at most, never a record value or a
// key). No words for the owner: FailureText makes those from the reason and the facts.
struct Refusal {
    enum class Reason {
        // The vault file.
        NotVault,         // not SQLite, damaged, another schema or version
        NewerVault,       // a user version above this program's
        HalfWrittenVault, // a hot journal or WAL that needs a writer
        ExportOntoVault,  // the chosen place is the vault itself (or its journal)
        // CSV files.
        NotCsv,           // a picture, a vault file, any binary; no record at all
        CsvTooLarge,      // over CsvText::maximumBytes
        CsvNotUtf8,       // neither valid UTF-8 nor UTF-16 with its mark
        CsvUnknownHeader, // the first row names no known columns
        CsvBrokenQuoting, // a quoted field never closed or followed by more; `line` says where
        // KeePass files.
        KdbxWrongKey, // a wrong key and a damaged file look alike: both fail the same check
        KdbxNotKeePass,
        KdbxDamaged,
        KdbxUnknownCipher,
        KdbxUnknownKdf,
        KdbxUnsupportedVersion,
        KdbxTooDemanding, // the key derivation asks for too much memory or time
        KdbxTooLarge,     // unpacks (or is) beyond the limit
        KdbxBadXml,
        KdbxXmlDeclarations,
        KdbxKeyFileUnreadable,
    };

    explicit Refusal(Reason why, qsizetype atLine = 0, std::string found = {})
        : reason(why), line(atLine), finding(std::move(found)) {}

    Reason reason;
    // The line of the file the reason is about (CsvBrokenQuoting); 0 otherwise.
    qsizetype line = 0;
    // What the check found, for logs and tests.
    std::string finding;

    friend bool operator==(const Refusal& a, const Refusal& b) {
        return a.reason == b.reason && a.line == b.line;
    }
};
