// Text: conversions between the string kinds, comparison, case mapping, trimming, quoting.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// Converts text between UTF-8, UTF-16 and the ANSI code page, and compares, maps, trims, quotes
// and searches it. Two kinds of state are shared: the current code page, which SetAnsiCodePage
// replaces and the ANSI conversions read on each call, and two collators that are opened on first
// use and then kept. Conversions replace malformed input with U+FFFD rather than fail; other ICU
// errors become EConvertError. Plain ASCII takes shortcuts past ICU in validation and in
// case-insensitive ordering, and these must give the same answers as the slow path.
constexpr UChar32 ReplacementChar = 0xFFFD;

// ICU counts in int32_t; longer texts are refused rather than truncated.
int32_t IcuLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT32_MAX)) throw EConvertError("Text too long to convert");
    return static_cast<int32_t>(length);
}

// Warnings pass, since U_FAILURE is true for errors only.
void CheckIcu(UErrorCode status) {
    if (U_FAILURE(status)) throw EConvertError(Format("Text conversion failed (%s)", {u_errorName(status)}));
}

// The macro does not check its argument, so c must be a valid code point and no surrogate.
// U8_MAX_LENGTH bytes hold any such character.
void AppendCodePoint(String& text, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, c);
    text.append(buffer, length);
}

