#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free,
              "a signal handler reads the buffer without a lock");

// Bytes waiting for one write to a file descriptor. Appended and written on one thread; the bytes
// held can also be written from a signal handler on any thread (writeOutFromSignal uses nothing but
// write(2) on data that stays valid), so what was printed before a crash still leaves the process.
class LineBuffer {
public:
    explicit LineBuffer(int fd);
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void append(const char* bytes, std::size_t size);
    bool empty() const { return m_size.load() == 0; }
    std::size_t size() const { return m_size.load(); }
    // Writes everything held in one write (more only when the system takes part of it) and empties
    // the buffer. Anything written through C's stdout before goes out first.
    void writeOut();
    // The same from a signal handler: async-signal-safe, no allocation, no lock.
    void writeOutFromSignal();

private:
    void reserve(std::size_t capacity);

    int m_fd;
    std::atomic<char*> m_data{nullptr};
    std::atomic<std::size_t> m_size{0};
    std::size_t m_capacity = 0;
    std::unique_ptr<char[]> m_storage;
    // Storage replaced by a larger one: kept until the next write, in case a signal handler on
    // another thread is reading it at that moment.
    std::vector<std::unique_ptr<char[]>> m_retired;
};
