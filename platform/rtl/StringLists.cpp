/*
 * Implements string lists for UTF-8 and UTF-16 text, with one set of templates for both widths.
 * TStringsOf builds searching, name and value pairs, delimited text, loading, saving and streaming
 * on a few primitives such as GetStrings, Insert and Delete, while TStringListOf stores the items
 * in a vector and adds sorting, duplicate rules, object ownership and change events. Loading runs
 * from bytes through encoding detection and decoding to SetText, and saving runs back through
 * WriteEncoded. Bulk changes are wrapped in WhileUpdating, whose update count holds back the
 * events in between. Binary search relies on the items being in the order that CompareStrings
 * gives, so changes to a sorted list or to its case rule must keep or restore that order.
 */
#include "lumo/platform/rtl/StringLists.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <type_traits>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// How often Unit occurs in Text: one search per occurrence, which skips the units between fast.
template <class S>
Integer CountOf(const S& Text, typename S::value_type Unit) {
    Integer count = 0;
    for (std::size_t pos = Text.find(Unit); pos != S::npos; pos = Text.find(Unit, pos + 1)) ++count;
    return count;
}

// What differs between the two widths: comparison and conversion from and to the encodings.
template <class S>
struct TTextTraits;

// Lists of UTF-8 text: the UTF-8 functions only copy, while ANSI and UTF-16 go through a
// conversion.
template <>
struct TTextTraits<String> {
    static int Compare(const String& a, const String& b, bool caseSensitive) {
        return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
    }
    static String FromAnsi(std::string_view bytes) { return AnsiToUTF8(AnsiString(String(bytes))); }
    static String ToAnsi(const String& text) { return UTF8ToAnsi(text).Bytes(); }
    static String FromUTF8(std::string_view bytes) { return String(bytes); }
    static String ToUTF8(const String& text) { return text; }
    static String FromUTF16(std::u16string_view text) { return WideToUTF8(text); }
    static WideString ToUTF16(const String& text) { return UTF8ToWide(text); }
    static String ReadLine(TReader* reader) { return reader->ReadString(); }
    static void WriteLine(TWriter* writer, const String& line) { writer->WriteString(line); }
};

// Lists of UTF-16 text: here the UTF-16 functions only copy, while ANSI and UTF-8 go through a
// conversion.
template <>
struct TTextTraits<WideString> {
    static int Compare(const WideString& a, const WideString& b, bool caseSensitive) {
        return caseSensitive ? WideCompareStr(a, b) : WideCompareText(a, b);
    }
    static WideString FromAnsi(std::string_view bytes) { return AnsiToWide(AnsiString(String(bytes))); }
    static String ToAnsi(const WideString& text) { return WideToAnsi(text).Bytes(); }
    static WideString FromUTF8(std::string_view bytes) { return UTF8ToWide(bytes); }
    static String ToUTF8(const WideString& text) { return WideToUTF8(text); }
    static WideString FromUTF16(std::u16string_view text) { return WideString(text); }
    static WideString ToUTF16(const WideString& text) { return text; }
    static WideString ReadLine(TReader* reader) { return reader->ReadWideString(); }
    static void WriteLine(TWriter* writer, const WideString& line) { writer->WriteWideString(line); }
};

// ---- Encodings --------------------------------------------------------------------------------

std::string_view PreambleOf(TTextEncoding encoding) {
    // The marks differ in their first byte, so DetectEncoding can test them in any order. teAnsi
    // has no mark and gives an empty view.
    switch (encoding) {
        case teUTF8: return "\xEF\xBB\xBF";
        case teUnicode: return "\xFF\xFE";
        case teBigEndianUnicode: return "\xFE\xFF";
        case teAnsi: break;
    }
    return {};
}

TTextEncoding DetectEncoding(std::string_view bytes) {
    for (TTextEncoding encoding : {teUTF8, teUnicode, teBigEndianUnicode})
        if (bytes.starts_with(PreambleOf(encoding))) return encoding;
    // Without a mark the bytes count as ANSI, even if they happen to be valid UTF-8.
    return teAnsi;
}