// True when text is well-formed UTF-8; most texts are, and they are then copied whole. Most are
// ASCII too, which is checked a word at a time before any sequence is decoded.
bool IsValidUTF8(std::string_view text) {
    if (IsAscii(text)) return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = IcuLength(text.size());
    for (int32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        // Moves i past the sequence and sets c negative when it is malformed.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
String ValidUTF8(std::string_view text) {
    if (IsValidUTF8(text)) return String(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = IcuLength(text.size());
    String result;
    result.reserve(text.size());
    // Valid sequences are copied byte for byte, malformed ones replaced: the bytes 41 FF 42 become
    // 41 EF BF BD 42. The result can therefore outgrow the space reserved.
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            AppendCodePoint(result, ReplacementChar);
        else
            result.append(text.data() + start, i - start);
    }
    return result;
}

// ---- The ANSI code page ----

struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

struct TAnsiCodePage {
    String Name = "UTF-8";
    TConverterPtr Converter;  // null while the code page is UTF-8
};

// The static is built on the first call, so the code page can also be used while other static
// objects are being constructed. Callers get the shared object itself, not a copy.
TAnsiCodePage& AnsiCodePage() {
    static TAnsiCodePage codePage;
    return codePage;
}

String FromCodePage(UConverter* converter, const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = IcuLength(bytes.size());
    // The first call has no buffer and only measures; ICU reports the length it needs together
    // with an overflow error, which is expected here and must not throw.
    const int32_t needed = ucnv_toUChars(converter, nullptr, 0, bytes.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) CheckIcu(status);
    WideString wide(needed, u'\0');
    // Has to be reset, because ICU does nothing when it is called with the overflow error still
    // set.
    status = U_ZERO_ERROR;
    ucnv_toUChars(converter, wide.data(), needed, bytes.data(), length, &status);
    // The buffer has exactly the needed length, so the missing terminator is normal.
    if (status != U_STRING_NOT_TERMINATED_WARNING) CheckIcu(status);
    return WideToUTF8(wide);
}

// Measures and then converts, in the same two calls as FromCodePage.
std::string ToCodePage(UConverter* converter, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = IcuLength(text.size());
    const int32_t needed = ucnv_fromUChars(converter, nullptr, 0, text.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) CheckIcu(status);
    std::string bytes(needed, '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter, bytes.data(), needed, text.data(), length, &status);
    if (status != U_STRING_NOT_TERMINATED_WARNING) CheckIcu(status);
    return bytes;
}

// ---- Collation ----

struct TCollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

// The user's locale for collation. The POSIX locale has a tailoring in code point order, which
// would make upper and lower case differ at the primary level; it collates by the root order.
const char* CollationLocale() {
    const char* locale = uloc_getDefault();
    // A prefix test, so that locale names that continue after the variant are caught too.
    return String(locale).starts_with("en_US_POSIX") ? "" : locale;
}

TCollatorPtr OpenCollator(UColAttributeValue strength) {
    UErrorCode status = U_ZERO_ERROR;
    // A locale without collation rules of its own gives a warning and the root order, not an
    // error.
    TCollatorPtr collator(ucol_open(CollationLocale(), &status));
    CheckIcu(status);
    ucol_setStrength(collator.get(), strength);
    return collator;
}

// Case-insensitive comparison ignores case but keeps accents: the secondary strength.
UCollator* CaseInsensitiveCollator() {
    // Opened once, so a later change of the default locale has no effect on comparisons. If
    // opening throws, the static stays unset and the next call tries again. The static owns the
    // collator; callers must not close the pointer.
    static const TCollatorPtr collator = OpenCollator(UCOL_SECONDARY);
    return collator.get();
}

UCollator* CaseSensitiveCollator() {
    // The tertiary strength also tells upper from lower case.
    static const TCollatorPtr collator = OpenCollator(UCOL_TERTIARY);
    return collator.get();
}

int CollateUTF8(UCollator* collator, std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(collator, a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size()), &status);
    CheckIcu(status);
    // ICU's results are -1, 0 and 1, which leaves 2 free as the "not known" answer of the fast
    // path.
    return static_cast<int>(result);
}

int CollateWide(UCollator* collator, std::u16string_view a, std::u16string_view b) {
    return static_cast<int>(ucol_strcoll(collator, a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size())));
}

// Sorting compares many short texts of letters and digits. An untailored collator at secondary
// strength orders such texts exactly as their lower-case bytes (digits before letters, case
// ignored, a prefix first), so they skip ICU.
bool HasTailoring(UCollator* collator) {
    int32_t length = 0;
    // Only the length of the rules matters; the root order has none.
    ucol_getRules(collator, &length);
    return length > 0;
}

bool CaseInsensitiveCollatorIsPlain() {
    // Can be cached because the collator it describes never changes either. In a locale with its
    // own rules every comparison goes through ICU.
    static const bool plain = !HasTailoring(CaseInsensitiveCollator());
    return plain;
}

// Lower-case form of an ASCII letter or digit; 0 for any other character.
template <class CharT>
int FoldedAlnum(CharT c) {
    // Zero can serve as the "other" answer since no letter or digit has that value. Bytes of
    // multi-byte UTF-8 sequences match none of the ranges and give 0 as well.
    if (c >= '0' && c <= '9') return c;
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    return 0;
}

// The case-insensitive order of a and b when the fast path knows it: -1, 0 or 1; 2 otherwise.
template <class CharT>
int CompareFoldedAlnum(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = FoldedAlnum(a[i]);
        const int cb = FoldedAlnum(b[i]);
        if (ca == 0 || cb == 0) return 2;
        // The first difference decides, whatever follows it: File10 comes before file9 because '1'
        // is less than '9'.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // The rest of the longer text must be checked before its length may decide. A soft hyphen, for
    // example, is ignored by collation, so "a" and "a" with a soft hyphen are equal to ICU, while
    // the length would say -1.
    for (CharT c : a.size() > common ? a.substr(common) : b.substr(common))
        if (FoldedAlnum(c) == 0) return 2;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class CharT>
int FastCaseInsensitiveOrder(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
    // Both texts have to qualify and the collator has to be untailored; otherwise the 2 sends the
    // caller to ICU.
    return CaseInsensitiveCollatorIsPlain() ? CompareFoldedAlnum(a, b) : 2;
}

// ---- Case mapping ----

using TCaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

WideString MapCase(TCaseMapping mapping, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = IcuLength(text.size());
    const int32_t needed = mapping(nullptr, 0, text.data(), length, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) CheckIcu(status);
    WideString result(needed, u'\0');
    status = U_ZERO_ERROR;
    mapping(result.data(), needed, text.data(), length, nullptr, &status);
    if (status != U_STRING_NOT_TERMINATED_WARNING) CheckIcu(status);
    return result;
}

// Bytes from 0x80 up stay as they are, so UTF-8 sequences survive a bytewise mapping.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Control characters count as blank too. Without the cast, bytes from 0x80 up would be negative
// where char is signed, and trimming would cut into UTF-8 characters.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Length of the text at pos that matches pattern without case (simple case folding), or npos.
std::size_t MatchWithoutCase(std::string_view text, std::size_t pos, std::string_view pattern) {
    const auto* t = reinterpret_cast<const uint8_t*>(text.data());
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
    const int32_t textLength = IcuLength(text.size());
    const int32_t patternLength = IcuLength(pattern.size());
    int32_t i = static_cast<int32_t>(pos);
    int32_t j = 0;
    while (j < patternLength) {
        if (i >= textLength) return std::string_view::npos;
        UChar32 a;
        UChar32 b;
        U8_NEXT(t, i, textLength, a);
        U8_NEXT(p, j, patternLength, b);
        // Malformed sequences count as U+FFFD, so they match each other and a real U+FFFD.
        if (a < 0) a = ReplacementChar;
        if (b < 0) b = ReplacementChar;
        // Simple folding maps one character to one character, so ß does not match "ss".
        if (u_foldCase(a, U_FOLD_CASE_DEFAULT) != u_foldCase(b, U_FOLD_CASE_DEFAULT)) return std::string_view::npos;
    }
    // This can differ from the pattern's length: the pattern "k" matches the Kelvin sign, which
    // takes three bytes. Callers must advance by this result and not by the pattern's size.
    return static_cast<std::size_t>(i) - pos;
}

// Byte length of the (possibly invalid) UTF-8 sequence at pos.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = static_cast<int32_t>(pos);
    UChar32 c;
    // Advances by at least one byte even on malformed input, which keeps a loop that steps by the
    // result moving. The position must lie inside the text.
    U8_NEXT(bytes, i, IcuLength(text.size()), c);
    return static_cast<std::size_t>(i) - pos;
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// ---- Conversions ----

WideString UTF8ToWide(std::string_view text) {
    if (text.empty()) return {};
    // UTF-16 never needs more units than UTF-8 has bytes.
    WideString result(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), IcuLength(result.size()), &length, text.data(), IcuLength(text.size()),
                         ReplacementChar, nullptr, &status);
    // ASCII text fills the buffer completely: "abc" gives three units in three places, with no
    // room for a terminator.
    if (status != U_STRING_NOT_TERMINATED_WARNING) CheckIcu(status);
    // Cuts off the unused tail, as multi-byte characters take fewer units than bytes.
    result.resize(length);
    return result;
}

String WideToUTF8(std::u16string_view text) {
    if (text.empty()) return {};
    // At most three bytes per unit: a pair gives four bytes for two units, a lone surrogate three.
    String result(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // A lone surrogate becomes U+FFFD, which is within the three bytes reckoned per unit. The
    // length check applies to the tripled size, so it refuses texts well below INT32_MAX units.
    u_strToUTF8WithSub(result.data(), IcuLength(result.size()), &length, text.data(), IcuLength(text.size()),
                       ReplacementChar, nullptr, &status);
    if (status != U_STRING_NOT_TERMINATED_WARNING) CheckIcu(status);
    result.resize(length);
    return result;
}

bool IsAnsiAsIs(std::string_view text) {
    // ASCII is accepted under any code page; other text only while the code page is UTF-8 and the
    // text is well-formed.
    return IsAscii(text) || (AnsiCodePage().Converter == nullptr && IsValidUTF8(text));
}

AnsiString UTF8ToAnsi(std::string_view text) {
    UConverter* converter = AnsiCodePage().Converter.get();
    // Even without a code page conversion the text is validated, so malformed bytes do not pass
    // through.
    if (converter == nullptr) return AnsiString(ValidUTF8(text));
    // ICU converters work to and from UTF-16, hence the detour.
    return AnsiString(ToCodePage(converter, UTF8ToWide(text)));
}

String AnsiToUTF8(const AnsiString& text) {
    UConverter* converter = AnsiCodePage().Converter.get();
    if (converter == nullptr) return ValidUTF8(text.Bytes());
    return FromCodePage(converter, text.Bytes());
}

AnsiString WideToAnsi(std::u16string_view text) {
    UConverter* converter = AnsiCodePage().Converter.get();
    if (converter == nullptr) return AnsiString(WideToUTF8(text));
    return AnsiString(ToCodePage(converter, text));
}

WideString AnsiToWide(const AnsiString& text) { return UTF8ToWide(AnsiToUTF8(text)); }

// One unit cannot hold a character beyond U+FFFF. Each half of a surrogate pair gives U+FFFD here,
// so such text has to go through WideToUTF8 as a whole.
void AppendChar(String& text, Char ch) { AppendCodePoint(text, U16_IS_SURROGATE(ch) ? ReplacementChar : ch); }

// Refers to the stored name itself, so a reference that is kept shows the new name after
// SetAnsiCodePage.
const String& GetAnsiCodePage() { return AnsiCodePage().Name; }

void SetAnsiCodePage(const String& converterName) {
    UErrorCode status = U_ZERO_ERROR;
    // The new converter is opened before anything is stored, so an unknown name leaves the current
    // code page in force.
    TConverterPtr converter(ucnv_open(converterName.c_str(), &status));
    if (U_FAILURE(status) || converter == nullptr)
        throw EConvertError(Format("'%s' is not a known code page", {converterName}));
    TAnsiCodePage& codePage = AnsiCodePage();
    codePage.Name = converterName;
    // Asks the converter for its type instead of comparing names, so every alias of UTF-8 leads to
    // the null converter that the conversions test for. The name keeps the caller's spelling.
    if (ucnv_getType(converter.get()) == UCNV_UTF8) {
        codePage.Converter.reset();
        return;
    }
    // Characters the code page lacks become '?', as the platform's default character.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    // The assignment closes the former converter, so a pointer obtained from it earlier is no
    // longer valid.
    codePage.Converter = std::move(converter);
}

// ---- Comparison ----

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so non-ASCII text sorts after ASCII. Folding to upper case
        // puts '_' after the letters.
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        // Returns the byte difference, so "a" against "c" gives -2. Only the sign has a meaning.
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareStr(std::string_view a, std::string_view b) {
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    // The shortcut takes plain ASCII letters and digits; anything else, even a space, goes to the
    // collator.
    const int fast = FastCaseInsensitiveOrder(a, b);
    return fast != 2 ? fast : CollateUTF8(CaseInsensitiveCollator(), a, b);
}
// There is no shortcut here: case counts only after all the letters are equal, which a bytewise
// comparison cannot express.
int AnsiCompareStr(std::string_view a, std::string_view b) { return CollateUTF8(CaseSensitiveCollator(), a, b); }
// Equality is the collator's, so texts of different lengths can be the same, unlike in SameText.
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

int WideCompareText(std::u16string_view a, std::u16string_view b) {
    const int fast = FastCaseInsensitiveOrder(a, b);
    return fast != 2 ? fast : CollateWide(CaseInsensitiveCollator(), a, b);
}
bool WideCompareTextFoldedKey(std::u16string_view Text, std::string& Key) {
    // Keys compared as bytes give the same order as WideCompareText, which holds only for an
    // untailored collator.
    if (!CaseInsensitiveCollatorIsPlain()) return false;
    std::string folded(Text.size(), '\0');
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const int c = FoldedAlnum(Text[i]);
        // One character outside the letters and digits rules the key out. Key is assigned only on
        // success, so it is unchanged here; an empty text succeeds with an empty key.
        if (c == 0) return false;
        folded[i] = static_cast<char>(c);
    }
    Key = std::move(folded);
    return true;
}
int WideCompareStr(std::u16string_view a, std::u16string_view b) { return CollateWide(CaseSensitiveCollator(), a, b); }
bool WideSameText(std::u16string_view a, std::u16string_view b) { return WideCompareText(a, b) == 0; }

// ---- Case ----

String UpperCase(std::string_view text) {
    String result(text);
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

String LowerCase(std::string_view text) {
    String result(text);
    for (char& c : result) c = AsciiLower(c);
    return result;
}

// The detour over UTF-16 also replaces malformed sequences with U+FFFD, whereas UpperCase leaves
// such bytes alone.
String AnsiUpperCase(std::string_view text) { return WideToUTF8(WideUpperCase(UTF8ToWide(text))); }
String AnsiLowerCase(std::string_view text) { return WideToUTF8(WideLowerCase(UTF8ToWide(text))); }
WideString WideUpperCase(std::u16string_view text) { return MapCase(u_strToUpper, text); }
WideString WideLowerCase(std::u16string_view text) { return MapCase(u_strToLower, text); }

// ---- Trimming and quoting ----

String Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

String TrimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return String(text.substr(start));
}

String TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return String(text.substr(0, end));
}

