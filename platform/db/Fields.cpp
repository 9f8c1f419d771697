// TField itself, the field collections and the field classes by type.
#include "lumo/platform/db/Fields.h"

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/rtl/Filer.h"

namespace platform {

// ---- Buffers ----------------------------------------------------------------------------------

void TValueBufferLease::Resize(std::size_t Size) { FBuffer.resize(Size); }

void TField::Create(TComponent* AOwner) { inherited::Create(AOwner); }

void TField::Destroy() {
    // A field cannot leave an open dataset, so freeing one by itself closes it. TFields::Clear
    // avoids this by resetting FDataSet first.
    if (FDataSet != nullptr) FDataSet->Close();
    if (FFields != nullptr) FFields->Remove(this);
    inherited::Destroy();
}

void TField::DataSetMissing() { DatabaseErrorFmt(SDataSetMissing, {GetDisplayName()}); }

// Answers reads from the value being written. Null data means that value is null and gives false;
// a null Buffer asks just whether there is a value.
bool TField::ReadValidateBuffer(void* Buffer, std::size_t Size) const {
    if (FValueBuffer.Data == nullptr) return false;
    // The smaller size bounds the copy: a 4-byte value read into an 8-byte buffer fills the first
    // 4 bytes and leaves the rest as they were.
    if (Buffer != nullptr) std::memcpy(Buffer, FValueBuffer.Data, std::min(Size, FValueBuffer.Size));
    return true;
}

bool TField::GetData(TValueBuffer& Buffer, bool NativeFormat) {
    CheckDataSet();
    // During OnValidate the field reads as the new value, which the dataset has not yet taken. An
    // empty buffer turns into the null test that GetIsNull uses.
    if (FValidating) return ReadValidateBuffer(Buffer.empty() ? nullptr : Buffer.data(), Buffer.size());
    return FDataSet->GetFieldData(this, Buffer, NativeFormat);
}

// Buffer carries no length here, so it must have room for GetDataSize bytes, or be null to test
// for a value.
bool TField::GetData(void* Buffer, bool NativeFormat) {
    CheckDataSet();
    if (FValidating) return ReadValidateBuffer(Buffer, static_cast<std::size_t>(GetDataSize()));
    return FDataSet->GetFieldData(this, Buffer, NativeFormat);
}

// While the dataset stores the value, Validate shows OnValidate the field's own buffer, not the
// one the dataset may have converted.
void TField::SetData(const TValueBuffer& Buffer, bool NativeFormat) {
    CheckDataSet();
    // Saved rather than simply reset afterwards, so that a write started from within another write
    // gives the outer one its buffer back.
    TValueBufferRef saved = FValueBuffer;
    // An empty buffer stands for null. The leading true keeps "null is being written" apart from
    // "nothing is being written", as both have null data.
    FValueBuffer = {true, Buffer.empty() ? nullptr : Buffer.data(), Buffer.size()};
    TFinally restore([&]() noexcept { FValueBuffer = saved; });
    FDataSet->SetFieldData(this, Buffer, NativeFormat);
}

void TField::SetData(const void* Buffer, bool NativeFormat) {
    CheckDataSet();
    TValueBufferRef saved = FValueBuffer;
    // A raw pointer has no size of its own; the field's data size is assumed, so Buffer must hold
    // that many bytes unless it is null.
    FValueBuffer = {true, Buffer, static_cast<std::size_t>(GetDataSize())};
    TFinally restore([&]() noexcept { FValueBuffer = saved; });
    FDataSet->SetFieldData(this, Buffer, NativeFormat);
}

// Calls OnValidate with the field switched over to the pending value. An exception from the
// handler passes on to the caller after the state has been restored.
void TField::RunValidate(TValueBufferRef Buffer) {
    if (!OnValidate.Assigned()) return;
    TValueBufferRef saved = FValueBuffer;
    // A buffer put there by SetData takes precedence; the argument serves when Validate is called
    // outside a write.
    if (!FValueBuffer.Assigned) FValueBuffer = Buffer;
    FValidating = true;
    TFinally restore([&] {
        FValidating = false;
        FValueBuffer = saved;
    });
    OnValidate(this);
}

void TField::Validate(const TValueBuffer& Buffer) {
    RunValidate({true, Buffer.empty() ? nullptr : Buffer.data(), Buffer.size()});
}

void TField::Validate(const void* Buffer) { RunValidate({true, Buffer, static_cast<std::size_t>(GetDataSize())}); }

// A variant in a field buffer holds a reference of its own: it is taken out when read and released
// after a write, so the buffer never outlives it. While validating, the buffer is the writer's and
// only a copy is taken.
bool TField::ReadVariant(Variant& Value, bool NativeFormat) {
    // The buffer is sized to hold a Variant itself rather than the value in it.
    TValueBufferLease lease = LeaseIOBuffer(sizeof(Variant));
    TValueBuffer& buffer = lease.Get();
    // A null value leaves Value untouched.
    if (!GetData(buffer, NativeFormat)) return false;
    if (FValidating) {
        Value = TDBBitConverter::UnsafeInToVariant(buffer);
        // The bytes are a plain copy of the writer's variant, without a reference of their own.
        // Zeroing them keeps a later user of the buffer from releasing what still belongs to the
        // writer.
        std::fill(buffer.begin(), buffer.end(), Byte{0});
    } else {
        Value = TDBBitConverter::UnsafeTakeVariant(buffer);
    }
    return true;
}

void TField::WriteVariant(const Variant& Value, bool NativeFormat) {
    TValueBufferLease lease = LeaseIOBuffer(sizeof(Variant));
    TValueBuffer& buffer = lease.Get();
    // Puts a reference into the buffer that ordinary destruction of the bytes would not release.
    TDBBitConverter::UnsafeFromVariant(Value, buffer);
    // Takes that reference out again once SetData has finished, also when it raises; without this
    // each write would leak one.
    TFinally restore([&] { TDBBitConverter::UnsafeTakeVariant(buffer); });
    SetData(buffer, NativeFormat);
}

// ---- Value ------------------------------------------------------------------------------------

void TField::AccessError(const char* TypeName) { DatabaseErrorFmt(SFieldAccessError, {GetDisplayName(), TypeName}); }

// Message must expect the offending text first and the field's name second.
void TField::ValueError(const char* Message, const String& Text) {
    DatabaseErrorFmt(Message, {Text, GetDisplayName()});
}

bool TField::GetIsNull() {
    // With an empty buffer no data is copied; just the answer whether there is a value comes back.
    // While validating, it tells whether the new value is null.
    TValueBuffer none;
    return !GetData(none);
}

// An empty buffer is how null is written, so clearing goes through the same path and validation as
// any other value.
void TField::Clear() { SetData(TValueBuffer()); }

// Copies the value, not the properties. It travels as a variant, so the two fields may be of
// different types, and a null source field clears this one.
void TField::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        Clear();
        return;
    }
    if (Is<TField>(Source)) {
        SetAsVariant(static_cast<TField*>(Source)->GetAsVariant());
        return;
    }
    inherited::Assign(Source);
}

