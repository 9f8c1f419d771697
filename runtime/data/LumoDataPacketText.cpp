// The packet text: rows written into the data packet and loaded from it, rows copied from other
// datasets, and the frame that every such operation runs in.
#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SNoFieldsToAssign = "There are no proper fields to assign from DataSet '%s'";
constexpr const char* SNoFieldsToLoad = "There are no proper fields to load into this DataSet";
constexpr const char* SErrorLoadingRecord = "Error loading record #%d from DataSet '%s'";
constexpr const char* SErrorLoadingLine = "Error loading line %d from DataPacket:\r'%s'";

bool IsColumnType(TFieldType DataType) {
    switch (DataType) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo:
    case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray:
    case ftReference: case ftDataSet:
        return false;
    default:
        return true;
    }
}

bool IsColumn(TField* Field) {
    return Field->GetFieldKind() == fkData && !Field->GetReadOnly() && IsColumnType(Field->GetDataType());
}

TField* FieldAt(TList* List, Integer Index) { return static_cast<TField*>(List->GetItems(Index)); }

// What a packet operation switches while it runs: the screen cursor, the controls of the datasets
// it walks, the view of a dataset (sort index and filter), NullStrictConvert and the process format
// settings. Run puts back everything that was switched after the work, also when the work fails,
// and each part also when putting back another part fails.
class TPacketFrame {
public:
    explicit TPacketFrame(std::initializer_list<TDataSet*> ControlsOf) : FControlsOf(ControlsOf) {
        Screen->SetCursor(crHourGlass);
        for (TDataSet* dataSet : FControlsOf) dataSet->DisableControls();
    }

    // Storage order unless KeepIndex, and no filter. FirstAfterwards: back to the first row once
    // the view is restored.
    void SwitchView(TLumoCustomData* DataSet, bool KeepIndex, bool FirstAfterwards) {
        FViewOf = DataSet;
        FFirstAfterwards = FirstAfterwards;
        FIndexFieldNames = DataSet->GetIndexFieldNames();
        FFiltered = DataSet->GetFiltered();
        if (!KeepIndex && !FIndexFieldNames.empty()) DataSet->SetIndexFieldNames("");
        if (FFiltered) DataSet->SetFiltered(false);
    }

    void SwitchNullConvertOff() {
        FNullStrictConvert = NullStrictConvert;
        FNullConvertSwitched = true;
        NullStrictConvert = false;
    }

    // The packet's format becomes the process settings; given a DataFormat, the packet takes it first.
    void SwapFormat(TLumoDataPacket* Packet, TLumoDataFormat* DataFormat) {
        if (DataFormat != nullptr) Packet->InitDataFormat(DataFormat);
        Packet->SaveDataFormat();
        FSwappedPacket = Packet;
        Packet->LoadDataFormat();
    }

    template <class F>
    void Run(F&& Work) {
        TFinally restore([&] { Leave(); });
        Work();
    }

private:
    void Leave() {
        std::exception_ptr failure;
        auto restore = [&failure](auto&& Step) {
            try {
                Step();
            } catch (...) {
                if (failure == nullptr) failure = std::current_exception();
            }
        };
        restore([this] { if (FSwappedPacket != nullptr) FSwappedPacket->RestDataFormat(); });
        restore([this] { if (FNullConvertSwitched) NullStrictConvert = FNullStrictConvert; });
        if (FViewOf != nullptr && !FViewOf->GetComponentState().Contains(csDestroying)) {
            restore([this] {
                if (FViewOf->GetIndexFieldNames() != FIndexFieldNames) FViewOf->SetIndexFieldNames(FIndexFieldNames);
            });
            restore([this] { if (FViewOf->GetFiltered() != FFiltered) FViewOf->SetFiltered(FFiltered); });
            if (FFirstAfterwards) restore([this] { FViewOf->First(); });
        }
        restore([] { Screen->SetCursor(crDefault); });
        for (TDataSet* dataSet : FControlsOf) restore([dataSet] { dataSet->EnableControls(); });
        if (failure != nullptr) std::rethrow_exception(failure);
    }

