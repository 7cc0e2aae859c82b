#ifndef DORAL_CORE_BYTESTREAM_P_H
#define DORAL_CORE_BYTESTREAM_P_H

#include <QByteArray>
#include <QHash>
#include <QIODevice>

namespace doral {

// Strict UTF-8 as QTextCodec takes it: no overlong forms, no surrogates, nothing above
// U+10FFFF, nothing cut off at the end.
bool isUtf8(const char *data, qsizetype size);

// One string per distinct name: a document of many records repeats the same few names.
class ByteNames
{
public:
    QString name(const QByteArray &bytes, bool ascii)
    {
        const auto it = m_names.constFind(bytes);
        if (it != m_names.cend())
            return *it;
        const QString name = ascii ? QString::fromLatin1(bytes.constData(), bytes.size())
                                   : QString::fromUtf8(bytes.constData(), bytes.size());
        m_names.insert(bytes, name);
        return name;
    }

private:
    QHash<QByteArray, QString> m_names;
};

// Bytes written to a device a piece at a time: a large file is never held whole beside the
// tree it comes from.
class ByteSink
{
public:
    explicit ByteSink(QIODevice *device) : m_device(device) { m_buffer.reserve(Piece + 256); }
    ~ByteSink() { flush(); }
    ByteSink(const ByteSink &) = delete;
    ByteSink &operator=(const ByteSink &) = delete;

    void put(char c)
    {
        m_buffer.append(c);
        if (m_buffer.size() >= Piece)
            flush();
    }
    void put(const char *data, int size)
    {
        m_buffer.append(data, size);
        if (m_buffer.size() >= Piece)
            flush();
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), bytes.size()); }
    template <int N>
    void put(const char (&text)[N])
    {
        put(text, N - 1);
    }
    void spaces(int count)
    {
        m_buffer.append(count, ' ');
        if (m_buffer.size() >= Piece)
            flush();
    }
    // False once the device took less than it was given.
    bool flush()
    {
        if (!m_buffer.isEmpty()) {
            m_ok = m_ok && m_device->write(m_buffer) == m_buffer.size();
            m_buffer.resize(0);
        }
        return m_ok;
    }

private:
    static const int Piece = 64 * 1024;
    QIODevice *m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Bytes read from a device a piece at a time.
class ByteSource
{
public:
    explicit ByteSource(QIODevice *device) : m_device(device) {}
    ByteSource(const ByteSource &) = delete;
    ByteSource &operator=(const ByteSource &) = delete;

    // The next byte, or -1 at the end.
    int peek()
    {
        if (m_at == m_end && !refill())
            return -1;
        return uchar(*m_at);
    }
    int get()
    {
        if (m_at == m_end && !refill())
            return -1;
        return uchar(*m_at++);
    }
    // Skips the white space of XML and JSON; the next byte after it, or -1 at the end.
    int skipSpace()
    {
        int c = peek();
        while (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++m_at;
            c = peek();
        }
        return c;
    }
    // True (and the bytes consumed) when the input goes on with text.
    bool skip(const char *text)
    {
        for (; *text; ++text) {
            if (get() != uchar(*text))
                return false;
        }
        return true;
    }
    // The device failed to read.
    bool failed() const { return m_failed; }

private:
    bool refill()
    {
        if (m_done)
            return false;
        m_buffer.resize(Piece);
        const qint64 got = m_device->read(m_buffer.data(), Piece);
        if (got <= 0) {
            m_failed = got < 0;
            m_done = true;
            m_buffer.clear();
            m_at = m_end = nullptr;
            return false;
        }
        m_at = m_buffer.constData();
        m_end = m_at + got;
        return true;
    }

    static const int Piece = 64 * 1024;
    QIODevice *m_device;
    QByteArray m_buffer;
    const char *m_at = nullptr;
    const char *m_end = nullptr;
    bool m_done = false;
    bool m_failed = false;
};

} // namespace doral

#endif
