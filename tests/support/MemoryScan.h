#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// Counts the copies of some texts in a process's memory, as someone who can read /proc/PID/mem
// would find them: every readable mapping, each text in UTF-8 and in UTF-16 (Qt's strings). The
// texts and the reading buffer are kept in a mapping of their own that the scan leaves out, so the
// scan never counts itself. The texts are ASCII and come in scrambled (each byte XOR 0x5A), so that the
// caller need not hold them in clear either.
class MemoryScan {
public:
    struct Count {
        int utf8 = 0;
        int utf16 = 0;
        int total() const { return utf8 + utf16; }
    };

    static QByteArray scramble(const QString& text) {
        QByteArray bytes = text.toUtf8();
        for (char& c : bytes)
            c = char(c ^ 0x5A);
        return bytes;
    }

    // The copies of each text in the memory of `pid` (0: this process); empty when the memory
    // cannot be read.
    static QList<Count> count(const QList<QByteArray>& scrambled, qint64 pid = 0) {
        const QString base = pid ? QStringLiteral("/proc/%1/").arg(pid) : QStringLiteral("/proc/self/");
        constexpr std::size_t chunk = 1 << 20;
        std::size_t needleBytes = 0;
        for (const QByteArray& s : scrambled)
            needleBytes += std::size_t(s.size()) * 3;
        const std::size_t arena = chunk + 4096 + needleBytes;
        void* mapped = mmap(nullptr, arena, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return {};
        char* buffer = static_cast<char*>(mapped);
        const auto arenaStart = reinterpret_cast<quintptr>(mapped);
        // The needles: UTF-8, then UTF-16 little-endian (ASCII texts only).
        struct Needle {
            const char* data;
            std::size_t size;
        };
        std::vector<Needle> utf8, utf16;
        char* at = buffer + chunk + 4096;
        for (const QByteArray& s : scrambled) {
            for (qsizetype i = 0; i < s.size(); ++i)
                at[i] = char(s[i] ^ 0x5A);
            utf8.push_back({at, std::size_t(s.size())});
            at += s.size();
            // ASCII texts: each byte, then a zero byte (no QString in between, which would leave a
            // copy of its own where freed memory is not zeroed).
            const char* narrow = at - s.size();
            for (qsizetype i = 0; i < s.size(); ++i) {
                at[2 * i] = narrow[i];
                at[2 * i + 1] = 0;
            }
            utf16.push_back({at, std::size_t(s.size()) * 2});
            at += s.size() * 2;
        }
        QList<Count> counts(scrambled.size());
        QFile maps(base + QStringLiteral("maps"));
        const int mem = ::open(QFile::encodeName(base + QStringLiteral("mem")).constData(), O_RDONLY);
        if (mem < 0 || !maps.open(QIODevice::ReadOnly)) {
            if (mem >= 0)
                ::close(mem);
            munmap(mapped, arena);
            return {};
        }
        const QList<QByteArray> lines = maps.readAll().split('\n');
        const std::size_t overlap = 4096;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2 || !fields[1].startsWith('r'))
                continue;
            if (line.contains("[vvar]") || line.contains("[vsyscall]"))
                continue;
            const QList<QByteArray> range = fields[0].split('-');
            const quintptr start = range.value(0).toULongLong(nullptr, 16);
            const quintptr end = range.value(1).toULongLong(nullptr, 16);
            if (start == arenaStart)
                continue;
            std::size_t carried = 0;
            for (quintptr offset = start; offset < end;) {
                const std::size_t want = std::min<std::size_t>(chunk, end - offset);
                const ssize_t got = pread(mem, buffer + carried, want, off_t(offset));
                if (got <= 0)
                    break;
                const std::size_t held = carried + std::size_t(got);
                for (qsizetype n = 0; n < counts.size(); ++n) {
                    counts[n].utf8 += occurrences(buffer, held, carried, utf8[std::size_t(n)]);
                    counts[n].utf16 += occurrences(buffer, held, carried, utf16[std::size_t(n)]);
                }
                // The last bytes go on to the next read, so a copy across the cut is found once.
                carried = std::min(overlap, held);
                std::memmove(buffer, buffer + held - carried, carried);
                offset += std::size_t(got);
            }
        }
        ::close(mem);
        explicit_bzero(mapped, arena);
        munmap(mapped, arena);
        return counts;
    }

private:
    // Copies that end past the bytes carried over from the last read (those were counted then).
    template <typename Needle>
    static int occurrences(const char* data, std::size_t size, std::size_t carried, const Needle& needle) {
        int found = 0;
        const char* from = data;
        const char* stop = data + size;
        while (from < stop) {
            const void* hit = memmem(from, std::size_t(stop - from), needle.data, needle.size);
            if (!hit)
                break;
            const char* where = static_cast<const char*>(hit);
            if (std::size_t(where - data) + needle.size > carried)
                ++found;
            from = where + 1;
        }
        return found;
    }
};
