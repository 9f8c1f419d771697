// Sort order: the index fields resolved from IndexFieldNames, the Sorted and Reversed switches, and
// the comparison of source rows that the index list sorts by.
#include <algorithm>
#include <climits>
#include <typeinfo>

#include "lumo/platform/rtl/Lists.h"
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

using namespace platform;

namespace {

// A comparison result may be any number, so the smallest one has no negative of its own.
Integer Negate(Integer Value) { return Value == INT_MIN ? INT_MAX : -Value; }

// The field name of an index item: everything from the first " DESC" on (or, failing that, the
// first " ASC") is cut off, wherever it stands in the item.
String IndexItemFieldName(const String& Item, bool& Descending) {
    String upper = UpperCase(Item);
    std::size_t at = upper.find(" DESC");
    Descending = at != String::npos;
    if (!Descending) at = upper.find(" ASC");
    return at == String::npos ? Item : Trim(std::string_view(Item).substr(0, at));
}

// The text of a value for sorting; a UTF-16 string variant is read in place, so comparing two rows
// of wide strings copies nothing.
class TSortText {
public:
    explicit TSortText(const Variant& Value) {
        if (const WideString* text = Value.StringValue<WideString>()) {
            FView = *text;
        } else {
            FOwn = VarToWideStr(Value);
            FView = FOwn;
        }
    }
    std::u16string_view View() const { return FView; }

private:
    WideString FOwn;
    std::u16string_view FView;
};

// The variant types whose values are whole numbers that an Int64 holds exactly.
bool IsInt64Variant(const Variant& Value) {
    switch (VarType(Value)) {
        case varShortInt: case varByte: case varSmallint: case varWord: case varInteger: case varLongWord:
        case varInt64:
            return true;
        default:
            return false;
    }
}

// Field i uses bit i mod 32: fields 32 positions apart share a flag.
Cardinal DescBit(Integer Index) { return Cardinal{1} << (static_cast<Cardinal>(Index) % 32); }

}  // namespace

// ---- Index fields --------------------------------------------------------------------------------

void TLumoCustomData::ClearIndexFields() {
    FIndexFields->Clear();
    FIndexDescFields = 0;
}

// A name that is no field drops every index field and the text, and raises the lookup's error.
void TLumoCustomData::SetupIndexFields() {
    if (FIndexFields->GetCount() != 0 || FIndexFieldNames.empty() || GetFields()->GetCount() == 0) return;
    try {
        std::size_t pos = 0;
        while (pos < FIndexFieldNames.size()) {
            bool descending = false;
            String name = IndexItemFieldName(ExtractFieldName(FIndexFieldNames, pos), descending);
            if (descending) SetIndexDescField(GetIndexFieldCount(), true);
            FIndexFields->Add(FieldByName(name));
        }
    } catch (...) {
        ClearIndexFields();
        FIndexFieldNames.clear();
        throw;
    }
}

TField* TLumoCustomData::GetIndexField(Integer Index) const {
    return static_cast<TField*>(FIndexFields->GetItems(Index));
}

void TLumoCustomData::SetIndexField(Integer Index, TField* Value) { GetIndexField(Index)->Assign(Value); }

Integer TLumoCustomData::GetIndexFieldCount() const { return FIndexFields->GetCount(); }

bool TLumoCustomData::GetIndexDescField(Integer Index) const {
    return (static_cast<Cardinal>(FIndexDescFields) & DescBit(Index)) != 0;
}

void TLumoCustomData::SetIndexDescField(Integer Index, bool Value) {
    auto flags = static_cast<Cardinal>(FIndexDescFields);
    flags = Value ? flags | DescBit(Index) : flags & ~DescBit(Index);
    FIndexDescFields = static_cast<Integer>(flags);
}

