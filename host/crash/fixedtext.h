#pragma once

#include <cstddef>
#include <cstdint>

namespace crash {

// Text built in a buffer of fixed size, without allocating or locking, so that a signal
// handler may use it. What does not fit is cut off; the text stays terminated.
template <std::size_t Capacity>
class FixedText
{
public:
    FixedText &append(const char *text)
    {
        while (text && *text)
            appendChar(*text++);
        return *this;
    }

    FixedText &append(const char *text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            appendChar(text[i]);
        return *this;
    }

    FixedText &appendChar(char c)
    {
        if (m_size + 1 < Capacity) {
            m_data[m_size++] = c;
            m_data[m_size] = '\0';
        }
        return *this;
    }

    // At least minDigits digits, zero-padded, like "%08x" or "%08X".
    FixedText &appendHex(std::uint64_t value, int minDigits, bool upperCase)
    {
        const char *digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
        return appendDigits(value, 16, minDigits, digits);
    }

    FixedText &appendDecimal(std::uint64_t value, int minDigits)
    {
        return appendDigits(value, 10, minDigits, "0123456789");
    }

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    FixedText &appendDigits(std::uint64_t value, unsigned base, int minDigits, const char *digits)
    {
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = digits[value % base];
            value /= base;
        } while (value != 0 && count < int(sizeof reversed));
        for (int i = count; i < minDigits; ++i)
            appendChar('0');
        while (count > 0)
            appendChar(reversed[--count]);
        return *this;
    }

    char m_data[Capacity] = {};
    std::size_t m_size = 0;
};

} // namespace crash
