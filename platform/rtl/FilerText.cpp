// The text form of form streams: ObjectBinaryToText and ObjectTextToBinary.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/FilerDetail.h"

namespace platform {

using filer_detail::TNestingGuard;

namespace {

// Runs Work with a filer over Stream. A filer that fails to close while an error is already on its
// way is dropped quietly, so that the first error is the one reported.
template <class TFilerClass, class TWork> void WithFiler(TStream* stream, TWork work) {
    auto filer = MakeOwned<TFilerClass>(stream, 4096);
    work(*filer);
}

// ---- Numbers as text ----------------------------------------------------------------------------

// The shortest decimal text that reads back as Value in type T, always with a point or an
// exponent so that it reads back as a float.
template <class T> String FloatText(T value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    char buffer[64];
    int precision = 1;
    for (; precision < 21; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*Le", precision - 1, static_cast<long double>(value));
        if (static_cast<T>(std::strtold(buffer, nullptr)) == value) break;
    }
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent < -5 || exponent >= 18) {
        String text(buffer);
        std::size_t e = text.find('e');
        return text.substr(0, e) + "E" + std::to_string(exponent);
    }
    int decimals = std::max(1, precision - 1 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, static_cast<long double>(value));
    return buffer;
}

String CurrencyText(Int64 scaled) {
    String sign = scaled < 0 ? "-" : "";
    UInt64 magnitude = scaled < 0 ? 0 - static_cast<UInt64>(scaled) : static_cast<UInt64>(scaled);
    String fraction = std::to_string(magnitude % Currency::Scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return sign + std::to_string(magnitude / Currency::Scale) + "." + fraction;
}

// ---- Binary to text -----------------------------------------------------------------------------

// Printable ASCII inside quotes (a quote doubled), every other character as #code.
String QuotedText(const WideString& text) {
    if (text.empty()) return "''";
    String result;
    bool inQuotes = false;
    for (Char c : text) {
        bool printable = c >= 32 && c < 127;
        if (printable != inQuotes) {
            result += '\'';
            inQuotes = printable;
        }
        if (!printable)
            result += "#" + std::to_string(static_cast<unsigned>(c));
        else if (c == '\'')
            result += "''";
        else
            result += static_cast<char>(c);
    }
    if (inQuotes) result += '\'';
    return result;
}

class TBinaryToText {
public:
    TBinaryToText(TReader& reader, String& text) : FReader(reader), FText(text) {}

    void Object(const String& indent) {
        TNestingGuard guard(FDepth);
        TFilerFlags flags = 0;
        Integer childPos = 0;
        FReader.ReadPrefix(flags, childPos);
        String className = FReader.ReadStr();
        String name = FReader.ReadStr();
        FText += indent + (flags & ffInherited ? "inherited " : flags & ffInline ? "inline " : "object ");
        if (!name.empty()) FText += name + ": ";
        FText += className;
        if (flags & ffChildPos) FText += " [" + std::to_string(childPos) + "]";
        FText += "\n";
        while (!FReader.EndOfList())
            Property(indent + "  ");
        FReader.ReadListEnd();
        while (!FReader.EndOfList())
            Object(indent + "  ");
        FReader.ReadListEnd();
        FText += indent + "end\n";
    }

private:
    void Property(const String& indent) {
        FText += indent + FReader.ReadStr() + " = ";
        Value(indent);
        FText += "\n";
    }

    // The bytes after a tag: a float of type T (long double: the 10-byte extended format).
    template <class T> T Raw() {
        T value{};
        FReader.Read(&value, std::is_same_v<T, long double> ? 10 : sizeof value);
        return value;
    }

    void Value(const String& indent) {
        TNestingGuard guard(FDepth);
        switch (FReader.NextValue()) {
        case vaList:
            List(indent);
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            FText += std::to_string(FReader.ReadInt64());
            break;
        case vaExtended:
            FReader.ReadValue();
            FText += FloatText(Raw<long double>());
            break;
        case vaDouble:
            FReader.ReadValue();
            FText += FloatText(Raw<double>());
            break;
        case vaSingle:
            FReader.ReadValue();
            FText += FloatText(Raw<float>()) + "s";
            break;
        case vaDate:
            FReader.ReadValue();
            FText += FloatText(Raw<double>()) + "d";
            break;
        case vaCurrency:
            FReader.ReadValue();
            FText += CurrencyText(Raw<Int64>()) + "c";
            break;
        case vaString:
        case vaLString:
        case vaUTF8String:
        case vaWString:
            FText += QuotedText(FReader.ReadWideString());
            break;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            FText += FReader.ReadIdent();
            break;
        case vaBinary:
            Binary(indent, FReader.ReadBinary());
            break;
        case vaSet:
            Set();
            break;
        case vaCollection:
            Collection(indent);
            break;
        default:
            filer_detail::RaiseUnknownValue(FReader.NextValue());
        }
    }

    void List(const String& indent) {
        FReader.ReadListBegin();
        FText += "(";
        while (!FReader.EndOfList()) {
            FText += "\n" + indent + "  ";
            Value(indent + "  ");
        }
        FReader.ReadListEnd();
        FText += ")";
    }

    void Binary(const String& indent, const TBytes& bytes) {
        static const char Hex[] = "0123456789ABCDEF";
        FText += "{";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 32 == 0) FText += "\n" + indent + "  ";
            FText += Hex[bytes[i] >> 4];
            FText += Hex[bytes[i] & 15];
        }
        FText += "}";
    }