    std::vector<TDataSet*> FControlsOf;
    TLumoCustomData* FViewOf = nullptr;
    bool FFirstAfterwards = false;
    String FIndexFieldNames;
    bool FFiltered = false;
    bool FNullConvertSwitched = false;
    bool FNullStrictConvert = false;
    TLumoDataPacket* FSwappedPacket = nullptr;
};

// A list of fields for the length of one operation.
class TFieldListHolder {
public:
    TFieldListHolder() : FList(New<TList>()) {}
    ~TFieldListHolder() { FList->Free(); }
    TFieldListHolder(const TFieldListHolder&) = delete;
    TFieldListHolder& operator=(const TFieldListHolder&) = delete;
    TList* operator->() const { return FList; }
    operator TList*() const { return FList; }

private:
    TList* FList;
};

}  // namespace

// The rows a load clears, each row's values kept as the source gave them just before the row is
// deleted, from the last row back, and the rows the load began with: a load that fails takes back
// the rows it appended and appends the cleared ones again, so that the dataset holds the rows and
// values it held before.
class TLumoCustomData::TRowsBefore {
public:
    explicit TRowsBefore(TLumoCustomData* DataSet) : FDataSet(DataSet) {}

    // Deletes every row of the current view, keeping the values of each; when a deletion fails,
    // the rows deleted so far come back.
    void Clear() {
        TFieldList* fields = FDataSet->GetFieldList();
        for (Integer i = 0, count = fields->GetCount(); i < count; ++i)
            if (TField* field = fields->GetField(i); IsRestorable(field)) FFields.push_back(field);
        TOnFailure putBack([&] { TakeBack(FDataSet->GetRecordCount()); });
        FDataSet->Last();
        for (; !FDataSet->IsEmpty(); ++FKept) {
            for (TField* field : FFields) FValues.push_back(CurrentValue(field));
            FDataSet->Delete();
        }
    }

    // Runs Load; when it fails, the dataset gets back the rows it held before: those it finds in
    // its view now, and the cleared ones.
    template <class F>
    void Guard(F&& Load) {
        const Integer held = FDataSet->GetRecordCount();
        TOnFailure undo([&] { TakeBack(held); });
        Load();
    }

private:
    // Object fields are written through their child fields; read-only ones take no value.
    static bool IsRestorable(TField* Field) {
        switch (Field->GetDataType()) {
        case ftADT: case ftArray: case ftReference: case ftDataSet: case ftCursor:
            return false;
        default:
            return Field->GetFieldKind() == fkData && !Field->GetReadOnly();
        }
    }

    // The slot's value, fetched from the source as a read fetches it, without the field's buffer.
    Variant CurrentValue(TField* Field) {
        if (!FDataSet->ReadField(Field, nullptr, nullptr, true)) return Null();
        return FDataSet->FieldSlot(FDataSet->ActiveBuffer(), Field);
    }

    // Deletes the rows after the first Held ones and appends the kept rows in their first order.
    void TakeBack(Integer Held) {
        if (FDataSet->GetRecordCount() > Held) FDataSet->Last();
        while (FDataSet->GetRecordCount() > Held) FDataSet->Delete();
        std::size_t width = FFields.size();
        for (std::size_t row = FKept; row-- > 0;) {
            FDataSet->Append();
            for (std::size_t i = 0; i < width; ++i) FFields[i]->SetValue(FValues[row * width + i]);
            FDataSet->Post();
        }
        FKept = 0;
        FValues.clear();
    }

    TLumoCustomData* FDataSet;
    std::vector<TField*> FFields;
    std::vector<Variant> FValues;  // FFields.size() values per kept row
    std::size_t FKept = 0;
};

// ---- Columns ------------------------------------------------------------------------------------

void TLumoCustomData::GetSaveFieldList(TList* List) {
    if (List == nullptr) return;
    TFieldList* fields = GetFieldList();
    for (Integer i = 0, count = fields->GetCount(); i < count; ++i)
        if (TField* field = fields->GetField(i); IsColumn(field)) List->Add(field);
}

