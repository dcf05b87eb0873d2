#include "app/progress/LineBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kInitialCapacity = 16 * 1024;

// write(2) until every byte is out, or the descriptor refuses (closed, full disk): the lines are
// then dropped, as a failed fwrite would drop them.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
#ifdef _WIN32
        const int chunk = static_cast<int>(std::min<std::size_t>(size, 1u << 30));
        const int written = ::_write(fd, data, static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(fd, data, size);
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

LineBuffer::LineBuffer(int fd) : m_fd(fd) {}

void LineBuffer::reserve(std::size_t capacity) {
    if (capacity <= m_capacity)
        return;
    const std::size_t grown = std::max({capacity, m_capacity * 2, kInitialCapacity});
    auto storage = std::make_unique<char[]>(grown);
    const std::size_t size = m_size.load();
    if (size > 0)
        std::memcpy(storage.get(), m_storage.get(), size);
    // The new storage holds the same bytes before it is published, so a handler reading either
    // one at any moment finds a valid pair of pointer and size.
    m_data.store(storage.get());
    if (m_storage)
        m_retired.push_back(std::move(m_storage));
    m_storage = std::move(storage);
    m_capacity = grown;
}

void LineBuffer::append(const char* bytes, std::size_t size) {
    const std::size_t used = m_size.load();
    reserve(used + size);
    std::memcpy(m_storage.get() + used, bytes, size);
    m_size.store(used + size);
}

void LineBuffer::writeOut() {
    // Claimed first: a handler that runs during the write does not write these bytes twice.
    const std::size_t size = m_size.exchange(0);
    if (size > 0) {
        std::fflush(stdout);
        writeAll(m_fd, m_storage.get(), size);
    }
    m_retired.clear();
}

void LineBuffer::writeOutFromSignal() {
    char* data = m_data.load();
    const std::size_t size = m_size.exchange(0);
    if (data && size > 0)
        writeAll(m_fd, data, size);
}
