// Format: the platform's format specifiers over an argument list.
#include <algorithm>
#include <cstdint>
#include <span>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

using Kind = TFormatArg::Kind;

// One %-specifier: %[index:][-][width][.precision]type.
struct TSpecifier {
    bool Left = false;
    // -1 means no width was given, and Aligned then returns the text as it is.
    int Width = -1;
    // -1 means no precision was given and lets each type choose its default; 0 is a real request,
    // so the two must stay distinct.
    int Precision = -1;
    char Type = 0;  // upper case
};

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte letter takes one
// column of a width.
std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The first count code points of text.
std::string_view CodePointPrefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // Stops on the lead byte of the first code point past the count, so a multi-byte sequence is
    // not cut in half. A count of 0 stops at the first lead byte; a text with fewer code points is
    // returned whole.
    for (; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count-- == 0) break;
    return text.substr(0, i);
}

// Precision is a minimum: -1 or a smaller number than there are digits changes nothing, and digits
// are never dropped.
String ZeroPadded(String digits, int precision) {
    if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
    return digits;
}

String HexDigits(UInt64 value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    String digits;
    // The body runs before the test so that zero gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), Hex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

// Makes one pass over the format with two cursors, FPos in the text and FArgIndex in the
// arguments. Both the text and the arguments are only viewed, so an object must not outlive the
// call that supplied them.
class TFormatter {
public:
    TFormatter(std::string_view format, std::initializer_list<TFormatArg> args)
        : FFormat(format), FArgs(args.begin(), args.size()) {}

    String Run() {
        String result;
        while (FPos < FFormat.size()) {
            const std::size_t percent = FFormat.find('%', FPos);
            // Without a further '%', the count computed from npos is larger than what is left, and
            // substr cuts it to the rest of the text.
            result.append(FFormat.substr(FPos, percent - FPos));
            if (percent == std::string_view::npos) break;
            FPos = percent + 1;
            if (FPos < FFormat.size() && FFormat[FPos] == '%') {
                result += '%';
                ++FPos;
                continue;
            }
            // The specifier must be read in full before NextArg runs, because an index moves
            // FArgIndex and each '*' takes an argument of its own. With "%*d" and the arguments 5
            // and 42, 5 becomes the width and 42 the value, giving "   42".
            const TSpecifier spec = ReadSpecifier();
            result += Aligned(Convert(spec, NextArg()), spec);
        }
        return result;
    }

private:
    [[noreturn]] void InvalidFormat() const {
        throw EConvertError("Format '" + String(FFormat) + "' invalid or incompatible with argument");
    }

    // Moves on from wherever the last index left it: after "%1:d" a plain "%d" takes argument 2.
    const TFormatArg& NextArg() {
        if (FArgIndex >= FArgs.size()) throw EConvertError("No argument for format '" + String(FFormat) + "'");
        return FArgs[FArgIndex++];
    }

    // Throws at the end of the format, so a format that breaks off inside a specifier, such as
    // "%5", is an error and the readers need no bounds checks of their own.
    char Peek() const {
        if (FPos >= FFormat.size()) InvalidFormat();
        return FFormat[FPos];
    }

    // Digits or '*' (the value of the next argument, an integer); -1 when neither is there or the
    // argument is negative. Widths and precisions past a million are refused rather than allocated.
    int ReadNumber() {
        constexpr Int64 Largest = 1000000;
        if (Peek() == '*') {
            ++FPos;
            const TFormatArg& arg = NextArg();
            if (arg.GetKind() != Kind::Integer || arg.AsInt() > Largest) InvalidFormat();
            return arg.AsInt() < 0 ? -1 : static_cast<int>(arg.AsInt());
        }
        if (Peek() < '0' || Peek() > '9') return -1;
        Int64 value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (FFormat[FPos++] - '0');
            // Tested after every digit, so value stays far from overflow however long the number
            // is.
            if (value > Largest) InvalidFormat();
        }
        return static_cast<int>(value);
    }

    TSpecifier ReadSpecifier() {
        TSpecifier spec;
        // The first number may be an index or a width, and only a following ':' tells which. In
        // "%2:8d" the 2 becomes the index and 8 is read next as the width; in "%8d" the 8 is
        // already the width and nothing more is read.
        int number = ReadNumber();
        if (Peek() == ':') {
            ++FPos;
            FArgIndex = number < 0 ? 0 : number;  // "%:" means index 0, as the platform does
            number = -1;
        }
        if (number < 0) {
            if (Peek() == '-') {
                spec.Left = true;
                ++FPos;
            }
            number = ReadNumber();
        }
        spec.Width = number;  // negative: none
        if (Peek() == '.') {
            ++FPos;
            // A point without a number means 0, so "%.f" shows no decimals where "%f" shows two.
            spec.Precision = std::max(ReadNumber(), 0);
        }
        const char type = Peek();
        spec.Type = type >= 'a' && type <= 'z' ? static_cast<char>(type - 'a' + 'A') : type;
        ++FPos;
        return spec;
    }

    static String Aligned(String text, const TSpecifier& spec) {
        const std::size_t length = CodePointCount(text);
        // The negative test must come first, since -1 cast to size_t would be a huge width. Longer
        // text is never cut.
        if (spec.Width < 0 || length >= static_cast<std::size_t>(spec.Width)) return text;
        const std::size_t padding = spec.Width - length;
        if (spec.Left)
            text.append(padding, ' ');
        else
            text.insert(0, padding, ' ');
        return text;
    }

    // The value of an integer argument as %u and %x show it.
    UInt64 UnsignedValue(const TFormatArg& arg) const {
        if (arg.GetKind() == Kind::Unsigned) return arg.AsUInt();
        if (arg.GetKind() != Kind::Integer) InvalidFormat();
        // A 32-bit argument is narrowed first so that its sign does not spread: -1 gives FFFFFFFF
        // under %x, not sixteen Fs.
        return arg.Is64Bit() ? static_cast<UInt64>(arg.AsInt()) : static_cast<std::uint32_t>(arg.AsInt());
    }

    String Decimal(const TFormatArg& arg, int precision) const {
        if (arg.GetKind() == Kind::Unsigned) return ZeroPadded(UIntToStr(arg.AsUInt()), precision);
        if (arg.GetKind() != Kind::Integer) InvalidFormat();
        const Int64 value = arg.AsInt();
        // Negating in unsigned arithmetic also works for the lowest Int64, whose magnitude does
        // not fit in Int64.
        const UInt64 magnitude = value < 0 ? 0 - static_cast<UInt64>(value) : static_cast<UInt64>(value);
        // The sign goes on after padding and does not count towards the precision: -5 with "%.3d"
        // gives "-005".
        return (value < 0 ? "-" : "") + ZeroPadded(UIntToStr(magnitude), precision);
    }

    struct TFloatSpec {
        TFloatFormat Format;
        int Precision;
        int Digits;
    };

    // e and g count significant digits (15 by default), f, n and m digits after the point.
    static TFloatSpec FloatSpec(const TSpecifier& spec) {
        using enum TFloatFormat;
        const int p = spec.Precision;
        switch (spec.Type) {
            // The last value is the least number of exponent digits: 1234.5 with "%.3e" gives
            // 1.23E+003, with the separator of the settings.
            case 'E': return {ffExponent, p < 0 ? 15 : p, 3};
            case 'G': return {ffGeneral, p < 0 ? 15 : p, 0};
            case 'F': return {ffFixed, 18, p < 0 ? 2 : p};
            case 'N': return {ffNumber, 18, p < 0 ? 2 : p};
            default: return {ffCurrency, 18, p < 0 ? FormatSettings.CurrencyDecimals : p};
        }
    }

    String Floating(const TFormatArg& arg, const TSpecifier& spec) const {
        const TFloatSpec f = FloatSpec(spec);
        if (arg.GetKind() == Kind::Float) return FloatToStrF(arg.AsFloat(), f.Format, f.Precision, f.Digits);
        if (arg.GetKind() != Kind::Currency) InvalidFormat();
        // For this kind AsInt holds the amount already scaled by 10^4, so it is not converted as a
        // plain integer.
        const Currency value = Currency::FromScaled(arg.AsInt());
        // Currency keeps all its digits where digits after the point are asked for.
        if (f.Format == TFloatFormat::ffExponent || f.Format == TFloatFormat::ffGeneral)
            return FloatToStrF(value.ToDouble(), f.Format, f.Precision, f.Digits);
        return CurrToStrF(value, f.Format, f.Digits);
    }

    String Text(const TFormatArg& arg, int precision) const {
        String text;
        switch (arg.GetKind()) {
            case Kind::String: text = arg.AsString(); break;
            case Kind::WideString: text = WideToUTF8(arg.AsWide()); break;
            case Kind::Char: AppendChar(text, static_cast<Char>(arg.AsUInt())); break;
            default: InvalidFormat();
        }
        // For text, precision is a maximum, counted in code points: "%.3s" cuts "abcdef" to "abc".
        if (precision >= 0) text = String(CodePointPrefix(text, precision));
        return text;
    }

    String Convert(const TSpecifier& spec, const TFormatArg& arg) const {
        switch (spec.Type) {
            case 'D': return Decimal(arg, spec.Precision);
            case 'U': return ZeroPadded(UIntToStr(UnsignedValue(arg)), spec.Precision);
            case 'X': return ZeroPadded(HexDigits(UnsignedValue(arg)), spec.Precision);
            case 'E':
            case 'F':
            case 'G':
            case 'N':
            case 'M': return Floating(arg, spec);
            case 'S': return Text(arg, spec.Precision);
            case 'P':
                if (arg.GetKind() != Kind::Pointer) InvalidFormat();
                // Always at least 16 digits; a precision in the specifier has no effect here,
                // while a width still applies through Aligned.
                return ZeroPadded(HexDigits(reinterpret_cast<std::uintptr_t>(arg.AsPointer())), 16);
            default: InvalidFormat();
        }
    }

    std::string_view FFormat;
    std::span<const TFormatArg> FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
};

}  // namespace

String Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    return TFormatter(format, args).Run();
}

}  // namespace platform
