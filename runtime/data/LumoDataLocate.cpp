// Row tests and searches: the Filtered switch, the find operations, and Locate and Lookup, which run
// the ordinary record fetch with the locate filter step switched on.
#include <typeinfo>
#include <utility>

#include "lumo/runtime/data/LumoData.h"

namespace lumo {

using namespace platform;

namespace {

// Two values, or two arrays element by element with equal high bounds; an array never matches a
// single value. Match gets each pair and whether it is the last one.
template <class Match>
bool MatchValues(const Variant& Values1, const Variant& Values2, Match match) {
    bool array1 = VarIsArray(Values1);
    if (array1 != VarIsArray(Values2)) return false;
    if (!array1) return match(Values1, Values2, true);
    Integer high = VarArrayHighBound(Values1, 1);
    if (high != VarArrayHighBound(Values2, 1)) return false;
    for (Integer i = 0; i <= high; ++i)
        if (!match(VarArrayGet(Values1, i), VarArrayGet(Values2, i), i == high)) return false;
    return true;
}

}  // namespace

// ---- Matching key values -------------------------------------------------------------------------

bool TLumoCustomData::SameVarValues(const Variant& Value1, const Variant& Value2) {
    return MatchValues(Value1, Value2, [](const Variant& a, const Variant& b, bool) { return VarSameValue(a, b); });
}

bool TLumoCustomData::LocateVarValues(const Variant& Values, const Variant& Keys, TLocateOptions Options) {
    return MatchValues(Values, Keys, [Options](const Variant& value, const Variant& key, bool isLast) {
        return LocateVarValue(value, key, Options, isLast);
    });
}

// The options act on texts only, and the partial key on the last key field only. Cutting the UTF-8
// text at the key's byte length is a prefix test in characters too: ASCII case folding keeps
// lengths, and other characters must match byte for byte.
bool TLumoCustomData::LocateVarValue(const Variant& Value, const Variant& Key, TLocateOptions Options, bool IsLast) {
    bool caseInsensitive = Options.Contains(loCaseInsensitive);
    bool partial = Options.Contains(loPartialKey) && IsLast;
    if (!(caseInsensitive || partial) || !VarIsStr(Value) || !VarIsStr(Key)) return Value == Key;
    String text = VarToStr(Value);
    String key = VarToStr(Key);
    if (partial && text.size() > key.size()) text.resize(key.size());
    return caseInsensitive ? SameText(text, key) : text == key;
}

// ---- Key fields of the filters -------------------------------------------------------------------

// The lookups of GetFieldValue without its error: with a name missing, the filter reads by the
// names, which raises the field-not-found error on the first tested row, as it always has.
void TLumoCustomData::ResolveKeyFields(const String& FieldNames, TLumoKeyFields& Keys) {
    Keys.Fields.clear();
    Keys.IsArray = FieldNames.find(';') != String::npos;
    if (!Keys.IsArray) {
        if (TField* field = FindField(FieldNames)) Keys.Fields.push_back(field);
        return;
    }
    std::size_t pos = 0;
    while (pos < FieldNames.size()) {
        TField* field = FindField(ExtractFieldName(FieldNames, pos));
        if (field == nullptr) {
            Keys.Fields.clear();
            return;
        }
        Keys.Fields.push_back(field);
    }
}

Variant TLumoCustomData::KeyFieldValues(const TLumoKeyFields& Keys) {
    if (!Keys.IsArray) return Keys.Fields.front()->GetValue();
    Variant values = VarArrayCreate({0, static_cast<Integer>(Keys.Fields.size()) - 1}, varVariant);
    for (std::size_t i = 0; i < Keys.Fields.size(); ++i)
        VarArrayPut(values, Keys.Fields[i]->GetValue(), static_cast<Integer>(i));
    return values;
}

// ---- Filtering and finding -----------------------------------------------------------------------

void TLumoCustomData::SetFiltered(bool Value) {
    if (Value == GetFiltered()) return;
    if (!GetActive()) {
        inherited::SetFiltered(Value);
        return;
    }
    CheckBrowseMode();
    inherited::SetFiltered(Value);
    First();
}

bool TLumoCustomData::FindRecord(bool Restart, bool GoForward) {
    CheckBrowseMode();
    UpdateCursorPos();
    CursorPosChanged();
    if (!Restart) return MoveBy(GoForward ? 1 : -1) != 0;
    if (GoForward)
        First();
    else
        Last();
    return !IsEmpty();
}

// ---- Locate and lookup ---------------------------------------------------------------------------

class TLumoCustomData::TNestedSearch {
public:
    explicit TNestedSearch(TLumoCustomData* DataSet) {
        TDataSetState state = DataSet->GetState();
        if (state != dsFilter && state != dsCalcFields && state != dsInternalCalc) return;
        FBuffer = DataSet->AllocRecordBuffer();
        FDataSet = DataSet;
        FRecordNumber = DataSet->FRecordNumber;
        FFilterBuffer = DataSet->FFilterBuffer;
        FCalcBuffer = DataSet->GetCalcBuffer();
        Exchange();
    }
    TNestedSearch(const TNestedSearch&) = delete;
    TNestedSearch& operator=(const TNestedSearch&) = delete;
    // The nested search may have moved the cursor: the next navigation finds it again.
    ~TNestedSearch() {
        if (FDataSet == nullptr) return;
        Exchange();
        FDataSet->FreeRecordBuffer(FBuffer);
        FDataSet->CursorPosChanged();
    }

private:
    // Trades the dataset's search state and its temporary buffer with the ones kept here: once to
    // set the running search aside, once to put it back.
    void Exchange() {
        using std::swap;
        swap(FDataSet->FLocateOptions, FOptions);
        swap(FDataSet->FLocateFilter, FFilter);
        swap(FDataSet->FLocateFields, FFields);
        swap(FDataSet->FLocateKeyFields, FKeyFields);
        swap(FDataSet->FLocateValues, FValues);
        swap(FDataSet->FRecordNumber, FRecordNumber);
        swap(FDataSet->FFilterBuffer, FFilterBuffer);
        TRecordBuffer calcBuffer = FDataSet->GetCalcBuffer();
        FDataSet->SetCalcBuffer(FCalcBuffer);
        FCalcBuffer = calcBuffer;
        // A search may move the ring, but the temporary buffer is always the one after its records.
        FBuffer = FDataSet->ExchangeTempBuffer(FBuffer);
    }

