#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Takes an input apart from its front: small numbers and runs of bytes, with zeros once it is
// used up, so every input, however short, gives a complete case.
class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Up to `most` bytes (the length is the next byte, scaled).
    QByteArray bytes(size_t most) {
        const size_t wanted = most == 0 ? 0 : size_t(byte()) % (most + 1);
        const size_t taken =
            wanted < m_size - std::min(m_at, m_size) ? wanted : m_size - std::min(m_at, m_size);
        QByteArray result(reinterpret_cast<const char*>(m_data + m_at), qsizetype(taken));
        m_at += taken;
        return result;
    }
    // The rest of the input.
    QByteArray rest() {
        const size_t start = std::min(m_at, m_size);
        m_at = m_size;
        return QByteArray(reinterpret_cast<const char*>(m_data + start), qsizetype(m_size - start));
    }
    // UTF-16 code units as they come, lone surrogates included, two bytes each.
    static QString units(const QByteArray& bytes) {
        QString text;
        text.reserve(bytes.size() / 2);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8))));
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