WideString Trim(std::u16string_view text) {
    std::size_t start = 0;
    // Neither index passes the other, so a text of blanks alone gives an empty result.
    std::size_t end = text.size();
    while (start < end && text[start] <= u' ') ++start;
    while (end > start && text[end - 1] <= u' ') --end;
    return WideString(text.substr(start, end - start));
}

String QuotedStr(std::string_view text) { return AnsiQuotedStr(text, '\''); }

String AnsiQuotedStr(std::string_view text, char quote) {
    String result(1, quote);
    for (char c : text) {
        result += c;
        // A quote inside is doubled, so it's becomes 'it''s'.
        if (c == quote) result += quote;
    }
    result += quote;
    return result;
}

String AnsiExtractQuotedStr(std::string_view text, std::size_t& pos, char quote) {
    // Leaves pos alone when no quoted text starts here. That tells this case from an empty quoted
    // text, which also returns nothing but moves pos by two.
    if (pos >= text.size() || text[pos] != quote) return {};
    String result;
    std::size_t i = pos + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                result += quote;
                i += 2;
                continue;
            }
            ++i;  // the closing quote
            break;
        }
        result += text[i++];
    }
    // Points behind the closing quote: from 'a''b',x at position 0 the result is a'b and pos
    // becomes 6. If the closing quote is missing, the rest of the text is taken and pos is the
    // text's size.
    pos = i;
    return result;
}