void TLumoCustomData::GetLoadFieldList(TList* List) {
    if (List == nullptr) return;
    List->Clear();
    GetSaveFieldList(List);
    if (!FDataPacket->GetHeaderRow() || FDataPacket->GetCount() == 0) return;
    String header = FDataPacket->GetStrings(0);
    Integer i = 0;
    for (; !header.empty() && i < List->GetCount(); ++i) {
        String name = GetLoadFieldText(header);
        Integer found = -1;
        for (Integer j = i; j < List->GetCount() && found < 0; ++j)  // only fields from i on
            if (AnsiCompareText(FieldAt(List, j)->GetFieldName(), name) == 0) found = j;
        if (found >= 0)
            List->Move(found, i);
        else
            List->Insert(i, nullptr);
    }
    while (List->GetCount() > i) List->Delete(List->GetCount() - 1);
    while (List->GetCount() > 0 && List->GetItems(List->GetCount() - 1) == nullptr) List->Delete(List->GetCount() - 1);
}

void TLumoCustomData::GetAssignFieldList(TDataSet* DataSet, TList* TargetList, TList* SourceList) {
    if (DataSet == nullptr || TargetList == nullptr || SourceList == nullptr) return;
    TargetList->Clear();
    GetSaveFieldList(TargetList);
    SourceList->Clear();
    for (Integer i = 0; i < TargetList->GetCount();) {
        String name = FieldAt(TargetList, i)->GetFieldName();
        if (Integer line = FDataAssign->IndexOfName(name); line >= 0) name = FDataAssign->GetValueFromIndex(line);
        if (TField* source = DataSet->FindField(name)) {
            SourceList->Add(source);
            ++i;
        } else {
            TargetList->Delete(i);
        }
    }
}

// ---- Values -------------------------------------------------------------------------------------

namespace {

// A value holding the delimiter or a line break, or starting with the quote, is quoted; a line
// break too, so that a text file keeps the value on one row. One pass over the bytes, as nearly
// every value needs no quotes.
bool NeedsQuotes(std::string_view Value, std::string_view Delimiter, std::string_view Quote) {
    if (Value.starts_with(Quote)) return true;
    const char lead = Delimiter.front();
    for (std::size_t pos = 0; pos < Value.size(); ++pos) {
        const char c = Value[pos];
        if (c == '\r' || c == '\n' || (c == lead && Value.substr(pos).starts_with(Delimiter))) return true;
    }
    return false;
}

}  // namespace

// The delimiter and the quote character are UTF-8 texts of one character each: a non-ASCII one
// is a sequence of bytes that never occurs inside another character's sequence.
String TLumoCustomData::GetSaveFieldText(const String& Value) {
    const String& delimiter = FDataPacket->GetDelimiterText();
    const String& quote = FDataPacket->GetQuoteText();
    if (!NeedsQuotes(Value, delimiter, quote)) return Value;
    String quoted = quote;
    for (std::size_t pos = 0; pos < Value.size();) {
        std::size_t next = std::min(Value.find(quote, pos), Value.size());
        quoted.append(Value, pos, next - pos);
        if (next < Value.size()) quoted += quote + quote;
        pos = next + (next < Value.size() ? quote.size() : 0);
    }
    quoted += quote;
    return quoted;
}

