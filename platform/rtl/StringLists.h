// String lists: the abstract TStrings and its UTF-16 twin TWideStrings, with the concrete
// TStringList and TWideStringList. One implementation serves both widths.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/Persistent.h"

namespace platform {

class TReader;
class TStream;
class TWriter;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The encodings that loading detects by their byte-order mark and saving writes: the ANSI code page
// (no mark), UTF-8, UTF-16 little-endian and UTF-16 big-endian.
enum TTextEncoding { teAnsi, teUTF8, teUnicode, teBigEndianUnicode };

// Where the CR and LF characters of a text lie, asked with rising positions. Each kind is searched
// on from where its last one was found, so that no character is searched twice however the lines
// end; a search for either at once would test the pair at every character.
template <class C>
class TLineBreakFinder {
public:
    explicit TLineBreakFinder(std::basic_string_view<C> Text) : FText(Text) {}

    // The first CR or LF from Pos on, the text's size when none follows.
    std::size_t Next(std::size_t Pos) {
        if (FLf < Pos) FLf = Find(C('\n'), Pos);
        if (FCr < Pos) FCr = Find(C('\r'), Pos);
        return std::min(FLf, FCr);
    }

private:
    std::size_t Find(C Unit, std::size_t Pos) const { return std::min(FText.find(Unit, Pos), FText.size()); }

    std::basic_string_view<C> FText;
    std::size_t FLf = Find(C('\n'), 0);
    std::size_t FCr = Find(C('\r'), 0);
};

// What both widths share; Text is String (UTF-8 lines) or WideString (UTF-16 lines). Everything is
// built on the line access of the descendant. Errors raise EStringListError, a bad index
// "List index out of bounds (%d)". A line may hold any characters, line breaks included: only
// setting Text and loading split text into lines.
template <class Text>
class TStringsOf : public TPersistent {
public:
    using TText = Text;
    using TChar = typename Text::value_type;

    using TTextView = std::basic_string_view<TChar>;

    virtual Integer GetCount() const = 0;
    virtual TText GetStrings(Integer Index) const = 0;
    // An extension for the library's own loops over many lines: the line read in place where the
    // list keeps its lines, else copied into Buffer. The view lasts until the list or Buffer
    // changes. A descendant that overrides GetStrings overrides this too.
    virtual TTextView GetStringView(Integer Index, TText& Buffer) const;
    // The base replaces the line through Delete and InsertObject, keeping its object.
    virtual void SetStrings(Integer Index, const TText& S);
    // The base keeps no objects: null, and setting is ignored.
    virtual TObject* GetObjects(Integer) const { return nullptr; }
    virtual void SetObjects(Integer, TObject*) {}
    virtual Integer GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(Integer) {}

    // Return the new line's index. The line is taken by value, so that a list that keeps its
    // lines can take over a temporary text instead of copying it.
    virtual Integer Add(TText S);
    virtual Integer AddObject(TText S, TObject* AObject);
    // Index may be Count, which appends.
    virtual void Insert(Integer Index, const TText& S) = 0;
    virtual void InsertObject(Integer Index, const TText& S, TObject* AObject);
    virtual void Delete(Integer Index) = 0;
    virtual void Clear() = 0;
    virtual void Move(Integer CurIndex, Integer NewIndex);
    virtual void Exchange(Integer Index1, Integer Index2);
    // Appends the lines of Strings with their objects.
    void AddStrings(const TStringsOf* Strings);
    // From a string list of the same width: its lines and objects, and its delimiter, quote
    // character, name-value separator, strict-delimiter flag, line break, encoding and WriteBOM.
    // Anything else: TPersistent's rules.
    void Assign(TPersistent* Source) override;
    // The same lines in the same order, compared exactly; objects do not count.
    bool Equals(const TStringsOf* Strings) const;

    // The first line equal to S by CompareStrings; -1 if none.
    virtual Integer IndexOf(const TText& S) const;
    // The first line whose name (the text before the first separator) equals Name; -1 if none.
    Integer IndexOfName(const TText& Name) const;
    // The first line holding AObject; -1 if none. Descendants that keep an order may search faster.
    virtual Integer IndexOfObject(TObject* AObject) const;