// Text is the one reading with a default, the description of the class. The other typed accessors
// raise until a field class overrides them.
String TField::GetAsString() { return GetClassDesc(); }
void TField::SetAsString(const String&) { AccessError("String"); }
// The wide and ANSI forms convert from and to the UTF-8 String form, so overriding GetAsString and
// SetAsString serves all three.
WideString TField::GetAsWideString() { return UTF8ToWide(GetAsString()); }
void TField::SetAsWideString(const WideString& Value) { SetAsString(WideToUTF8(Value)); }
AnsiString TField::GetAsAnsiString() { return UTF8ToAnsi(GetAsString()); }
void TField::SetAsAnsiString(const AnsiString& Value) { SetAsString(AnsiToUTF8(Value)); }
Integer TField::GetAsInteger() { AccessError("Integer"); }
void TField::SetAsInteger(Integer) { AccessError("Integer"); }
Int64 TField::GetAsLargeInt() { AccessError("LargeInt"); }
void TField::SetAsLargeInt(Int64) { AccessError("LargeInt"); }
Double TField::GetAsFloat() { AccessError("Float"); }
void TField::SetAsFloat(Double) { AccessError("Float"); }
// The default goes through Double and keeps just the digits that a Double can hold.
Currency TField::GetAsCurrency() { return Currency::FromDouble(GetAsFloat()); }
void TField::SetAsCurrency(Currency Value) { SetAsFloat(Value.ToDouble()); }
bool TField::GetAsBoolean() { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
TDateTime TField::GetAsDateTime() { AccessError("TDateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("TDateTime"); }
Variant TField::GetAsVariant() { AccessError("Variant"); }
void TField::SetVarValue(const Variant&) { AccessError("Variant"); }

void TField::SetAsVariant(const Variant& Value) {
    // Null is turned into Clear here, so SetVarValue gets no null from this path.
    if (VarIsNull(Value))
        Clear();
    else
        SetVarValue(Value);
}

// The bytes of the value in the field's native layout.
TBytes TField::GetAsBytes() {
    // A null value gives an empty array rather than zeroed bytes.
    TBytes bytes(static_cast<std::size_t>(GetDataSize()));
    if (!GetData(bytes)) bytes.clear();
    return bytes;
}

void TField::SetAsBytes(const TBytes& Value) {
    auto size = static_cast<std::size_t>(GetDataSize());
    // The length must match exactly. For a field with a data size of 4, an empty array raises
    // rather than writing null; Clear does that.
    if (Value.size() != size)
        DatabaseErrorFmt(SFieldSizeMismatch, {GetDisplayName(), GetDataSize(), static_cast<Integer>(Value.size())});
    SetData(Value);
}

// The case of the result shows whether there is a value: a class named TMemoField gives "(Memo)"
// when null and "(MEMO)" otherwise.
String TField::GetClassDesc() {
    std::string_view name = ClassName();
    if (!name.empty() && name.front() == 'T') name.remove_prefix(1);
    // The suffix is compared without case and cut after the leading T, so "MemoField" becomes
    // "Memo"; a name without the suffix stays whole.
    if (name.size() >= 5 && SameText(name.substr(name.size() - 5), "Field")) name.remove_suffix(5);
    String desc = "(";
    desc.append(name).append(")");
    return GetIsNull() ? desc : AnsiUpperCase(desc);
}

// This default shows the same text for editing and display; a class that formats its display text
// has to look at the flag.
void TField::GetText(String& Text, bool) { Text = GetAsString(); }

// A handler replaces GetText altogether and starts from an empty text, so one that sets nothing
// yields an empty string. The false asks for the text to edit, where GetDisplayText passes true.
String TField::GetEditText() {
    String text;
    if (OnGetText.Assigned())
        OnGetText(this, text, false);
    else
        GetText(text, false);
    return text;
}

// With a handler assigned SetText is not called, so storing the value is up to the handler.
void TField::SetEditText(const String& Value) {
    if (OnSetText.Assigned())
        OnSetText(this, Value);
    else
        SetText(Value);
}

String TField::GetDisplayText() {
    String text;
    if (OnGetText.Assigned())
        OnGetText(this, text, true);
    else
        GetText(text, true);
    return text;
}

// ---- Identity and presentation ----------------------------------------------------------------

void TField::CheckInactive() {
    if (FDataSet != nullptr) FDataSet->CheckInactive();
}

// A plain field takes no size but 0; classes with a size must override this. CreateField passes
// the definition's size through here, so a size on a type without one raises.
void TField::CheckTypeSize(Integer Value) const {
    if (Value != 0) DatabaseError(SInvalidFieldSize);
}

void TField::SetSize(Integer Value) {
    // Both checks come before the assignment, so a refused size leaves the old one in place.
    CheckInactive();
    CheckTypeSize(Value);
    FSize = Value;
}

void TField::SetFieldName(const String& Value) {
    CheckInactive();
    // The duplicate check is skipped when only the case changes, since the search would find this
    // field itself. A field outside a collection is checked later, when it is attached.
    if (FFields != nullptr && !AnsiSameText(Value, FFieldName)) FFields->CheckFieldName(Value);
    FFieldName = Value;
    // A label that matches the new name is dropped, so that the label follows the name from then
    // on.
    if (FDisplayLabel == Value) FDisplayLabel.clear();
    if (FFields != nullptr) FFields->Changed();
}

// Names are joined from the outermost parent inwards: "City" inside "Address" gives
// "Address.City".
String TField::GetFullName() const {
    if (FParentField == nullptr) return FFieldName;
    return FParentField->GetFullName() + "." + FFieldName;
}

void TField::SetFieldKind(TFieldKind Value) {
    // Returning first lets the present kind be set again while the dataset is active.
    if (Value == FFieldKind) return;
    CheckInactive();
    FFieldKind = Value;
}

// All checks on the old and the new dataset run before anything is moved, so a refusal leaves the
// field where it was.
void TField::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet != nullptr) FDataSet->CheckInactive();
    if (Value != nullptr) {
        Value->CheckInactive();
        Value->GetFields()->CheckFieldName(FFieldName);
    }
    if (FFields != nullptr) FFields->Remove(this);
    // Attaching directly to a dataset makes this a top-level field, even if it was inside an
    // object field before.
    FParentField = nullptr;
    FDataSet = Value;
    // Add stores the new collection in FFields, which Remove has set to null.
    if (Value != nullptr) Value->GetFields()->Add(this);
}

// As in SetDataSet, the checks come first and the move after them.
void TField::SetParentField(TObjectField* Value) {
    if (Value == FParentField) return;
    if (FDataSet != nullptr) FDataSet->CheckInactive();
    if (Value != nullptr) {
        if (Value->GetDataSet() != nullptr) Value->GetDataSet()->CheckInactive();
        Value->GetFields()->CheckFieldName(FFieldName);
    }
    if (FFields != nullptr) FFields->Remove(this);
    FParentField = Value;
    if (Value != nullptr) {
        // The dataset is copied once, at this moment. A parent should therefore have its dataset
        // before fields are put into it.
        FDataSet = Value->GetDataSet();
        Value->GetFields()->Add(this);
    } else if (FDataSet != nullptr) {
        // Without a parent the field stays with its dataset and moves to the top level.
        FDataSet->GetFields()->Add(this);
    }
}

Integer TField::GetIndex() const { return FFields != nullptr ? FFields->IndexOf(const_cast<TField*>(this)) : -1; }

void TField::SetIndex(Integer Value) {
    if (FFields != nullptr) FFields->SetFieldIndex(this, Value);
}

void TField::PropertyChanged(bool LayoutAffected) {
    // An inactive dataset gets no notice, so setting up fields before opening causes no events.
    if (FDataSet != nullptr && FDataSet->GetActive())
        FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

// A label equal to the field name is no label of its own.
void TField::SetDisplayLabel(const String& Value) {
    String label = Value == FFieldName ? String() : Value;
    ChangeProperty(FDisplayLabel, label, true);
}

void TField::SetDisplayWidth(Integer Value) {
    ChangeProperty(FDisplayWidth, Value, true);
}

void TField::SetAlignment(TAlignment Value) {
    ChangeProperty(FAlignment, Value, false);
}

void TField::SetVisible(bool Value) {
    ChangeProperty(FVisible, Value, true);
}

void TField::SetReadOnly(bool Value) {
    ChangeProperty(FReadOnly, Value, true);
}

// A field number of 0 or less rules out changes. In dsSetKey the index fields alone can be edited,
// and there neither ReadOnly nor the dataset's CanModify counts, as what is typed is a search key.
bool TField::GetCanModify() const {
    if (FFieldNo <= 0 || FDataSet == nullptr) return false;
    if (FDataSet->GetState() == dsSetKey) return FIsIndexField;
    return !FReadOnly && FDataSet->GetCanModify();
}

void TField::Change() { OnChange(this); }

// Needs a dataset; unlike FocusControl, this does not test for one. The field travels as the
// event's Info number.
void TField::DataChanged() { FDataSet->DataEvent(deFieldChange, reinterpret_cast<NativeInt>(this)); }

void TField::FocusControl() {
    if (FDataSet == nullptr || !FDataSet->GetActive()) return;
    // Info is the address of this local pointer, so receivers can change it through the TField**
    // that TDataLink::FocusControl takes. It is valid during the call and must not be kept.
    TField* field = this;
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<NativeInt>(&field));
}

TComponent* TField::GetParentComponent() const {
    return FParentField != nullptr ? static_cast<TComponent*>(FParentField) : FDataSet;
}

void TField::SetParentComponent(TComponent* Value) {
    // While loading, the parent is attached by ReadState instead.
    if (GetComponentState().Contains(csLoading)) return;
    if (Is<TObjectField>(Value))
        SetParentField(static_cast<TObjectField*>(Value));
    else
        SetDataSet(As<TDataSet>(Value));
}

void TField::ReadState(TReader* Reader) {
    // The stored properties are read first, because attaching needs the field name and would
    // refuse an empty one.
    inherited::ReadState(Reader);
    TComponent* parent = Reader->GetParent();
    // A parent of any other kind is passed over and leaves the field unattached.
    if (Is<TObjectField>(parent))
        SetParentField(static_cast<TObjectField*>(parent));
    else if (Is<TDataSet>(parent))
        SetDataSet(static_cast<TDataSet*>(parent));
}

// ---- Lookup -----------------------------------------------------------------------------------

void TField::SetLookupDataSet(TDataSet* Value) {
    CheckInactive();
    // A field cannot look up in its own dataset. The null test lets the lookup be cleared on a
    // field that has no dataset.
    if (Value != nullptr && Value == FDataSet) DatabaseError(SCircularDataLink, this);
    // The notification request moves along with the pointer, so that Notification can drop it when
    // the lookup dataset is freed.
    if (FLookupDataSet != nullptr) FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TField::SetKeyFields(const String& Value) {
    CheckInactive();
    FKeyFields = Value;
}

void TField::SetLookupKeyFields(const String& Value) {
    CheckInactive();
    FLookupKeyFields = Value;
}

void TField::SetLookupResultField(const String& Value) {
    CheckInactive();
    FLookupResultField = Value;
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}

// The key fields must exist here, and with All the lookup dataset, opened for it, must hold the
// lookup keys and the result field.
void TField::ValidateLookupInfo(bool All) {
    // KeyFields is required in either case; with All, the lookup dataset, its keys and its result
    // field are too.
    if ((All && (FLookupDataSet == nullptr || FLookupKeyFields.empty() || FLookupResultField.empty())) ||
        FKeyFields.empty())
        DatabaseErrorFmt(SLookupInfoError, {GetDisplayName()});
    // Raises at the first missing name. The field must be in a collection by now, as FFields is
    // used without a test.
    FFields->CheckFieldNames(FKeyFields);
    if (!All) return;
    // Opened before the checks below, because they need the fields of the lookup dataset.
    FLookupDataSet->Open();
    FLookupDataSet->GetFields()->CheckFieldNames(FLookupKeyFields);
    // Called for its error when the name is missing; the field it returns is not needed.
    FLookupDataSet->FieldByName(FLookupResultField);
}

void TField::Bind(bool Binding) {
    if (Binding && FFieldKind == fkLookup) ValidateLookupInfo(true);
}

void TField::CalcLookupValue() {
    // With the lookup dataset missing or closed, the field keeps the value it had.
    if (FLookupDataSet == nullptr || !FLookupDataSet->GetActive()) return;
    // A null result clears the field by way of SetAsVariant.
    SetAsVariant(FLookupDataSet->Lookup(FLookupKeyFields, FDataSet->GetFieldValue(FKeyFields), FLookupResultField));
}

// ---- TFields ----------------------------------------------------------------------------------

void TFields::Create(TDataSet* ADataSet) {
    inherited::Create();
    FDataSet = ADataSet;
}

void TFields::Destroy() {
    Clear();
    inherited::Destroy();
}

// Does not check the name itself; SetDataSet calls CheckFieldName before it gets here.
void TFields::Add(TField* Field) {
    FList.push_back(Field);
    // The back pointer is set before Changed, so listeners find the field and its collection in
    // agreement.
    Field->FFields = this;
    Changed();
}

// Detaches the field without freeing it; a field that is not in this collection is ignored without
// a notice.
void TFields::Remove(TField* Field) {
    auto it = std::find(FList.begin(), FList.end(), Field);
    if (it == FList.end()) return;
    FList.erase(it);
    Field->FFields = nullptr;
    Changed();
}

// Frees the fields, last first; a field freed here does not close the dataset.
void TFields::Clear() {
    while (!FList.empty()) {
        TField* field = FList.back();
        // Off the list and unlinked before Free, so TField::Destroy does not call Remove on a
        // collection that is being emptied, and one notice at the end covers them all.
        FList.pop_back();
        field->FDataSet = nullptr;
        field->FFields = nullptr;
        field->Free();
    }
    Changed();
}

void TFields::Changed() {
    // A dataset in destruction is left alone; its flat list and its links may already be going
    // away.
    if (FDataSet != nullptr && !FDataSet->GetComponentState().Contains(csDestroying)) {
        // Marked stale before the event, so a listener that reads the flat list gets a rebuilt
        // one.
        if (FDataSet->GetFieldList() != nullptr) FDataSet->GetFieldList()->SetUpdated(false);
        FDataSet->DataEvent(deFieldListChange, 0);
    }
    OnChange(this);
}

TField* TFields::GetField(Integer Index) const {
    // Valid indexes run from 0 to GetCount() - 1; with no fields, every index raises.
    if (Index < 0 || Index >= GetCount()) DatabaseError(SFieldIndexError, FDataSet);
    return FList[static_cast<std::size_t>(Index)];
}

// Copies the value of the other field into the one at Index; the collection keeps its own field
// object.
void TFields::SetField(Integer Index, TField* Value) { GetField(Index)->Assign(Value); }

Integer TFields::IndexOf(TField* Field) const {
    auto it = std::find(FList.begin(), FList.end(), Field);
    return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

void TFields::SetFieldIndex(TField* Field, Integer Value) {
    Integer current = IndexOf(Field);
    if (current < 0) return;
    // Positions out of range move to the nearest end: with 5 fields, 9 becomes 4 and -1 becomes 0.
    Value = std::clamp(Value, 0, GetCount() - 1);
    if (Value == current) return;
    FList.erase(FList.begin() + current);
    // Value is the final position. Moving field 1 of 5 to 4 leaves four entries after the erase,
    // so inserting at 4 puts it last.
    FList.insert(FList.begin() + Value, Field);
    Field->PropertyChanged(true);
    Changed();
}

// Compares the fields' own names without case in this collection alone. Fields nested in object
// fields are not searched, and an unknown name gives null.
TField* TFields::FindField(const String& FieldName) const {
    for (TField* field : FList)
        if (AnsiSameText(field->GetFieldName(), FieldName)) return field;
    return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
    TField* field = FindField(FieldName);
    if (field == nullptr) DatabaseErrorFmt(SFieldNotFound, {FieldName}, FDataSet);
    return field;
}

TField* TFields::FieldByNumber(Integer FieldNo) const {
    for (TField* field : FList)
        if (field->GetFieldNo() == FieldNo) return field;
    return nullptr;
}

// To be called before a field joins or changes its name; a field already in the collection would
// be found as its own duplicate.
void TFields::CheckFieldName(const String& FieldName) const {
    if (FieldName.empty()) DatabaseError(SFieldNameMissing, FDataSet);
    if (FindField(FieldName) != nullptr) DatabaseErrorFmt(SDuplicateFieldName, {FieldName}, FDataSet);
}

void TFields::CheckFieldNames(const String& FieldNames) const {
    // For "Id; Name" the position goes from 0 to 3 and then to 8, the length, checking "Id" and
    // "Name". An empty list passes without a check.
    std::size_t pos = 0;
    while (pos < FieldNames.size()) FieldByName(ExtractFieldName(FieldNames, pos));
}

void TFields::GetFieldNames(TStrings* List) const {
    List->BeginUpdate();
    TFinally restore([&] { List->EndUpdate(); });
    List->Clear();
    for (TField* field : FList) List->Add(field->GetFieldName());
}

// ---- Flat lists -------------------------------------------------------------------------------

void TFlatList::Create(TDataSet* ADataSet) {
    inherited::Create();
    FDataSet = ADataSet;
}

// UpdateList reads the list's count while it rebuilds; the lock keeps that from starting another
// rebuild.
void TFlatList::Update() {
    // Rebuilding is put off until the list is read, so many field changes in a row cost one
    // rebuild.
    if (FLocked || GetUpdated()) return;
    {
        FLocked = true;
        TFinally restore([&] { FLocked = false; });
        UpdateList();
    }
    // Reached when the rebuild succeeded; after an exception the list stays stale and the next
    // read tries again.
    FUpdated = true;
}

Integer TFlatList::GetCount() const {
    // Reading the count can rebuild the list, so the const here covers the visible content and not
    // the stored entries.
    const_cast<TFlatList*>(this)->Update();
    return inherited::GetCount();
}

TObject* TFlatList::FindItem(const String& Name, bool MustExist) {
    // Brings the list up to date first, as the name may belong to a field added since the last
    // rebuild.
    Update();
    Integer index = IndexOf(Name);
    if (index >= 0) return GetObjects(index);
    if (MustExist) DatabaseErrorFmt(SFieldNotFound, {Name}, FDataSet);
    return nullptr;
}

namespace {

// Lists a parent before its children, going depth first. ADT and array fields are entered; the
// cast relies on their classes deriving from TObjectField.
void AddFieldsTo(TFieldList* List, TFields* Fields) {
    for (TField* field : *Fields) {
        List->AddObject(field->GetFullName(), field);
        if (field->GetDataType() == ftADT || field->GetDataType() == ftArray)
            AddFieldsTo(List, static_cast<TObjectField*>(field)->GetFields());
    }
}

}  // namespace

Integer TFieldList::IndexOfObject(TObject* AObject) const {
    // A stale list could miss a new field or still hold a removed one, so it is refreshed before
    // the search.
    const_cast<TFieldList*>(this)->Update();
    return inherited::IndexOfObject(AObject);
}

void TFieldList::UpdateList() {
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    // The list is rebuilt from nothing, as entries are not tracked one by one.
    Clear();
    AddFieldsTo(this, GetDataSet()->GetFields());
}

// ---- Names and classes ------------------------------------------------------------------------

String ExtractFieldName(const String& Fields, std::size_t& Pos) {
    // Without a further semicolon find returns npos, the largest value, and the minimum turns that
    // into the end of the string.
    std::size_t end = std::min(Fields.find(';', Pos), Fields.size());
    String name = Trim(std::string_view(Fields).substr(Pos, end - Pos));
    // Steps over the semicolon, or stops at the length, which ends the caller's loop. A trailing
    // semicolon as in "Id;" therefore yields no empty last name, whereas "A;;B" does yield one in
    // the middle.
    Pos = end < Fields.size() ? end + 1 : end;
    return name;
}

}  // namespace platform