namespace {

// The delimiter and the quote are nearly always one byte: then they are searched and compared as a
// byte, without the general search's comparison call at every candidate.
std::size_t FindText(std::string_view Text, std::string_view What, std::size_t From = 0) {
    return What.size() == 1 ? Text.find(What.front(), From) : Text.find(What, From);
}

bool StartsWithText(std::string_view Text, std::string_view What) {
    return What.size() == 1 ? !Text.empty() && Text.front() == What.front() : Text.starts_with(What);
}

bool EndsInOddQuoteRun(std::string_view Text, std::string_view Quote) {
    std::size_t run = 0;
    for (; Text.ends_with(Quote); Text.remove_suffix(Quote.size())) ++run;
    return run % 2 == 1;
}

// A value that began with the quote character is closed when the run of quote characters at its
// end, not counting its first character, is odd.
bool IsClosed(std::string_view Value, std::string_view Quote) {
    return EndsInOddQuoteRun(Value.substr(Quote.size()), Quote);
}

// The text between the enclosing quotes, doubled quotes made single, anything after the closing
// quote dropped; a value that never closes keeps its text.
String Dequoted(std::string_view Value, std::string_view Quote) {
    String text;
    for (std::size_t i = Quote.size(); i < Value.size();) {
        std::size_t next = Value.find(Quote, i);
        if (next == String::npos) break;
        text.append(Value.substr(i, next - i));
        if (Value.compare(next + Quote.size(), Quote.size(), Quote) != 0) return text;
        text += Quote;
        i = next + 2 * Quote.size();
    }
    return String(Value);
}

// Whether a line leaves its row's last value an open quoted text, read as GetLoadFieldText reads
// it; StartsOpen: the line goes on with a value that an earlier line opened.
bool EndsOpen(std::string_view Line, std::string_view Delimiter, std::string_view Quote, bool StartsOpen) {
    constexpr std::size_t none = std::string_view::npos;
    if (FindText(Line, Quote) == none) return StartsOpen;  // no value opens or closes here
    std::size_t text = StartsOpen ? 0 : none;  // where the open value's text after its opening quote begins
    for (std::size_t pos = 0;;) {
        if (text == none && StartsWithText(Line.substr(pos), Quote)) text = pos + Quote.size();
        std::size_t end = std::min(FindText(Line, Delimiter, pos), Line.size());
        if (text != none && EndsInOddQuoteRun(Line.substr(text, end - text), Quote)) text = none;
        if (end == Line.size()) return text != none;
        pos = end + Delimiter.size();
    }
}

}  // namespace

// The value is the front of the line up to a delimiter, extended over further delimiters while it
// is an open quoted text; the line loses it at once, so that a long line reads in linear time.
String TLumoCustomData::GetLoadFieldText(String& Line) {
    const String& delimiter = FDataPacket->GetDelimiterText();
    const String& quote = FDataPacket->GetQuoteText();
    std::string_view line = Line;
    std::string_view value;
    std::size_t rest = 0;  // where the line goes on after the value and its delimiter
    do {
        std::size_t end = std::min(FindText(line, delimiter, rest), line.size());
        value = line.substr(0, end);
        rest = std::min(end + delimiter.size(), line.size());
    } while (!value.empty() && StartsWithText(value, quote) && !IsClosed(value, quote) && rest < line.size());
    String result = value.size() > quote.size() && StartsWithText(value, quote) ? Dequoted(value, quote) : String(value);
    Line.erase(0, rest);
    return result;
}

namespace {

// The text of one field in a row line: empty for False and for the zero date, else the edit text.
// The data type picks the candidates, so that other fields pay no class test.
String ValueText(TField* Field) {
    switch (Field->GetDataType()) {
    case ftBoolean:
        if (Is<TBooleanField>(Field) && !Field->GetAsBoolean()) return String();
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (Is<TDateTimeField>(Field) && Field->GetAsDateTime() == 0.0) return String();
        break;
    case ftWideMemo:  // its edit text is the class description; the packet holds the text itself
        if (Is<TMemoField>(Field)) return Field->GetAsString();
        break;
    default:
        break;
    }
    return Field->GetEditText();
}

// The rows of a packet's lines. A row whose last value opens a quoted text goes on over the next
// lines, joined by the breaks that split them, up to the line that closes it; when no later line
// does, the row is its one line. Each line is scanned for a closing quote at most once.
class TPacketRows {
public:
    explicit TPacketRows(TLumoDataPacket* Packet) : FPacket(Packet), FCount(Packet->GetCount()) {}