    // Name and value of a name-value line. A line without the separator has an empty name and an
    // empty value.
    TText GetNames(Integer Index) const;
    TText GetValueFromIndex(Integer Index) const;
    // The same parts of a line given as text, as views into it.
    TTextView NamePart(TTextView Line) const;
    TTextView ValuePart(TTextView Line) const;
    // Replaces the value, keeping the name (empty for a line without separator, which becomes
    // "=Value"); a negative Index appends a new line. An empty Value deletes the line instead.
    void SetValueFromIndex(Integer Index, const TText& Value);
    TText GetValues(const TText& Name) const;
    // Sets Name's line to Name=Value, adding one when there is none; an empty Value deletes it.
    void SetValues(const TText& Name, const TText& Value);

    TChar GetNameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(TChar Value) { FNameValueSeparator = Value; }
    TChar GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(TChar Value) { FDelimiter = Value; }
    TChar GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(TChar Value) { FQuoteChar = Value; }
    bool GetStrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    // Carriage return and line feed unless set.
    const TText& GetLineBreak() const { return FLineBreak; }
    void SetLineBreak(const TText& Value) { FLineBreak = Value; }

    // The lines joined by Delimiter, quoted with QuoteChar where a line holds the delimiter, the
    // quote character, or (unless StrictDelimiter) a control character or space; a single empty
    // line is two quote characters.
    TText GetDelimitedText() const;
    // Replaces the lines with the items of Value: separated by Delimiter and, unless
    // StrictDelimiter, by spaces and control characters, which are also trimmed; quoted items may
    // hold anything, a doubled quote character standing for one.
    void SetDelimitedText(const TText& Value);
    // DelimitedText with ',' as delimiter and '"' as quote character.
    TText GetCommaText() const;
    void SetCommaText(const TText& Value);
    // Every line followed by LineBreak.
    TText GetText() const;
    // Replaces the lines with those of Value. With the default line break, lines end at CR LF, CR or
    // LF; with another, exactly at LineBreak.
    void SetText(const TText& Value);

    // Changes between the first BeginUpdate and the last EndUpdate count as one. An EndUpdate
    // without BeginUpdate does nothing.
    void BeginUpdate();
    void EndUpdate();

    // Replace the lines with the text of the file or of the rest of the stream, in the encoding
    // that its byte-order mark names or else the ANSI code page; the encoding is kept for saving
    // and WriteBOM is set when there was a mark.
    void LoadFromFile(const String& FileName);
    virtual void LoadFromStream(TStream* Stream);
    // Write Text in the kept encoding (ANSI until something is loaded), after its byte-order mark
    // when WriteBOM is set and the encoding has one.
    void SaveToFile(const String& FileName);
    void SaveToStream(TStream* Stream);
    TTextEncoding GetEncoding() const { return FEncoding; }
    bool GetWriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool Value) { FWriteBOM = Value; }

    // Form files keep the lines as the list property "Strings", written when there are lines or,
    // against an ancestor, when they differ from the ancestor's.
    void DefineProperties(TFiler* Filer) override;

protected:
    // Told true when the first BeginUpdate starts an update, false when the last EndUpdate ends it.
    virtual void SetUpdateState(bool) {}
    Integer GetUpdateCount() const { return FUpdateCount; }
    // How lines are matched: without case by the user's locale in the base.
    virtual int CompareStrings(const TText& S1, const TText& S2) const;

    [[noreturn]] static void IndexError(Integer Index);
    [[noreturn]] static void SortedListError();
    // Runs Body between BeginUpdate and EndUpdate, also when it raises.
    template <class F>
    void WhileUpdating(F&& Body);

private:
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    TText JoinDelimited(TChar Delimiter, TChar QuoteChar) const;
    void SplitDelimited(const TText& Value, TChar Delimiter, TChar QuoteChar);
    std::size_t NameLength(TTextView Line) const;  // npos without separator

    Integer FUpdateCount = 0;
    TChar FDelimiter = ',';
    TChar FQuoteChar = '"';
    TChar FNameValueSeparator = '=';
    bool FStrictDelimiter = false;
    TText FLineBreak{TChar('\r'), TChar('\n')};
    TTextEncoding FEncoding = teAnsi;
    bool FWriteBOM = true;
};