// While index fields exist the text is rebuilt from them: names as the fields spell them, " DESC"
// for descending ones, ascending ones bare.
String TLumoCustomData::GetIndexFieldNames() const {
    String names;
    for (Integer i = 0; i < GetIndexFieldCount(); ++i) {
        if (i > 0) names += ';';
        names += GetIndexField(i)->GetFieldName();
        if (GetIndexDescField(i)) names += " DESC";
    }
    if (!names.empty()) FIndexFieldNames = names;
    return FIndexFieldNames;
}

void TLumoCustomData::SetIndexFieldNames(const String& Value) {
    if (Value == GetIndexFieldNames()) return;
    CheckNoRecordOperation();  // a running comparison uses the index fields and the index list
    bool resort = GetActive() && GetSorted();
    if (resort) CheckBrowseMode();
    ClearIndexFields();
    FIndexFieldNames = Value;
    SetupIndexFields();
    if (!resort) {
        SetSorted(!Value.empty());
    } else if (Value.empty()) {
        SetSorted(false);
    } else {
        FIndexList->Update();
        First();
    }
}

// ---- Sorted and Reversed -------------------------------------------------------------------------

void TLumoCustomData::SetSorted(bool Value) {
    if (Value == GetSorted()) return;
    CheckNoRecordOperation();
    if (!GetActive()) {
        SetIndexList(Value);
        return;
    }
    CheckBrowseMode();
    SetIndexList(Value);
    if (FIndexList != nullptr) FIndexList->Update();
    First();
}

void TLumoCustomData::SetIndexList(bool Value) {
    if (Value)
        FIndexList = CreateIndexList();
    else
        FreeAndNil(FIndexList);
}

TLumoIndexList* TLumoCustomData::CreateIndexList() { return New<TLumoIndexList>(this); }

void TLumoCustomData::SetReversed(bool Value) {
    if (Value == FReversed) return;
    CheckNoRecordOperation();
    if (!GetActive() || !GetSorted()) {
        FReversed = Value;  // takes effect at the next sort
        return;
    }
    CheckBrowseMode();
    FReversed = Value;
    FIndexList->Update();
    First();
}

// ---- Comparisons ---------------------------------------------------------------------------------

// A string on either side makes both texts: the number 10 sorts before the text "9".
Integer TLumoCustomData::CompareValues(const Variant& Value1, const Variant& Value2) {
    if (VarIsStr(Value1) || VarIsStr(Value2))
        return WideCompareText(TSortText(Value1).View(), TSortText(Value2).View());
    // The order the variant comparison gives integers, without its two generic comparisons.
    if (IsInt64Variant(Value1) && IsInt64Variant(Value2)) {
        Int64 a = Value1.AsInt64();
        Int64 b = Value2.AsInt64();
        return (a > b) - (a < b);
    }
    if (Value1 == Value2) return 0;
    return Value1 > Value2 ? 1 : -1;
}

// The values come straight from the source for every comparison; the two variables are reused from
// field to field, so a handler that leaves one alone compares the value it held before.
Integer TLumoCustomData::CompareRecords(Integer Index1, Integer Index2) {
    Integer result = 0;
    Integer count = GetIndexFieldCount();
    if (count == 0) {
        result = Index1 - Index2;
        RecordOperation([&] { DoOnCompareRecords(Index1, Index2, result); });
    } else {
        struct TIndexFieldState {
            bool& State;
            ~TIndexFieldState() { State = false; }
        } state{FIndexFieldState = true};
        Variant value1;
        Variant value2;
        for (Integer i = 0; i < count && result == 0; ++i) {
            TField* field = GetIndexField(i);
            RecordOperation([&] {
                DoOnGetFieldData(Index1, field, value1);
                DoOnGetFieldData(Index2, field, value2);
            });
            result = CompareValues(value1, value2);
            if (GetIndexDescField(i)) result = Negate(result);
        }
    }
    return FReversed ? Negate(result) : result;
}

bool TLumoCustomData::UsesLibraryComparisons() const {
    return typeid(*this) == typeid(TLumoCustomData) || typeid(*this) == typeid(TLumoData);
}