    void Set() {
        FReader.ReadValue();
        FText += "[";
        for (String member = FReader.ReadStr(), separator; !member.empty(); member = FReader.ReadStr()) {
            FText += separator + member;
            separator = ", ";
        }
        FText += "]";
    }

    void Collection(const String& indent) {
        FReader.ReadValue();
        FText += "<";
        while (!FReader.EndOfList()) {
            FText += "\n" + indent + "  item";
            if (TValueType type = FReader.NextValue(); type == vaInt8 || type == vaInt16 || type == vaInt32)
                FText += " [" + std::to_string(FReader.ReadInteger()) + "]";
            FText += "\n";
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                Property(indent + "    ");
            FReader.ReadListEnd();
            FText += indent + "  end";
        }
        FReader.ReadListEnd();
        FText += ">";
    }

    TReader& FReader;
    String& FText;
    int FDepth = 0;
};

// ---- Text to binary -----------------------------------------------------------------------------

enum class TToken { End, Symbol, Integer, Float, String, Punct };

// Splits the text form into tokens: symbols, integers, floats (with an optional type suffix),
// strings (quoted parts and #codes written together) and single punctuation characters.
class TTokenizer {
public:
    explicit TTokenizer(std::string_view text) : FText(text) { Next(); }

    TToken Token = TToken::End;
    String Text;     // a symbol or a number as written
    WideString Wide; // the characters of a string
    char Punct = 0;
    char FloatSuffix = 0; // 's', 'c', 'd' or 0
    int Line = 1;

    [[noreturn]] void Error(const String& message) const {
        throw EParserError(message + " on line " + std::to_string(Line));
    }

    bool IsSymbol(std::string_view name) const { return Token == TToken::Symbol && SameText(Text, name); }
    bool IsPunct(char c) const { return Token == TToken::Punct && Punct == c; }