extern template class TStringsOf<String>;
extern template class TStringsOf<WideString>;

// The stored list of both widths; Base is TStrings or TWideStrings. Sorted keeps the lines in
// CompareStrings order (AnsiCompareStr or AnsiCompareText by CaseSensitive; the Wide functions for
// the wide list) and rejects Insert, SetStrings and Move with "Operation not allowed on sorted list";
// Duplicates decides what adding a line that is already there does: dupIgnore keeps the list (and
// returns the present line's index), dupAccept adds it, dupError raises "Duplicates not allowed in
// this list". With OwnsObjects, Delete and Clear free the objects of the lines they remove, and so
// does freeing the list.
template <class Base>
class TStringListOf : public Base {
public:
    using typename Base::TText;

    using Base::Create;
    virtual void Create(bool AOwnsObjects);
    void Destroy() override;

    Integer GetCount() const override { return static_cast<Integer>(FList.size()); }
    TText GetStrings(Integer Index) const override;
    typename Base::TTextView GetStringView(Integer Index, TText&) const override;
    void SetStrings(Integer Index, const TText& S) override;
    TObject* GetObjects(Integer Index) const override;
    // Replaces the object without freeing the old one.
    void SetObjects(Integer Index, TObject* AObject) override;
    Integer GetCapacity() const override { return static_cast<Integer>(FList.capacity()); }
    // Below Count raises "List capacity out of bounds (%d)".
    void SetCapacity(Integer NewCapacity) override;

    Integer Add(TText S) override;
    Integer AddObject(TText S, TObject* AObject) override;
    void Insert(Integer Index, const TText& S) override;
    void InsertObject(Integer Index, const TText& S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Move(Integer CurIndex, Integer NewIndex) override;
    void Exchange(Integer Index1, Integer Index2) override;
    Integer IndexOf(const TText& S) const override;
    // Binary search for a sorted list: true when S is there; Index is then an occurrence (the first
    // with dupAccept), else where S would go.
    virtual bool Find(const TText& S, Integer& Index) const;
    // Sorts an unsorted list once (a sorted one is sorted already); equal lines keep their order.
    virtual void Sort();
    // An extension for handing lines over without copying them: exchanges the lines and their
    // objects with Other's, as one change of each list (none when both are empty). Each list keeps
    // its settings and its OwnsObjects; a sorted one sorts the lines it receives.
    virtual void ExchangeLines(TStringListOf* Other);

    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    // Re-sorts a sorted list.
    void SetCaseSensitive(bool Value);
    bool GetOwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    // OnChanging fires before and OnChange after every change, once for a whole update.
    const TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
    const TNotifyEvent& GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(const TNotifyEvent& Value) { FOnChanging = Value; }

protected:
    virtual void Changed();
    virtual void Changing();
    // ExchangeLines tells it as soon as the lines have changed hands with Other's, before either list
    // sorts them or tells of the change: a descendant that keeps more by line hands that over here.
    virtual void LinesExchanged(TStringListOf*) {}
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const TText& S1, const TText& S2) const override;

private:
    struct TStringItem {
        TText FString;
        TObject* FObject = nullptr;
    };

    void CheckIndex(Integer Index) const;
    void CheckUnsorted() const;
    void InsertItem(Integer Index, TText S, TObject* AObject);
    void SortItems();
    // Empties the list and frees the owned objects afterwards, so that they see a consistent list.
    void ClearItems();

    std::vector<TStringItem> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

class TStrings : public TStringsOf<String> {
    LUMO_CLASS(TStrings, TPersistent)
};

class TWideStrings : public TStringsOf<WideString> {
    LUMO_CLASS(TWideStrings, TPersistent)
};

extern template class TStringListOf<TStrings>;
extern template class TStringListOf<TWideStrings>;

class TStringList : public TStringListOf<TStrings> {
    LUMO_CLASS(TStringList, TStrings)
};

class TWideStringList : public TStringListOf<TWideStrings> {
    LUMO_CLASS(TWideStringList, TWideStrings)
};

}  // namespace platform