// ---- Keys of a sort of the whole list -------------------------------------------------------------

// One variable per row, reused from field to field as CompareRecords reuses its two.
bool TLumoSortKeys::Fetch(TLumoCustomData* DataSet) {
    const Integer fields = DataSet->GetIndexFieldCount();
    if (fields == 0 || DataSet->FOnCompareRecords.Assigned()) return false;
    const Integer rows = DataSet->GetRecordCount();
    FDataSet = DataSet;
    FReversed = DataSet->FReversed;
    FColumns.assign(static_cast<std::size_t>(fields), TColumn{});
    for (TColumn& column : FColumns) column.Values.reserve(static_cast<std::size_t>(rows));
    {
        DataSet->FIndexFieldState = true;
        TFinally state([DataSet] { DataSet->FIndexFieldState = false; });
        for (Integer row = 0; row < rows; ++row) {
            Variant value;
            for (Integer i = 0; i < fields; ++i) {
                DataSet->DoOnGetFieldData(row, DataSet->GetIndexField(i), value);
                FColumns[static_cast<std::size_t>(i)].Values.push_back(value);
            }
        }
    }
    for (Integer i = 0; i < fields; ++i) {
        FColumns[static_cast<std::size_t>(i)].Descending = DataSet->GetIndexDescField(i);
        FColumns[static_cast<std::size_t>(i)].TakeSortForm();
    }
    return true;
}

// A column of whole numbers compares them as CompareValues does; a column of texts compares them
// with WideCompareText, by their folded bytes where every text has them. Nulls and mixed columns
// keep their variants.
void TLumoSortKeys::TColumn::TakeSortForm() {
    if (std::all_of(Values.begin(), Values.end(), IsInt64Variant)) {
        Kind = TKeyKind::Integer;
        Integers.reserve(Values.size());
        for (const Variant& value : Values) Integers.push_back(value.AsInt64());
    } else if (std::all_of(Values.begin(), Values.end(), [](const Variant& Value) { return VarIsStr(Value); })) {
        Kind = TKeyKind::Folded;
        Texts.reserve(Values.size());
        for (const Variant& value : Values) Texts.emplace_back(TSortText(value).View());
        Folded.resize(Texts.size());
        for (std::size_t i = 0; i < Texts.size() && Kind == TKeyKind::Folded; ++i)
            if (!WideCompareTextFoldedKey(Texts[i], Folded[i])) Kind = TKeyKind::Text;
        if (Kind == TKeyKind::Folded)
            Texts.clear();
        else
            Folded.clear();
    } else {
        return;
    }
    Values.clear();
    Values.shrink_to_fit();
}

Integer TLumoSortKeys::CompareColumn(const TColumn& Column, Integer Index1, Integer Index2) const {
    auto row1 = static_cast<std::size_t>(Index1);
    auto row2 = static_cast<std::size_t>(Index2);
    switch (Column.Kind) {
        case TKeyKind::Integer: {
            Int64 a = Column.Integers[row1];
            Int64 b = Column.Integers[row2];
            return (a > b) - (a < b);
        }
        case TKeyKind::Folded: {
            int order = Column.Folded[row1].compare(Column.Folded[row2]);
            return (order > 0) - (order < 0);
        }
        case TKeyKind::Text: return WideCompareText(Column.Texts[row1], Column.Texts[row2]);
        default: return FDataSet->TLumoCustomData::CompareValues(Column.Values[row1], Column.Values[row2]);
    }
}

Integer TLumoSortKeys::Compare(Integer Index1, Integer Index2) const {
    if (Index1 == Index2) return 0;
    Integer result = 0;
    for (auto column = FColumns.begin(); column != FColumns.end() && result == 0; ++column) {
        result = CompareColumn(*column, Index1, Index2);
        if (column->Descending) result = Negate(result);
    }
    return FReversed ? Negate(result) : result;
}

}  // namespace lumo