String StringReplace(std::string_view text, std::string_view from, std::string_view to, bool all,
                     bool ignoreCase) {
    // An empty pattern would match everywhere with length 0, and the loop below would never
    // advance.
    if (from.empty()) return String(text);
    auto matchAt = [&](std::size_t pos) {
        if (ignoreCase) return MatchWithoutCase(text, pos, from);
        return text.substr(pos).starts_with(from) ? from.size() : std::string_view::npos;
    };
    String result;
    std::size_t pos = 0;
    bool replaced = false;
    while (pos < text.size()) {
        // Once the first match is replaced and all is false, nothing is searched for any more and
        // the rest is copied.
        const std::size_t matched = replaced && !all ? std::string_view::npos : matchAt(pos);
        if (matched != std::string_view::npos) {
            result += to;
            // Continues behind the match in the source, so inserted text is not searched again:
            // replacing "aa" by "a" in "aaa" gives "aa".
            pos += matched;
            replaced = true;
        } else {
            // Without case the text is walked by characters, so that no match starts inside one.
            const std::size_t step = ignoreCase ? SequenceLength(text, pos) : 1;
            result.append(text.substr(pos, step));
            pos += step;
        }
    }
    return result;
}

bool IsValidIdent(std::string_view ident, bool allowDots) {
    bool atStart = true;
    for (char c : ident) {
        if (atStart) {
            if (!IsIdentStart(c)) return false;
            atStart = false;
        } else if (c == '.' && allowDots) {
            // A dot demands a new identifier start, so "a.b" passes while "a..b" and "a.1" fail.
            atStart = true;
        } else if (!IsIdentChar(c)) {
            return false;
        }
    }
    // Still being at a start means that the text was empty or ended with a dot.
    return !atStart;
}

// Eight bytes at a time: every field read of a text asks this.
bool IsAscii(std::string_view text) {
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the text may start at any address.
        std::memcpy(&word, text.data() + i, sizeof word);
        high |= word;
    }
    // The remaining bytes are merged into the lowest byte of the word, whose top bit the mask
    // tests as well.
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & highBits) == 0;
}

}  // namespace platform