// An odd last byte has no character and is dropped.
WideString UTF16FromBytes(std::string_view bytes, bool bigEndian) {
    // Integer division fixes the length: 5 bytes make 2 characters.
    WideString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto first = static_cast<Byte>(bytes[2 * i]), second = static_cast<Byte>(bytes[2 * i + 1]);
        // The bytes are unsigned here, so a value from 0x80 up cannot spread sign bits into the
        // other half. The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian
        // order.
        text[i] = static_cast<Char>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

String BytesFromUTF16(std::u16string_view text, bool bigEndian) {
    String bytes;
    bytes.reserve(text.size() * 2);
    for (Char ch : text) {
        // 0x20AC splits into high 0x20 and low 0xAC, which go out as AC 20 in little-endian order
        // and as 20 AC in big-endian order.
        char high = static_cast<char>(ch >> 8), low = static_cast<char>(ch & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The text of the bytes after the preamble; UTF-8 text that the encoding keeps as it is takes the
// bytes without a copy.
template <class S>
S DecodeText(String bytes, std::size_t preamble, TTextEncoding encoding) {
    using Traits = TTextTraits<S>;
    // A view into bytes, so it must not be used once bytes has been erased or moved. The shortcut
    // below returns right after doing so.
    const std::string_view text = std::string_view(bytes).substr(preamble);
    // Only compiled for String, because a WideString cannot take over the storage of bytes.
    // Erasing the preamble in place and moving the result out avoids a second buffer for a large
    // file.
    if constexpr (std::is_same_v<S, String>)
        if (encoding == teUTF8 || (encoding == teAnsi && IsAnsiAsIs(text))) return std::move(bytes.erase(0, preamble));
    switch (encoding) {
        case teUTF8: return Traits::FromUTF8(text);
        case teUnicode: return Traits::FromUTF16(UTF16FromBytes(text, false));
        case teBigEndianUnicode: return Traits::FromUTF16(UTF16FromBytes(text, true));
        case teAnsi: break;
    }
    return Traits::FromAnsi(text);
}

// UTF-8 text that the encoding keeps as it is goes out without a copy.
template <class S>
void WriteEncoded(TStream* stream, const S& text, TTextEncoding encoding) {
    using Traits = TTextTraits<S>;
    auto write = [stream](const String& bytes) {
        stream->WriteBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
    };
    // Decided at compile time, since the direct write needs text to be a String already. The other
    // cases build a converted copy first.
    if constexpr (std::is_same_v<S, String>)
        if (encoding == teUTF8 || (encoding == teAnsi && IsAnsiAsIs(text))) return write(text);
    switch (encoding) {
        case teUTF8: return write(Traits::ToUTF8(text));
        case teUnicode: return write(BytesFromUTF16(Traits::ToUTF16(text), false));
        case teBigEndianUnicode: return write(BytesFromUTF16(Traits::ToUTF16(text), true));
        case teAnsi: break;
    }
    write(Traits::ToAnsi(text));
}

// A line break of ASCII characters ends any character before it, so text cut after one encodes
// piece by piece as it does at once.
template <class S>
bool EndsCharacters(const S& lineBreak) {
    using TUnit = std::make_unsigned_t<typename S::value_type>;
    // An empty break fails the test because the end of a line then proves nothing: a surrogate
    // pair could be split over two lines and must be encoded together. The unsigned cast matters
    // where char is signed, as a byte such as 0xC3 would otherwise be negative and pass as ASCII.
    return !lineBreak.empty() &&
           std::all_of(lineBreak.begin(), lineBreak.end(), [](auto c) { return static_cast<TUnit>(c) < 0x80; });
}

// Spaces and control characters, which separate unquoted items unless the delimiter is strict.
template <class TChar>
bool IsBlank(TChar ch) {
    // Compared unsigned, so that the bytes of a multi-byte UTF-8 character, 0x80 and up, are not
    // taken for blanks. Codes 0 to 32 are.
    return static_cast<std::make_unsigned_t<TChar>>(ch) <= ' ';
}

}  // namespace

// ---- TStringsOf -------------------------------------------------------------------------------

template <class Text>
void TStringsOf<Text>::IndexError(Integer Index) {
    RaiseListIndexError<EStringListError>(Index);
}

template <class Text>
void TStringsOf<Text>::SortedListError() {
    throw EStringListError("Operation not allowed on sorted list");
}

template <class Text>
template <class F>
void TStringsOf<Text>::WhileUpdating(F&& Body) {
    // The guard is set up after BeginUpdate, so EndUpdate runs only for a count that was really
    // raised. It also runs when Body raises, which keeps the count balanced.
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    Body();
}

template <class Text>
void TStringsOf<Text>::BeginUpdate() {
    // Called while the count is still 0: the list's Changing tests for that and would stay silent
    // after the increment. Nested calls only raise the count.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

template <class Text>
void TStringsOf<Text>::EndUpdate() {
    // A surplus call is ignored, so the count cannot go negative.
    if (FUpdateCount == 0) return;
    // Decremented before the call, so that Changed finds a count of 0 and fires the one event for
    // the whole batch.
    if (--FUpdateCount == 0) SetUpdateState(false);
}

template <class Text>
typename TStringsOf<Text>::TTextView TStringsOf<Text>::GetStringView(Integer Index, TText& Buffer) const {
    // The view points into Buffer, so it holds only as long as the caller keeps Buffer alive and
    // unchanged. Descendants that store their text can return a view of it instead and skip the
    // copy.
    Buffer = GetStrings(Index);
    return Buffer;
}

template <class Text>
void TStringsOf<Text>::SetStrings(Integer Index, const TText& S) {
    // Fetched before Delete, after which Index refers to the following line. Inserting at the same
    // Index puts the new text in the old place.
    TObject* object = GetObjects(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

template <class Text>
Integer TStringsOf<Text>::Add(TText S) {
    // The count before the insertion is the index of the appended line.
    Integer index = GetCount();
    Insert(index, S);
    return index;
}

template <class Text>
Integer TStringsOf<Text>::AddObject(TText S, TObject* AObject) {
    Integer index = Add(std::move(S));
    SetObjects(index, AObject);
    return index;
}

template <class Text>
void TStringsOf<Text>::InsertObject(Integer Index, const TText& S, TObject* AObject) {
    Insert(Index, S);
    SetObjects(Index, AObject);
}

template <class Text>
void TStringsOf<Text>::Move(Integer CurIndex, Integer NewIndex) {
    TText line = GetStrings(CurIndex);
    // Checked before anything is removed, since a failure after Delete would lose the line.
    if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
    if (CurIndex == NewIndex) return;
    WhileUpdating([&] {
        TObject* object = GetObjects(CurIndex);
        SetObjects(CurIndex, nullptr);  // so that an owning list does not free it
        Delete(CurIndex);
        // NewIndex is the place in the finished list. Moving 0 to 2 in A B C leaves B C after
        // Delete, and inserting at 2 gives B C A.
        InsertObject(NewIndex, line, object);
    });
}

template <class Text>
void TStringsOf<Text>::Exchange(Integer Index1, Integer Index2) {
    // Both texts are copied up front, because the first SetStrings overwrites one of them. The
    // object of Index1 is kept in the same way.
    TText line1 = GetStrings(Index1), line2 = GetStrings(Index2);
    WhileUpdating([&] {
        TObject* object1 = GetObjects(Index1);
        SetStrings(Index1, line2);
        SetObjects(Index1, GetObjects(Index2));
        SetStrings(Index2, line1);
        SetObjects(Index2, object1);
    });
}

template <class Text>
void TStringsOf<Text>::AddStrings(const TStringsOf* Strings) {
    Integer count = Strings->GetCount();  // fixed first, so that a list may add itself
    WhileUpdating([&] {
        // Goes through AddObject and not an insertion at the end, so a sorted list can place each
        // line and apply its duplicate rule. Objects are passed on as pointers, so both lists then
        // refer to the same ones.
        for (Integer i = 0; i < count; ++i) AddObject(Strings->GetStrings(i), Strings->GetObjects(i));
    });
}

template <class Text>
void TStringsOf<Text>::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TStringsOf*>(Source);
    // A source that is not a string list of the same text width is left to the inherited Assign.
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this test, Clear would empty the source before its lines were read.
    if (source == this) return;
    WhileUpdating([&] {
        // Takes over the format settings as well as the lines, but not the sorting, the duplicate
        // rule or the case rule. AddStrings opens a nested update, which causes no further events.
        Clear();
        FDelimiter = source->FDelimiter;
        FQuoteChar = source->FQuoteChar;
        FNameValueSeparator = source->FNameValueSeparator;
        FStrictDelimiter = source->FStrictDelimiter;
        FLineBreak = source->FLineBreak;
        FEncoding = source->FEncoding;
        FWriteBOM = source->FWriteBOM;
        AddStrings(source);
    });
}

template <class Text>
bool TStringsOf<Text>::Equals(const TStringsOf* Strings) const {
    // Compares the texts exactly, whatever the case rule of the lists, and leaves the objects out.
    Integer count = GetCount();
    if (Strings->GetCount() != count) return false;
    for (Integer i = 0; i < count; ++i)
        if (GetStrings(i) != Strings->GetStrings(i)) return false;
    return true;
}

template <class Text>
int TStringsOf<Text>::CompareStrings(const TText& S1, const TText& S2) const {
    // The false makes the base comparison ignore case. Descendants override this to change how
    // IndexOf and IndexOfName match.
    return TTextTraits<Text>::Compare(S1, S2, false);
}

template <class Text>
Integer TStringsOf<Text>::IndexOf(const TText& S) const {
    for (Integer i = 0, count = GetCount(); i < count; ++i)
        if (CompareStrings(GetStrings(i), S) == 0) return i;
    return -1;
}

template <class Text>
std::size_t TStringsOf<Text>::NameLength(TTextView Line) const {
    // The first separator counts, and npos means that the line has no name.
    return Line.find(FNameValueSeparator);
}

template <class Text>
Integer TStringsOf<Text>::IndexOfName(const TText& Name) const {
    // One buffer serves the whole loop, so each view is finished with before the next
    // GetStringView call.
    TText buffer;
    for (Integer i = 0, count = GetCount(); i < count; ++i) {
        TTextView line = GetStringView(i, buffer);
        std::size_t length = NameLength(line);
        // A line without a separator is skipped, even if its whole text equals Name.
        if (length != TText::npos && CompareStrings(TText(line.substr(0, length)), Name) == 0) return i;
    }
    return -1;
}

template <class Text>
Integer TStringsOf<Text>::IndexOfObject(TObject* AObject) const {
    for (Integer i = 0, count = GetCount(); i < count; ++i)
        if (GetObjects(i) == AObject) return i;
    return -1;
}

template <class Text>
typename TStringsOf<Text>::TTextView TStringsOf<Text>::NamePart(TTextView Line) const {
    std::size_t length = NameLength(Line);
    return length == TText::npos ? TTextView() : Line.substr(0, length);
}

template <class Text>
typename TStringsOf<Text>::TTextView TStringsOf<Text>::ValuePart(TTextView Line) const {
    std::size_t length = NameLength(Line);
    // Everything after the first separator belongs to the value: "key=a=b" has its separator at 3
    // and gives "a=b".
    return length == TText::npos ? TTextView() : Line.substr(length + 1);
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetNames(Integer Index) const {
    TText buffer;
    return TText(NamePart(GetStringView(Index, buffer)));
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetValueFromIndex(Integer Index) const {
    TText buffer;
    return TText(ValuePart(GetStringView(Index, buffer)));
}

template <class Text>
void TStringsOf<Text>::SetValueFromIndex(Integer Index, const TText& Value) {
    // An empty value means removal, so this method does not store a name with nothing after it. A
    // negative Index then has nothing to remove.
    if (Value.empty()) {
        if (Index >= 0) Delete(Index);
        return;
    }
    // A negative Index asks for a new line. It starts out empty, so its name is empty too and the
    // result is the separator followed by Value.
    if (Index < 0) Index = Add(TText());
    SetStrings(Index, GetNames(Index) + FNameValueSeparator + Value);
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetValues(const TText& Name) const {
    Integer index = IndexOfName(Name);
    // A missing name and a name with an empty value both give an empty text. IndexOfName tells
    // them apart.
    return index < 0 ? TText() : GetValueFromIndex(index);
}

template <class Text>
void TStringsOf<Text>::SetValues(const TText& Name, const TText& Value) {
    Integer index = IndexOfName(Name);
    if (Value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // An unknown name gets a fresh line, which is then filled like an existing one. The line is
    // rebuilt from the argument, so setting WIDTH to 7 turns "width=5" into "WIDTH=7" when case is
    // ignored.
    if (index < 0) index = Add(TText());
    SetStrings(index, Name + FNameValueSeparator + Value);
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::JoinDelimited(TChar Delimiter, TChar QuoteChar) const {
    Integer count = GetCount();
    // A single empty line is written as a pair of quotes, because an empty result would be read
    // back as a list without lines.
    if (count == 1 && QuoteChar != 0 && GetStrings(0).empty()) return TText(2, QuoteChar);
    // Tells which characters would be misread in plain form. Blanks are among them unless the
    // delimiter is strict, since SplitDelimited ends a plain item at a blank.
    auto needsQuotes = [&](TChar ch) {
        return ch == 0 || ch == QuoteChar || ch == Delimiter || (!FStrictDelimiter && IsBlank(ch));
    };
    TText result;
    for (Integer i = 0; i < count; ++i) {
        if (i > 0) result += Delimiter;
        TText line = GetStrings(i);
        // With a quote character of 0 quoting is off, and lines go out as they are even when they
        // contain the delimiter.
        if (QuoteChar == 0 || std::none_of(line.begin(), line.end(), needsQuotes)) {
            result += line;
            continue;
        }
        result += QuoteChar;
        for (TChar ch : line) {
            // Quotes inside the line are doubled, so a "b" becomes "a ""b""" in the result.
            if (ch == QuoteChar) result += QuoteChar;
            result += ch;
        }
        result += QuoteChar;
    }
    return result;
}

template <class Text>
void TStringsOf<Text>::SplitDelimited(const TText& Value, TChar Delimiter, TChar QuoteChar) {
    const bool strict = FStrictDelimiter;
    const std::size_t length = Value.size();
    std::size_t pos = 0;
    // In strict mode blanks are part of the items, so this does nothing.
    auto skipBlanks = [&] {
        if (!strict)
            while (pos < length && IsBlank(Value[pos])) ++pos;
    };
    // A quoted item ends at its closing quote or, without one, at the end of Value.
    auto readQuoted = [&] {
        TText item;
        for (++pos; pos < length; ++pos) {
            if (Value[pos] == QuoteChar) {
                // Of a doubled quote the first is skipped and the second falls through to be
                // added, so "" yields one quote character.
                if (pos + 1 < length && Value[pos + 1] == QuoteChar)
                    ++pos;
                else {
                    // Steps past the closing quote, so the caller goes on with what follows the
                    // item.
                    ++pos;
                    break;
                }
            }
            item += Value[pos];
        }
        return item;
    };
    auto readPlain = [&] {
        // Stops on the delimiter without consuming it. When not strict it stops at a blank too, so
        // "a b,c" gives the three items a, b and c.
        std::size_t start = pos;
        while (pos < length && Value[pos] != Delimiter && (strict || !IsBlank(Value[pos]))) ++pos;
        return Value.substr(start, pos - start);
    };

    WhileUpdating([&] {
        Clear();
        skipBlanks();
        while (pos < length) {
            // At a delimiter readPlain returns an empty text and the step below moves on, so
            // "a,,b" gives a, an empty item and b.
            Add(QuoteChar != 0 && Value[pos] == QuoteChar ? readQuoted() : readPlain());
            skipBlanks();
            if (pos < length && Value[pos] == Delimiter) {
                if (pos + 1 == length) Add(TText());  // a delimiter at the very end adds an empty item
                ++pos;
                skipBlanks();
            }
        }
    });
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetDelimitedText() const {
    return JoinDelimited(FDelimiter, FQuoteChar);
}

template <class Text>
void TStringsOf<Text>::SetDelimitedText(const TText& Value) {
    SplitDelimited(Value, FDelimiter, FQuoteChar);
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetCommaText() const {
    return JoinDelimited(',', '"');
}

template <class Text>
void TStringsOf<Text>::SetCommaText(const TText& Value) {
    SplitDelimited(Value, ',', '"');
}

template <class Text>
typename TStringsOf<Text>::TText TStringsOf<Text>::GetText() const {
    TText result;
    for (Integer i = 0, count = GetCount(); i < count; ++i) {
        result += GetStrings(i);
        // The break follows the last line too, so the lines a and b give "a", break, "b", break.
        // SetText does not turn that final break into an extra line.
        result += FLineBreak;
    }
    return result;
}

template <class Text>
void TStringsOf<Text>::SetText(const TText& Value) {
    // With the default break SetText is lenient and accepts CR, LF or CR LF as line ends. Another
    // break is matched exactly.
    const bool defaultBreak = FLineBreak == TText{TChar('\r'), TChar('\n')};
    const std::size_t length = Value.size();
    WhileUpdating([&] {
        Clear();
        // Reserves room once instead of growing line by line. This is an estimate that may be low
        // for text broken by CR alone, in which case the list grows as usual.
        if (defaultBreak) SetCapacity(CountOf(Value, TChar('\n')) + 1);
        // Each line is built once at its length and moved into the list.
        TLineBreakFinder<TChar> breaks(Value);
        for (std::size_t pos = 0; pos < length;) {
            std::size_t end;
            if (defaultBreak) {
                end = breaks.Next(pos);
                Add(Value.substr(pos, end - pos));
                // The two tests in this order take CR LF as one break. In "a\r\n\nb" the first
                // break ends at 3, the next LF gives an empty line, and b follows.
                if (end < length && Value[end] == '\r') ++end;
                if (end < length && Value[end] == '\n') ++end;
            } else {
                // An empty break makes the whole text one line. Searching for it would match at
                // pos without moving on, and the loop would not end.
                end = FLineBreak.empty() ? TText::npos : Value.find(FLineBreak, pos);
                Add(Value.substr(pos, end == TText::npos ? TText::npos : end - pos));
                end = end == TText::npos ? length : end + FLineBreak.size();
            }
            pos = end;
        }
    });
}

template <class Text>
void TStringsOf<Text>::LoadFromStream(TStream* Stream) {
    // Reading and decoding are finished before the list is touched, so a failure up to that point
    // leaves the old lines in place.
    String bytes = ReadStreamRest(Stream);
    TTextEncoding encoding = DetectEncoding(bytes);
    // Worked out before bytes is moved into DecodeText.
    std::size_t preamble = PreambleOf(encoding).size();
    TText text = DecodeText<Text>(std::move(bytes), preamble, encoding);
    WhileUpdating([&] {
        // Remembered so that a later save writes the same encoding, with a preamble if there was
        // one here.
        FEncoding = encoding;
        FWriteBOM = preamble > 0;
        SetText(text);
    });
}

template <class Text>
void TStringsOf<Text>::LoadFromFile(const String& FileName) {
    try {
        WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* file) { LoadFromStream(file); });
    } catch (const std::bad_alloc&) {
        // Replaces the bare allocation failure with one that names the file. Other exceptions pass
        // through unchanged.
        throw EOutOfMemory("Out of memory reading file \"" + FileName + "\"");
    }
}

// The text goes out in pieces of whole lines, so that no copy of the whole text is made.
template <class Text>
void TStringsOf<Text>::SaveToStream(TStream* Stream) {
    if (FWriteBOM) {
        // For teAnsi the preamble is empty and nothing is added to the stream.
        String preamble(PreambleOf(FEncoding));
        Stream->WriteBuffer(preamble.data(), static_cast<NativeInt>(preamble.size()));
    }
    // When pieces cannot be cut cleanly after a break, the whole text is built and encoded at
    // once, at the cost of memory.
    if (!EndsCharacters(FLineBreak)) return WriteEncoded(Stream, GetText(), FEncoding);
    // Counted in characters of the text type, not in bytes. A piece is written once it reaches
    // this size, so it can exceed it by up to the last line and its break.
    constexpr std::size_t pieceSize = 0x10000;
    TText piece, line;
    piece.reserve(pieceSize);
    for (Integer i = 0, count = GetCount(); i < count; ++i) {
        piece += GetStringView(i, line);
        piece += FLineBreak;
        if (piece.size() >= pieceSize) {
            WriteEncoded(Stream, piece, FEncoding);
            piece.clear();
        }
    }
    // Writes what is left after the last full piece. An empty list gets here with nothing to
    // write.
    if (!piece.empty()) WriteEncoded(Stream, piece, FEncoding);
}

template <class Text>
void TStringsOf<Text>::SaveToFile(const String& FileName) {
    // fmCreate empties an existing file before the lines are written, and its share bits are 0,
    // which TFileStream treats as an exclusive lock.
    WithFileStream(FileName, fmCreate, [this](TStream* file) { SaveToStream(file); });
}

template <class Text>
void TStringsOf<Text>::DefineProperties(TFiler* Filer) {
    bool hasData = GetCount() > 0;
    if (TPersistent* ancestor = Filer->GetAncestor(); ancestor != nullptr) {
        auto* ancestorLines = dynamic_cast<TStringsOf*>(ancestor);
        // With an ancestor, the lines are stored only if they differ from it, so an emptied list
        // is stored when the ancestor has lines. An ancestor of another type counts as different.
        hasData = ancestorLines == nullptr || !Equals(ancestorLines);
    }
    Filer->DefineProperty(
        "Strings", [this](TReader* reader) { ReadData(reader); },
        [this](TWriter* writer) { WriteData(writer); }, hasData);
}

template <class Text>
void TStringsOf<Text>::ReadData(TReader* Reader) {
    Reader->ReadListBegin();
    // Inside one update, so loading many lines causes a single pair of events. The old lines are
    // replaced, not added to.
    WhileUpdating([&] {
        Clear();
        while (!Reader->EndOfList()) Add(TTextTraits<Text>::ReadLine(Reader));
    });
    Reader->ReadListEnd();
}

template <class Text>
void TStringsOf<Text>::WriteData(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer i = 0, count = GetCount(); i < count; ++i)
        TTextTraits<Text>::WriteLine(Writer, GetStrings(i));
    Writer->WriteListEnd();
}

// The member definitions are in this source file, so other units can link only against the widths
// instantiated here. These lines must stay below the definitions they instantiate.
template class TStringsOf<String>;
template class TStringsOf<WideString>;

// ---- TStringListOf ----------------------------------------------------------------------------

template <class Base>
void TStringListOf<Base>::Create(bool AOwnsObjects) {
    Base::Create();
    FOwnsObjects = AOwnsObjects;
}

template <class Base>
void TStringListOf<Base>::Destroy() {
    // The handlers go first, so that nothing that happens while the owned objects are freed can
    // call an event on a list being destroyed.
    FOnChange = nullptr;
    FOnChanging = nullptr;
    ClearItems();
    Base::Destroy();
}

template <class Base>
void TStringListOf<Base>::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Base::IndexError(Index);
}

template <class Base>
void TStringListOf<Base>::CheckUnsorted() const {
    if (FSorted) Base::SortedListError();
}

template <class Base>
typename TStringListOf<Base>::TText TStringListOf<Base>::GetStrings(Integer Index) const {
    CheckIndex(Index);
    return FList[Index].FString;
}

template <class Base>
typename Base::TTextView TStringListOf<Base>::GetStringView(Integer Index, TText&) const {
    // Points straight into the stored text and leaves the buffer unused. The view holds until that
    // item or the list is changed.
    CheckIndex(Index);
    return FList[Index].FString;
}

template <class Base>
void TStringListOf<Base>::SetStrings(Integer Index, const TText& S) {
    // Refused on a sorted list, where a new text could break the order. The checks come before
    // Changing, so a failed call fires no event.
    CheckUnsorted();
    CheckIndex(Index);
    Changing();
    FList[Index].FString = S;
    Changed();
}

template <class Base>
TObject* TStringListOf<Base>::GetObjects(Integer Index) const {
    CheckIndex(Index);
    return FList[Index].FObject;
}

template <class Base>
void TStringListOf<Base>::SetObjects(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    // Allowed on a sorted list, as objects play no part in the order. The object replaced is not
    // freed, even when the list owns its objects.
    FList[Index].FObject = AObject;
    Changed();
}

template <class Base>
void TStringListOf<Base>::SetCapacity(Integer NewCapacity) {
    // Also catches negative values, since the count is at least 0.
    if (NewCapacity < GetCount()) RaiseListCapacityError<EStringListError>(NewCapacity);
    // A vector's reserve cannot shrink, so the surplus is dropped first and the wanted room
    // reserved again. With 3 items, capacity 100 and a request for 10, it asks to shrink to 3 and
    // then grows to at least 10.
    if (NewCapacity < GetCapacity()) FList.shrink_to_fit();
    FList.reserve(static_cast<std::size_t>(NewCapacity));
}

template <class Base>
Integer TStringListOf<Base>::Add(TText S) {
    return AddObject(std::move(S), nullptr);
}

template <class Base>
Integer TStringListOf<Base>::AddObject(TText S, TObject* AObject) {
    Integer index = GetCount();
    // Find sets index even when it fails, to the place that keeps the order. FDuplicates therefore
    // has an effect on sorted lists only. With dupAccept an equal line goes in before the ones
    // already there.
    if (FSorted && Find(S, index)) {
        // Returns the place of the line already there. AObject is not stored.
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EStringListError("Duplicates not allowed in this list");
    }
    InsertItem(index, std::move(S), AObject);
    return index;
}

template <class Base>
void TStringListOf<Base>::Insert(Integer Index, const TText& S) {
    InsertObject(Index, S, nullptr);
}

template <class Base>
void TStringListOf<Base>::InsertObject(Integer Index, const TText& S, TObject* AObject) {
    CheckUnsorted();
    // An Index equal to the count is valid and appends.
    if (Index < 0 || Index > GetCount()) Base::IndexError(Index);
    InsertItem(Index, S, AObject);
}

template <class Base>
void TStringListOf<Base>::InsertItem(Integer Index, TText S, TObject* AObject) {
    // The shared end of the adding and inserting methods. S is a copy of its own, so text taken
    // from an item of this list survives the shifting of the items.
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{std::move(S), AObject});
    Changed();
}

template <class Base>
void TStringListOf<Base>::Delete(Integer Index) {
    CheckIndex(Index);
    Changing();
    // Noted before the erase and freed after it, so code that runs during Free finds a list that
    // no longer holds the object.
    TObject* owned = FOwnsObjects ? FList[Index].FObject : nullptr;
    FList.erase(FList.begin() + Index);
    if (owned != nullptr) owned->Free();
    Changed();
}

template <class Base>
void TStringListOf<Base>::ClearItems() {
    // The objects are gathered first and freed once the list is empty, for the same reason as in
    // Delete. No events are fired here: Clear adds them, and Destroy wants none.
    std::vector<TObject*> owned;
    if (FOwnsObjects)
        for (const TStringItem& item : FList)
            if (item.FObject != nullptr) owned.push_back(item.FObject);
    FList.clear();
    FList.shrink_to_fit();
    for (TObject* object : owned) object->Free();
}

template <class Base>
void TStringListOf<Base>::Clear() {
    // An already empty list fires no events and keeps its capacity.
    if (FList.empty()) return;
    Changing();
    ClearItems();
    Changed();
}

template <class Base>
void TStringListOf<Base>::Move(Integer CurIndex, Integer NewIndex) {
    CheckUnsorted();
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    Changing();
    auto first = FList.begin();
    // Rotating shifts the items in between by one place and carries each object along with its
    // text. In A B C D, moving 0 to 2 rotates the first three into B C A D, and moving 3 to 1
    // rotates the last three into A D B C.
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
    Changed();
}

template <class Base>
void TStringListOf<Base>::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    // Whole items are swapped, so each object stays with its line.
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

template <class Base>
Integer TStringListOf<Base>::IndexOf(const TText& S) const {
    // Without the sorted order a binary search could miss lines, so the linear search of the base
    // is used.
    if (!FSorted) return Base::IndexOf(S);
    Integer index;
    return Find(S, index) ? index : -1;
}

template <class Base>
bool TStringListOf<Base>::Find(const TText& S, Integer& Index) const {
    bool found = false;
    // Items below low are less than S, and items above high are not less. When the two cross, low
    // is the first place where S fits: looking for d in a c e ends with low at 2.
    Integer low = 0, high = GetCount() - 1;
    while (low <= high) {
        Integer middle = low + (high - low) / 2;
        int comparison = CompareStrings(FList[middle].FString, S);
        if (comparison < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (comparison == 0) {
                found = true;
                // Unless duplicates are accepted, one match is enough, and low above high ends the
                // loop there. With dupAccept the search goes on to the left: for b in b b b c it
                // matches at 1, then at 0, and returns 0.
                if (FDuplicates != dupAccept) low = middle;
            }
        }
    }
    Index = low;
    return found;
}

template <class Base>
void TStringListOf<Base>::SortItems() {
    // Stable, so lines that compare equal, such as ones differing only in case, keep their
    // relative order.
    std::stable_sort(FList.begin(), FList.end(), [this](const TStringItem& a, const TStringItem& b) {
        return CompareStrings(a.FString, b.FString) < 0;
    });
}

template <class Base>
void TStringListOf<Base>::Sort() {
    // A sorted list is in order already, and fewer than two items need no sorting. Neither case
    // fires events.
    if (FSorted || FList.size() < 2) return;
    Changing();
    SortItems();
    Changed();
}

template <class Base>
void TStringListOf<Base>::ExchangeLines(TStringListOf* Other) {
    if (Other == this || (FList.empty() && Other->FList.empty())) return;
    // Both lists announce the change before either is altered, and report it only after both are
    // back in order.
    Changing();
    Other->Changing();
    FList.swap(Other->FList);
    LinesExchanged(Other);
    // The sort flag and the case rule stay with their list, so lines that arrive from the other
    // one may be out of order here and must be sorted before Find is used.
    if (FSorted) SortItems();
    if (Other->FSorted) Other->SortItems();
    Other->Changed();
    Changed();
}

template <class Base>
void TStringListOf<Base>::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sort must run before the flag is set, because it returns at once on a list marked as sorted.
    // Turning sorting off leaves the order as it is.
    if (Value) Sort();
    FSorted = Value;
}

template <class Base>
void TStringListOf<Base>::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted) {
        // The order made under the old case rule may not suit the new one. Clearing the flag first
        // makes SetSorted and Sort do their work again.
        FSorted = false;
        SetSorted(true);
    }
}

template <class Base>
void TStringListOf<Base>::Changed() {
    // Silent during an update. SetUpdateState calls this at the end of the outermost one, when the
    // count is back at 0.
    if (this->GetUpdateCount() == 0 && FOnChange.Assigned()) FOnChange(this);
}

template <class Base>
void TStringListOf<Base>::Changing() {
    if (this->GetUpdateCount() == 0 && FOnChanging.Assigned()) FOnChanging(this);
}

template <class Base>
void TStringListOf<Base>::SetUpdateState(bool Updating) {
    // Reached for the outermost BeginUpdate and EndUpdate, so a batch fires one OnChanging before
    // and one OnChange after, even if nothing changed in between.
    if (Updating)
        Changing();
    else
        Changed();
}

template <class Base>
int TStringListOf<Base>::CompareStrings(const TText& S1, const TText& S2) const {
    // Replaces the base rule for searching, sorting and Find alike, which keeps the order and the
    // lookups consistent.
    return TTextTraits<TText>::Compare(S1, S2, FCaseSensitive);
}

// As with the base class, these two instantiations are what other units can link against.
template class TStringListOf<TStrings>;
template class TStringListOf<TWideStrings>;

}  // namespace platform