    // The text of the row that begins at line First, into Row (whose capacity serves every row);
    // Last receives the row's last line.
    void Text(Integer First, Integer& Last, String& Row) {
        Row.assign(Line(First));
        Last = First;
        if (!LeavesOpen(Row, false)) return;
        Integer closing = ClosingLine(First + 1);
        if (closing == FCount) return;
        for (; Last < closing; ++Last) Row.append(FPacket->LineBreakAfter(Last)).append(Line(Last + 1));
    }

private:
    std::string_view Line(Integer Index) { return FPacket->GetStringView(Index, FBuffer); }

    bool LeavesOpen(std::string_view Line, bool StartsOpen) const {
        return EndsOpen(Line, FPacket->GetDelimiterText(), FPacket->GetQuoteText(), StartsOpen);
    }

    // The first line from From on that closes a value opened before it, FCount when none does;
    // asked with rising From, so the answer found for an earlier From serves until passed.
    Integer ClosingLine(Integer From) {
        if (From > FClosing)
            for (FClosing = From; FClosing < FCount && LeavesOpen(Line(FClosing), true);) ++FClosing;
        return FClosing;
    }

    TLumoDataPacket* FPacket;
    Integer FCount;
    Integer FClosing = -1;
    String FBuffer;  // for a packet list that does not keep its lines; unused by TStringList
};

}  // namespace

// ---- Lines of the packet ------------------------------------------------------------------------

String TLumoCustomData::HeaderLine(TList* Fields) {
    String line;
    for (Integer i = 0, count = Fields->GetCount(); i < count; ++i) {
        if (i > 0) line += FDataPacket->GetDelimiterText();
        line += GetSaveFieldText(FieldAt(Fields, i)->GetFieldName());
    }
    return line;
}

void TLumoCustomData::RowLine(TList* Fields, String& line) {
    const String& delimiter = FDataPacket->GetDelimiterText();
    line.clear();
    for (Integer i = 0, count = Fields->GetCount(); i < count; ++i) {
        if (i > 0) line += delimiter;
        line += GetSaveFieldText(ValueText(FieldAt(Fields, i)));
    }
    while (line.ends_with(delimiter)) line.resize(line.size() - delimiter.size());
}

// Each line is built in one buffer and copied out at its length, so that the packet keeps no spare
// capacity per line.
void TLumoCustomData::AddRowLines(TDataSet* DataSet, TList* Fields) {
    String line;
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) {
        RowLine(Fields, line);
        FDataPacket->Add(line);
    }
}

// ---- Rows into the packet and back ---------------------------------------------------------------

void TLumoCustomData::SaveDataPacket(bool Sorted) {
    CheckDataReaded();
    CheckBrowseMode();
    TPacketFrame frame({this});
    frame.Run([&] {
        frame.SwitchView(this, Sorted, false);
        frame.SwapFormat(FDataPacket, FDataFormat);  // refuses an unreadable format first
        FDataPacket->Clear();
        TFieldListHolder columns;
        GetSaveFieldList(columns);
        FDataPacket->SetCapacity(GetRecordCount() + 1);
        if (FDataPacket->GetHeaderRow()) FDataPacket->Add(HeaderLine(columns));
        AddRowLines(this, columns);
        First();
    });
}

void TLumoCustomData::LoadDataPacket(bool Append) {
    CheckDataStored();
    CheckBrowseMode();
    TRowsBefore before(this);
    if (!Append) ClearRows(&before);
    TPacketFrame frame({this});
    frame.Run([&] {
        frame.SwitchView(this, false, true);
        frame.SwitchNullConvertOff();
        frame.SwapFormat(FDataPacket, nullptr);
        before.Guard([&] {
            TFieldListHolder columns;
            GetLoadFieldList(columns);
            if (columns->GetCount() == 0) DatabaseError(SNoFieldsToLoad, this);
            TPacketRows rows(FDataPacket);
            String line, rest;  // one buffer for every row and one for its values
            for (Integer k = FDataPacket->GetHeaderRow() ? 1 : 0, last; k < FDataPacket->GetCount(); k = last + 1) {
                rows.Text(k, last, line);
                if (!line.empty()) LoadLine(columns, k, line, rest);
            }
        });
    });
    First();
}

