#include "models/csv/CsvParser.h"

#include "models/outcomes/Refusal.h"

namespace {

template <typename Char> bool isLineEnd(Char c) {
    return c == Char('\n') || c == Char('\r');
}

template <typename Char> QChar detect(const Char* text, qsizetype n) {
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const Char c = text[i];
        if (c == Char('"'))
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == Char(','))
            ++commas;
        else if (!quoted && c == Char(';'))
            ++semicolons;
        else if (!quoted && c == Char('\t'))
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return QLatin1Char(';');
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

// A field's text from a piece of the input.
QString textOf(const char16_t* from, qsizetype length) {
    return QString(reinterpret_cast<const QChar*>(from), length);
}
QString textOf(const char* from, qsizetype length) {
    return QString::fromUtf8(from, length);
}

// The field being read: pieces of the input, joined only when there is more than one (a doubled
// quote or a line end inside quotes splits a field into pieces).
template <typename Char> class Field {
public:
    void add(const Char* from, qsizetype length) {
        if (length == 0)
            return;
        if (m_pieces == 0) {
            m_from = from;
            m_length = length;
        } else {
            if (m_pieces == 1)
                m_joined.assign(m_from, m_from + m_length);
            m_joined.insert(m_joined.end(), from, from + length);
        }
        ++m_pieces;
    }
    bool isEmpty() const { return m_pieces == 0; }
    QString take() {
        QString text;
        if (m_pieces == 1)
            text = textOf(m_from, m_length);
        else if (m_pieces > 1)
            text = textOf(m_joined.data(), qsizetype(m_joined.size()));
        m_pieces = 0;
        m_joined.clear();
        return text;
    }

private:
    const Char* m_from = nullptr;
    qsizetype m_length = 0;
    int m_pieces = 0;
    std::vector<Char> m_joined;
};

template <typename Char>
std::optional<Refusal> split(const Char* text, qsizetype n, Char separator, const CsvParser::Records& take) {
    QStringList record;
    Field<Char> field;
    qsizetype line = 1;
    qsizetype i = 0;
    // Whether the current record has anything yet (a separator, a quoted field or a character).
    bool started = false;
    const Char quote = Char('"');

    auto endRecord = [&] {
        if (started) {
            record << field.take();
            take(record);
        }
        record.clear();
        field.take();
        started = false;
    };

    while (i < n) {
        const Char c = text[i];
        if (c == quote && field.isEmpty()) {
            // A quoted field, up to its closing quote; the field may have been empty so far only.
            const qsizetype openedOn = line;
            ++i;
            started = true;
            bool closed = false;
            while (i < n) {
                // The run up to the next quote or line end in one piece.
                qsizetype run = i;
                while (run < n && text[run] != quote && !isLineEnd(text[run]))
                    ++run;
                if (run > i) {
                    field.add(text + i, run - i);
                    i = run;
                    continue;
                }
                const Char q = text[i];
                if (q == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        field.add(text + i, 1);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (q == Char('\n') || (q == Char('\r') && !(i + 1 < n && text[i + 1] == Char('\n'))))
                    ++line;
                field.add(text + i, 1);
                ++i;
            }
            if (!closed)
                return Refusal(Refusal::Reason::CsvBrokenQuoting, openedOn);
            if (i < n && text[i] != separator && !isLineEnd(text[i]))
                return Refusal(Refusal::Reason::CsvBrokenQuoting, line);
            continue;
        }
        if (c == separator) {
            record << field.take();
            started = true;
            ++i;
            continue;
        }
        if (isLineEnd(c)) {
            ++i;
            if (c == Char('\r') && i < n && text[i] == Char('\n'))
                ++i;
            ++line;
            endRecord();
            continue;
        }
        // A run of plain characters; a quote inside an unquoted field is taken as it is.
        const qsizetype from = i;
        while (i < n && text[i] != separator && !isLineEnd(text[i]))
            ++i;
        field.add(text + from, i - from);
        started = true;
    }
    endRecord();
    return std::nullopt;
}

} // namespace

QChar CsvParser::detectSeparator(QStringView text) {
    return detect(text.utf16(), text.size());
}

QChar CsvParser::detectSeparator(QByteArrayView utf8) {
    return detect(utf8.data(), utf8.size());
}

std::optional<Refusal> CsvParser::parse(QStringView text, QList<QStringList>& records) {
    records.clear();
    return parse(text, detectSeparator(text), [&](QStringList& record) { records << record; });
}

std::optional<Refusal> CsvParser::parse(QStringView text, QChar separator, const Records& take) {
    return split(text.utf16(), text.size(), char16_t(separator.unicode()), take);
}

std::optional<Refusal> CsvParser::parse(QByteArrayView utf8, QChar separator, const Records& take) {
    // The separators are ASCII, and in UTF-8 no byte of another character equals an ASCII one.
    return split(utf8.data(), utf8.size(), char(separator.unicode()), take);
}