    TLumoCustomData* FDataSet = nullptr;
    TLocateOptions FOptions;
    bool FFilter = false;
    String FFields;
    TLumoKeyFields FKeyFields;
    Variant FValues;
    Integer FRecordNumber = 0;
    TRecordBuffer FFilterBuffer = nullptr;
    TRecordBuffer FCalcBuffer = nullptr;
    TRecordBuffer FBuffer = nullptr;
};

void TLumoCustomData::LocateFilter(bool& Accept) {
    bool resolved = !FLocateKeyFields.Fields.empty();
    Variant values = resolved ? KeyFieldValues(FLocateKeyFields) : GetFieldValue(FLocateFields);
    Accept = FLocateOptions.Empty() ? SameVarValues(values, FLocateValues)
                                    : LocateVarValues(values, FLocateValues, FLocateOptions);
}

// The scan is the forward fetch from before the first row; what goes wrong inside it has been
// reported by the fetch, and a search only finds or does not.
bool TLumoCustomData::LocateRecord(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    CheckBrowseMode();
    UpdateCursorPos();
    CursorPosChanged();
    bool found = false;
    try {
        FLocateFields = KeyFields;
        FLocateValues = KeyValues;
        FLocateOptions = Options;
        ResolveKeyFields(FLocateFields, FLocateKeyFields);
        FLocateFilter = true;
        SetRecordNumber(-1);
        found = ScansKeyValues() ? ScanKeyValues() : GetRecord(TempBuffer(), gmNext, false) == grOK;
    } catch (...) {
        found = false;
    }
    FLocateFilter = false;
    FLocateKeyFields.Fields.clear();
    return found;
}

// ---- The scan of one key field ---------------------------------------------------------------------

// The filter loop without a record per row: one key field of this dataset's data, no filter of the
// application or of a master, no calculated field, and exact matching.
bool TLumoCustomData::ScansKeyValues() {
    if (FLocateKeyFields.IsArray || FLocateKeyFields.Fields.size() != 1 || !FLocateOptions.Empty()) return false;
    TField* field = FLocateKeyFields.Fields.front();
    if (field->GetFieldNo() <= 0 || field->GetFieldKind() != fkData) return false;
    if ((GetFiltered() && OnFilterRecord.Assigned()) || FDetailFilter) return false;
    return GetCalcFieldsSize() == 0 && !GetInternalCalcFields() && !IsParentOrMasterWithoutRow();
}

// Each row is fetched into the temporary buffer as the filter loop fetches it, and its key value as
// a field read fetches it; only a value that the field might convert is read through the field.
// The found row's record is left in the buffer with its key cached, as the filter loop leaves it.
bool TLumoCustomData::ScanKeyValues() {
    TRecordBuffer buffer = TempBuffer();
    TField* field = FLocateKeyFields.Fields.front();
    // A whole number in a plain integer field, and null, are the field's value as fetched.
    const bool integerField = field->GetDataType() == ftInteger && typeid(*field) == typeid(TIntegerField);
    const bool integerKey = FLocateValues.VType() == varInteger;
    const Integer key = integerKey ? FLocateValues.AsInteger() : 0;
    FFilterBuffer = buffer;
    TDataSetState saved = SetTempState(dsFilter);
    TFinally restore([&] { RestoreState(saved); });
    try {
        // One guard for the whole scan, as the filter loop guards each of its handler calls.
        return RecordOperation([&] {
            for (Integer number = 0, count = GetRecordCount(); number < count; ++number) {
                StampRecord(buffer, number);
                Variant value = Null();
                DoOnGetFieldData(GetIndex(buffer), field, value);
                const bool integer = integerField && value.VType() == varInteger;
                const bool asFetched = integer || value.VType() == varNull;
                if (asFetched && !(integer && integerKey ? value.AsInteger() == key : SameVarValues(value, FLocateValues)))
                    continue;
                FieldSlot(buffer, field) = std::move(value);
                if (asFetched || SameVarValues(KeyFieldValues(FLocateKeyFields), FLocateValues)) return true;
            }
            return false;
        });
    } catch (...) {
        DoHandleException(this);
    }
    return false;
}

bool TLumoCustomData::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    TNestedSearch nested(this);
    DoBeforeScroll();
    bool found = LocateRecord(KeyFields, KeyValues, Options);
    if (found) {
        Resync({rmExact, rmCenter});
        DoAfterScroll();
    }
    return found;
}

// The found row is only calculated in the temporary buffer: the cursor and the buffers stay.
Variant TLumoCustomData::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    TNestedSearch nested(this);
    if (!LocateRecord(KeyFields, KeyValues, {})) return Null();
    TDataSetState saved = SetTempState(dsCalcFields);
    TFinally restore([&] { RestoreState(saved); });
    CalculateFields(TempBuffer());
    return GetFieldValue(ResultFields);
}

}  // namespace lumo