void TLumoCustomData::LoadLine(TList* Columns, Integer Index, const String& Line, String& Rest) {
    try {
        this->Append();
        String& rest = Rest.assign(Line);
        for (Integer j = 0, count = Columns->GetCount(); j < count; ++j) {
            String value = GetLoadFieldText(rest);
            if (TField* field = FieldAt(Columns, j)) field->SetEditText(value);
            if (rest.empty()) break;
        }
        Post();
    } catch (...) {
        if (GetState() == dsInsert) Cancel();
        InternalHandleException();
        DatabaseErrorFmt(SErrorLoadingLine, {Index, Line}, this);
    }
}

// ---- Rows of other datasets ----------------------------------------------------------------------

void TLumoCustomData::AssignDataSet(TDataSet* DataSet, bool Append) {
    if (DataSet == nullptr || DataSet == this) return;
    DataSet->CheckBrowseMode();
    CheckDataStored();
    CheckBrowseMode();
    TRowsBefore before(this);
    if (!Append) ClearRows(&before);
    TPacketFrame frame({DataSet, this});
    frame.Run([&] {
        frame.SwitchView(this, false, true);
        frame.SwitchNullConvertOff();
        before.Guard([&] {
            TFieldListHolder targets, sources;
            GetAssignFieldList(DataSet, targets, sources);
            if (targets->GetCount() == 0) DatabaseErrorFmt(SNoFieldsToAssign, {DataSet->GetName()}, this);
            for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) {
                try {
                    this->Append();
                    for (Integer i = 0, count = targets->GetCount(); i < count; ++i)
                        FieldAt(targets, i)->SetValue(FieldAt(sources, i)->GetValue());
                    Post();
                } catch (...) {
                    if (GetState() == dsInsert) Cancel();
                    InternalHandleException();
                    DatabaseErrorFmt(SErrorLoadingRecord, {DataSet->GetRecNo(), DataSet->GetName()}, this);
                }
            }
        });
    });
    First();
}

void TLumoCustomData::AssignDataPacket(TDataSet* DataSet) {
    if (DataSet == nullptr) return;
    DataSet->CheckBrowseMode();
    TPacketFrame frame({DataSet});
    frame.Run([&] {
        frame.SwapFormat(FDataPacket, FDataFormat);  // refuses an unreadable format first
        FDataPacket->Clear();
        frame.SwitchNullConvertOff();
        TFieldListHolder targets, sources;
        GetAssignFieldList(DataSet, targets, sources);
        if (targets->GetCount() == 0) DatabaseErrorFmt(SNoFieldsToAssign, {DataSet->GetName()}, this);
        if (FDataPacket->GetHeaderRow()) FDataPacket->Add(HeaderLine(targets));
        AddRowLines(DataSet, sources);
    });
}

void TLumoCustomData::SaveToDataPacket(TDataSet* DataSet) { AssignDataPacket(DataSet); }

void TLumoCustomData::LoadFromDataSet(TDataSet* DataSet, bool) {
    AssignDataSet(DataSet, false);
    if (KeepsPacketText()) SaveDataPacket(false);
}

// ---- Clearing ------------------------------------------------------------------------------------

void TLumoCustomData::ClearDataSet() { ClearRows(nullptr); }

void TLumoCustomData::ClearRows(TRowsBefore* Before) {
    CheckBrowseMode();
    if (IsEmpty()) return;
    TPacketFrame frame({this});
    frame.Run([&] {
        frame.SwitchView(this, false, false);
        if (Before != nullptr) {
            Before->Clear();
            return;
        }
        Last();
        while (!IsEmpty()) Delete();
    });
}

void TLumoCustomData::ClearDataPacket() {
    FDataPacket->Clear();
    if (GetActive() && FFileName.empty() && IsDesigning() && GetDataStored()) ClearDataSet();
}

}  // namespace lumo
