#pragma once
// Shortest round-trip formatting and locale-free parsing of float and double, written the way the
// standard's std::to_chars(first, last, value) and std::from_chars(first, last, value) do, for C++
// libraries that lack the floating-point overloads. The digits come from the C library's correctly
// rounded printf, so the text is the same bytes a complete library writes.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace fb::compat {

struct CharsResult {
    char* Ptr;
    std::errc Error;
};

struct ParseResult {
    const char* Ptr;
    std::errc Error;
};

namespace detail {

template <class T> T ParseWhole(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Significant digits d1 d2 ... dn and the power of ten of d1.
struct Decimal {
    std::string Digits;
    int Exponent = 0;
};

inline std::string ScientificText(const Decimal& d) {
    std::string text(1, d.Digits[0]);
    if (d.Digits.size() > 1) {
        text += '.';
        text.append(d.Digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.Exponent < 0 ? '-' : '+', std::abs(d.Exponent));
    return text + exponent;
}

template <class T> bool ReadsBack(const Decimal& d, T value) {
    return ParseWhole<T>(ScientificText(d).c_str()) == value;
}

// The neighbour one unit away in the last digit, on the grid of the same digit count.
inline Decimal Step(Decimal d, bool up) {
    std::string& s = d.Digits;
    int i = int(s.size()) - 1;
    if (up) {
        while (i >= 0 && s[std::size_t(i)] == '9') {
            s[std::size_t(i--)] = '0';
        }
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.Exponent;
        } else {
            ++s[std::size_t(i)];
        }
    } else {
        while (i >= 0 && s[std::size_t(i)] == '0') {
            s[std::size_t(i--)] = '9';
        }
        --s[std::size_t(i)];
        if (s[0] == '0') {
            // 1000 steps down to 9999 one decade lower.
            s.erase(s.begin());
            s.push_back('9');
            --d.Exponent;
        }
    }
    return d;
}

// The fewest significant digits that read back as the value; of two such, the one nearer to it.
template <class T> Decimal Shortest(T value) {
    constexpr int maxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    for (int n = 1;; ++n) {
        std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, double(value));
        Decimal d;
        const char* e = std::strchr(buffer, 'e');
        for (const char* p = buffer; p < e; ++p) {
            if (*p != '.') {
                d.Digits += *p;
            }
        }
        d.Exponent = std::atoi(e + 1);
        if (ReadsBack(d, value) || n == maxDigits) {
            return d;
        }
        // Next to a power of two the gap below is half the gap above, so the nearest n-digit text can
        // miss while its neighbour on the far side of the value still reads back.
        const bool roundedUp = ParseWhole<double>(buffer) > double(value);
        Decimal other = Step(d, !roundedUp);
        if (ReadsBack(other, value)) {
            return other;
        }
    }
}

inline std::string FixedText(const Decimal& d, double exact) {
    const int n = int(d.Digits.size());
    if (d.Exponent >= n - 1) {
        // A whole number: printed exactly, as printf's %.0f prints it, rather than padded with zeros.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", exact);
        return buffer;
    }
    if (d.Exponent < 0) {
        return "0." + std::string(std::size_t(-d.Exponent - 1), '0') + d.Digits;
    }
    return d.Digits.substr(0, std::size_t(d.Exponent + 1)) + "." +
           d.Digits.substr(std::size_t(d.Exponent + 1));
}

template <class T> CharsResult ToChars(char* first, char* last, T value) {
    std::string text;
    const bool negative = std::signbit(value);
    const T magnitude = std::fabs(value);
    if (std::isnan(value)) {
        text = "nan";
    } else if (std::isinf(value)) {
        text = "inf";
    } else if (magnitude == 0) {
        text = "0";
    } else {
        const Decimal d = Shortest(magnitude);
        std::string scientific = ScientificText(d);
        std::string fixed = FixedText(d, double(magnitude));
        // The shorter of the two; fixed when they tie.
        text = fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (negative) {
        text.insert(text.begin(), '-');
    }
    if (last - first < std::ptrdiff_t(text.size())) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T> ParseResult FromChars(const char* first, const char* last, T& value) {
    // No leading space or plus sign, no hexadecimal: only what the general format accepts.
    std::string text(first, last);
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.' ||
          std::isalpha(static_cast<unsigned char>(text[start])))) {
        return {first, std::errc::invalid_argument};
    }
    if (text.size() > start + 1 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X')) {
        text.resize(start + 1);
    }
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc{}};
}

} // namespace detail

inline CharsResult ToChars(char* first, char* last, float value) {
    return detail::ToChars(first, last, value);
}
inline CharsResult ToChars(char* first, char* last, double value) {
    return detail::ToChars(first, last, value);
}
inline ParseResult FromChars(const char* first, const char* last, float& value) {
    return detail::FromChars(first, last, value);
}
inline ParseResult FromChars(const char* first, const char* last, double& value) {
    return detail::FromChars(first, last, value);
}

} // namespace fb::compat