    void Next() {
        SkipBlanks();
        Text.clear();
        Wide.clear();
        FloatSuffix = 0;
        if (FPos >= FText.size()) {
            Token = TToken::End;
            return;
        }
        char c = FText[FPos];
        if (IsIdentStart(c))
            ReadSymbol();
        else if (IsDigit(c) || c == '$' ||
                 (c == '-' && FPos + 1 < FText.size() &&
                  (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$')))
            ReadNumber();
        else if (c == '\'' || c == '#')
            ReadString();
        else {
            Token = TToken::Punct;
            Punct = c;
            ++FPos;
        }
    }

    // The bytes of a binary block, after its opening brace; leaves the closing brace as the token.
    TBytes HexBlock() {
        TBytes bytes;
        int high = -1;
        for (; FPos < FText.size() && FText[FPos] != '}'; ++FPos) {
            char c = FText[FPos];
            if (c == '\n') ++Line;
            if (IsBlank(c)) continue;
            int digit = HexDigit(c);
            if (digit < 0) Error("Invalid binary value");
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<Byte>(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0 || FPos >= FText.size()) Error("Invalid binary value");
        Next();
        return bytes;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsIdentStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    static bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
    static int HexDigit(char c) {
        if (IsDigit(c)) return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    void SkipBlanks() {
        for (; FPos < FText.size() && IsBlank(FText[FPos]); ++FPos)
            if (FText[FPos] == '\n') ++Line;
    }

    void ReadSymbol() {
        std::size_t start = FPos;
        while (FPos < FText.size() && IsIdentChar(FText[FPos]))
            ++FPos;
        Token = TToken::Symbol;
        Text = FText.substr(start, FPos - start);
    }

    void ReadNumber() {
        std::size_t start = FPos;
        if (FText[FPos] == '-') ++FPos;
        Token = TToken::Integer;
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0)
                ++FPos;
        } else {
            while (FPos < FText.size() && IsDigit(FText[FPos]))
                ++FPos;
            if (FPos < FText.size() && FText[FPos] == '.') {
                Token = TToken::Float;
                ++FPos;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
            if (FPos < FText.size() && (FText[FPos] == 'E' || FText[FPos] == 'e')) {
                Token = TToken::Float;
                ++FPos;
                if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
        }
        Text = FText.substr(start, FPos - start);
        if (FPos < FText.size() && std::strchr("sScCdD", FText[FPos]) != nullptr &&
            (FPos + 1 >= FText.size() || !IsIdentChar(FText[FPos + 1]))) {
            Token = TToken::Float;
            FloatSuffix = static_cast<char>(FText[FPos] | 0x20);
            ++FPos;
        }
        if (FPos < FText.size() && IsIdentChar(FText[FPos])) Error("Invalid number " + Text);
    }

    void ReadString() {
        Token = TToken::String;
        while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
            if (FText[FPos] == '#')
                ReadCharCode();
            else
                ReadQuoted();
        }
    }

    void ReadCharCode() {
        ++FPos;
        bool hex = FPos < FText.size() && FText[FPos] == '$';
        if (hex) ++FPos;
        std::size_t start = FPos;
        unsigned long code = 0;
        for (; FPos < FText.size() && (hex ? HexDigit(FText[FPos]) >= 0 : IsDigit(FText[FPos])); ++FPos) {
            code = code * (hex ? 16 : 10) + static_cast<unsigned>(HexDigit(FText[FPos]));
            if (code > 0xFFFF) Error("Invalid character code");
        }
        if (FPos == start) Error("Invalid character code");
        Wide += static_cast<Char>(code);
    }

    void ReadQuoted() {
        std::size_t start = ++FPos;
        String bytes;
        for (;;) {
            if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                Error("Unterminated string");
            if (FText[FPos] == '\'') {
                if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                    bytes.append(FText.substr(start, FPos + 1 - start));
                    FPos += 2;
                    start = FPos;
                    continue;
                }
                bytes.append(FText.substr(start, FPos - start));
                ++FPos;
                break;
            }
            ++FPos;
        }
        Wide += UTF8ToWide(bytes);
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

class TTextToBinary {
public:
    TTextToBinary(TTokenizer& tokens, TWriter& writer) : FTokens(tokens), FWriter(writer) {}

    void Object() {
        TNestingGuard guard(FDepth);
        TFilerFlags flags = 0;
        if (FTokens.IsSymbol("inherited"))
            flags = ffInherited;
        else if (FTokens.IsSymbol("inline"))
            flags = ffInline;
        else if (!FTokens.IsSymbol("object"))
            FTokens.Error("'object' expected");
        FTokens.Next();
        String name;
        String className = Symbol();
        Integer childPos = 0;
        if (FTokens.IsPunct(':')) {
            FTokens.Next();
            name = className;
            className = Symbol();
            if (FTokens.IsPunct('[')) {
                FTokens.Next();
                childPos = static_cast<Integer>(IntegerValue());
                Expect(']');
                flags |= ffChildPos;
            }
        }
        FWriter.WritePrefix(flags, childPos);
        FWriter.WriteStr(className);
        FWriter.WriteStr(name);
        while (!IsObjectKeyword() && !FTokens.IsSymbol("end"))
            Property();
        FWriter.WriteListEnd();
        while (!FTokens.IsSymbol("end"))
            Object();
        FTokens.Next();
        FWriter.WriteListEnd();
    }

private:
    bool IsObjectKeyword() const {
        return FTokens.IsSymbol("object") || FTokens.IsSymbol("inherited") || FTokens.IsSymbol("inline");
    }

    void Expect(char punct) {
        if (!FTokens.IsPunct(punct)) FTokens.Error(String("'") + punct + "' expected");
        FTokens.Next();
    }

    String Symbol() {
        if (FTokens.Token != TToken::Symbol) FTokens.Error("Identifier expected");
        String text = FTokens.Text;
        FTokens.Next();
        return text;
    }

    // A symbol with dotted parts: property paths and component references.
    String DottedSymbol() {
        String text = Symbol();
        while (FTokens.IsPunct('.')) {
            FTokens.Next();
            text += "." + Symbol();
        }
        return text;
    }

    Int64 IntegerValue() {
        if (FTokens.Token != TToken::Integer) FTokens.Error("Integer expected");
        String text = FTokens.Text;
        bool negative = text[0] == '-';
        std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
        bool hex = digits[0] == '$';
        errno = 0;
        char* end = nullptr;
        String body(hex ? digits.substr(1) : digits);
        UInt64 magnitude = std::strtoull(body.c_str(), &end, hex ? 16 : 10);
        UInt64 limit = negative ? UInt64{1} << 63 : (UInt64{1} << 63) - 1;
        if (body.empty() || errno == ERANGE || *end != '\0' || magnitude > limit)
            FTokens.Error("Invalid integer " + text);
        FTokens.Next();
        return negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
    }

    void Property() {
        FWriter.WriteStr(DottedSymbol());
        Expect('=');
        Value();
    }

    void Value() {
        TNestingGuard guard(FDepth);
        switch (FTokens.Token) {
        case TToken::Integer:
            FWriter.WriteInteger(IntegerValue());
            break;
        case TToken::Float:
            Float();
            break;
        case TToken::String:
            StringValue();
            break;
        case TToken::Symbol:
            FWriter.WriteIdent(DottedSymbol());
            break;
        case TToken::Punct:
            Compound();
            break;
        case TToken::End:
            FTokens.Error("Value expected");
        }
    }

    void Float() {
        String text = FTokens.Text;
        char suffix = FTokens.FloatSuffix;
        long double value = std::strtold(text.c_str(), nullptr);
        FTokens.Next();
        switch (suffix) {
        case 's':
            FWriter.WriteSingle(static_cast<Single>(value));
            break;
        case 'd':
            FWriter.WriteDate(static_cast<TDateTime>(value));
            break;
        case 'c':
            FWriter.WriteCurrency(Currency::FromScaled(CurrencyScaled(text)));
            break;
        default:
            FWriter.WriteValue(vaExtended);
            FWriter.Write(&value, 10);
        }
    }

    // The exact scaled value of a currency written as decimal digits.
    Int64 CurrencyScaled(const String& text) {
        bool negative = text[0] == '-';
        std::size_t pos = negative ? 1 : 0;
        std::size_t point = text.find('.');
        if (text.find_first_of("eE$") != String::npos || point == String::npos || text.size() - point - 1 > 4)
            FTokens.Error("Invalid currency value " + text);
        String digits = text.substr(pos, point - pos) + text.substr(point + 1);
        digits.append(4 - (text.size() - point - 1), '0');
        errno = 0;
        UInt64 magnitude = std::strtoull(digits.c_str(), nullptr, 10);
        if (errno == ERANGE || magnitude > (negative ? UInt64{1} << 63 : (UInt64{1} << 63) - 1))
            FTokens.Error("Invalid currency value " + text);
        return negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
    }

    // Strings joined with '+', written as a plain string when every character is ASCII.
    void StringValue() {
        WideString text = FTokens.Wide;
        FTokens.Next();
        while (FTokens.IsPunct('+')) {
            FTokens.Next();
            if (FTokens.Token != TToken::String) FTokens.Error("String expected");
            text += FTokens.Wide;
            FTokens.Next();
        }
        bool ascii = std::all_of(text.begin(), text.end(), [](Char c) { return c < 0x80; });
        if (ascii)
            FWriter.WriteString(WideToUTF8(text));
        else
            FWriter.WriteWideString(text);
    }

    void Compound() {
        char open = FTokens.Punct;
        if (open == '{') {
            TBytes bytes = FTokens.HexBlock();
            Expect('}');
            FWriter.WriteValue(vaBinary);
            auto count = static_cast<std::uint32_t>(bytes.size());
            FWriter.Write(&count, 4);
            FWriter.Write(bytes.data(), bytes.size());
            return;
        }
        FTokens.Next();
        switch (open) {
        case '(':
            FWriter.WriteListBegin();
            while (!FTokens.IsPunct(')'))
                Value();
            FWriter.WriteListEnd();
            break;
        case '[':
            Set();
            break;
        case '<':
            Collection();
            break;
        default:
            FTokens.Error("Invalid property value");
        }
        FTokens.Next();
    }

    void Set() {
        std::vector<String> members;
        while (!FTokens.IsPunct(']')) {
            if (!members.empty()) Expect(',');
            members.push_back(Symbol());
        }
        FWriter.WriteSet(members);
    }

    void Collection() {
        FWriter.WriteValue(vaCollection);
        while (!FTokens.IsPunct('>')) {
            if (!FTokens.IsSymbol("item")) FTokens.Error("'item' expected");
            FTokens.Next();
            if (FTokens.IsPunct('[')) {
                FTokens.Next();
                FWriter.WriteInteger(IntegerValue());
                Expect(']');
            }
            FWriter.WriteListBegin();
            while (!FTokens.IsSymbol("end"))
                Property();
            FTokens.Next();
            FWriter.WriteListEnd();
        }
        FWriter.WriteListEnd();
    }

    TTokenizer& FTokens;
    TWriter& FWriter;
    int FDepth = 0;
};

String ReadAll(TStream* stream) {
    String text;
    char buffer[4096];
    while (Integer count = stream->Read(buffer, sizeof buffer)) {
        if (count < 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

} // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
    String text;
    WithFiler<TReader>(Input, [&](TReader& reader) {
        reader.ReadSignature();
        TBinaryToText(reader, text).Object("");
    });
    Output->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

void ObjectTextToBinary(TStream* Input, TStream* Output) {
    String text = ReadAll(Input);
    TTokenizer tokens(text);
    WithFiler<TWriter>(Output, [&](TWriter& writer) {
        writer.WriteSignature();
        TTextToBinary(tokens, writer).Object();
    });
}

} // namespace platform
