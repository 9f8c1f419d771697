// The pick lists: the record operations over the list's lines, the split and join of item and
// text, their field definitions and their published properties.
#include "lumo/runtime/samples/LumoPick.h"

#include <typeinfo>

#include "lumo/platform/rtl/Components.h"

using namespace platform;

namespace lumo {

namespace {

// These defaults serve Create, the fallback in the setters and the stored or default tests of the
// published properties. All three must agree, or a form file would leave out a value that Create
// does not set again.
constexpr const char* DefaultListFieldName = "Item";
constexpr Integer DefaultListFieldSize = 20;
constexpr const char* DefaultTextFieldName = "Text";
constexpr Integer DefaultTextFieldSize = 80;

// A line's item and text: before and after its first Delimiter. Without one the whole line is
// the item and the text is empty.
struct TPickLine {
    TPickLine(const String& Line, char Delimiter) {
        // With ';' as the delimiter, "a;b;c" is found at 1 and gives the item "a" and the text
        // "b;c"; ";b" gives an empty item and the text "b". When nothing is found, at is npos and
        // substr(0, npos) takes the whole line.
        std::size_t at = Line.find(Delimiter);
        Item = Line.substr(0, at);
        // The test is needed because npos + 1 wraps to 0, which would make the text a copy of the
        // whole line.
        if (at != String::npos) Text = Line.substr(at + 1);
    }

    String Item;
    String Text;
};

}  // namespace

// ---- TLumoPickList -------------------------------------------------------------------------------

void TLumoPickList::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // The fields are set directly, since the setters would also check the dataset's state and
    // clear its field definitions.
    FListFieldName = DefaultListFieldName;
    FListFieldSize = DefaultListFieldSize;
}

void TLumoPickList::Destroy() {
    // Closing has to come before the list goes: a record operation that ran later would call
    // GetListInstance and be answered from a new, empty list.
    if (GetActive()) Close();
    FreeListInstance();
    inherited::Destroy();
}

TStrings* TLumoPickList::GetListInstance() {
    if (FListInstance == nullptr) {
        TStringList* list = New<TStringList>();
        list->SetDelimiter(PickListDelimiter);
        FListInstance = list;
        // Marks the list as the component's own. It is set only here, and FreeListInstance frees a
        // list only while it is set.
        FListInternal = true;
    }
    return FListInstance;
}

void TLumoPickList::SetListInstance(TStrings* Value) {
    // Checked before the comparison, so that even assigning the list in use needs a closed
    // dataset.
    CheckInactive();
    // Without this return, assigning the internal list to itself would free it and then keep the
    // pointer to the freed object.
    if (Value == FListInstance) return;
    FreeListInstance();
    FListInstance = Value;
}

void TLumoPickList::FreeListInstance() {
    if (FListInternal) {
        // The flag must go with the list: SetListInstance stores the caller's list next, and a
        // flag left on would have that list freed as if it were internal.
        FListInternal = false;
        FreeAndNil(FListInstance);
    }
    // For an assigned list this is the only step: the pointer is dropped and the object stays with
    // its owner.
    FListInstance = nullptr;
}

// Defined in this source file, so only code here can instantiate it; both classes use it, for
// String and for Integer. The definitions are cleared even when the value does not change.
template <class T>
void TLumoPickList::SetFieldDefsProperty(T& Property, const T& Value) {
    CheckInactive();
    Property = Value;
    // An empty set of definitions is what sends InternalInitFieldDefs to InitFieldDefsFromList at
    // the next open.
    GetFieldDefs()->Clear();
}

void TLumoPickList::SetListFieldName(const String& Value) {
    SetFieldDefsProperty(FListFieldName, Value.empty() ? String(DefaultListFieldName) : Value);
}

bool TLumoPickList::IsListFieldNameStored() const { return FListFieldName != DefaultListFieldName; }

void TLumoPickList::SetListFieldSize(Integer Value) {
    SetFieldDefsProperty(FListFieldSize, Value <= 0 ? DefaultListFieldSize : Value);
}

// Asking is enough to create the internal list, so the answer is true even before any list was
// assigned.
bool TLumoPickList::GetDataReaded() { return GetListInstance() != nullptr; }

bool TLumoPickList::GetDataStored() { return GetListInstance() != nullptr; }

void TLumoPickList::InternalInitFieldDefs() {
    // Definitions that exist win over the name and size properties, which count only while there
    // are none.
    if (GetFieldDefs()->GetCount() > 0)
        inherited::InternalInitFieldDefs();
    else
        InitFieldDefsFromList();
}

void TLumoPickList::InitFieldDefsFromList() { GetFieldDefs()->Add(FListFieldName, ftString, FListFieldSize); }

void TLumoPickList::DoOnCountRecords(Integer& Count) { Count = GetListInstance()->GetCount(); }

void TLumoPickList::DoOnDeleteRecord(Integer Index) { GetListInstance()->Delete(Index); }

// The field is ignored here. TLumoPickText relies on that: it calls this method to get the whole
// line and then cuts it itself.
void TLumoPickList::DoOnGetFieldData(Integer Index, TField*, Variant& Data) {
    Data = Variant(GetListInstance()->GetStrings(Index));
}

// In TLumoPickText the new line has no delimiter yet. With ';', setting the item to "a" makes it
// "a;", and setting the text to "b" then makes it "a;b".
void TLumoPickList::DoOnInsertRecord(Integer Index) { GetListInstance()->Insert(Index, String()); }

void TLumoPickList::DoOnSetFieldData(Integer Index, TField*, const Variant& Data) {
    GetListInstance()->SetStrings(Index, Data.AsString());
}

// ---- TLumoPickText -------------------------------------------------------------------------------

void TLumoPickText::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FTextFieldName = DefaultTextFieldName;
    FTextFieldSize = DefaultTextFieldSize;
}

void TLumoPickText::SetTextFieldName(const String& Value) {
    SetFieldDefsProperty(FTextFieldName, Value.empty() ? String(DefaultTextFieldName) : Value);
}

bool TLumoPickText::IsTextFieldNameStored() const { return FTextFieldName != DefaultTextFieldName; }

void TLumoPickText::SetTextFieldSize(Integer Value) {
    SetFieldDefsProperty(FTextFieldSize, Value <= 0 ? DefaultTextFieldSize : Value);
}

void TLumoPickText::InitFieldDefsFromList() {
    // The inherited call comes first, so the item's definition precedes the text's.
    inherited::InitFieldDefsFromList();
    GetFieldDefs()->Add(FTextFieldName, ftString, FTextFieldSize);
}

void TLumoPickText::DoOnGetFieldData(Integer Index, TField* Field, Variant& Data) {
    // Data now holds the whole line. It is the input of the split below and also the final answer
    // for a field that is neither item nor text.
    inherited::DoOnGetFieldData(Index, Field, Data);
    const String& name = Field->GetFieldName();
    // The item is tested first, so if both field names are equal the field counts as the item,
    // here and in DoOnSetFieldData.
    bool isItem = name == GetListFieldName();
    if (!isItem && name != FTextFieldName) return;
    TPickLine line(Data.AsString(), GetListInstance()->GetDelimiter());
    Data = Variant(isItem ? line.Item : line.Text);
}

// The new part is taken as text before the line is read, so that a Null that may not convert
// leaves the line untouched.
void TLumoPickText::DoOnSetFieldData(Integer Index, TField* Field, const Variant& Data) {
    const String& name = Field->GetFieldName();
    bool isItem = name == GetListFieldName();
    if (!isItem && name != FTextFieldName) {
        inherited::DoOnSetFieldData(Index, Field, Data);
        return;
    }
    String value = Data.AsString();
    Variant stored;
    // The qualified call reads the whole line; the override of this class would return only one
    // part of it.
    inherited::DoOnGetFieldData(Index, Field, stored);
    // Taken from the list at each call, so an assigned list is split and joined by its own
    // delimiter and not by PickListDelimiter.
    char delimiter = GetListInstance()->GetDelimiter();
    TPickLine line(stored.AsString(), delimiter);
    // With ';' and the line "a;b;c", a new item "x" gives "x;b;c" and a new text "x" gives "a;x".
    // A text may hold the delimiter itself, because only the first one in a line separates.
    String joined = isItem ? value + delimiter + line.Text : line.Item + delimiter + value;
    inherited::DoOnSetFieldData(Index, Field, Variant(joined));
}

// ---- Published properties ------------------------------------------------------------------------

namespace {

void PublishPickListProperties() {
    // A name is written to a form file only when its Stored function finds it different from the
    // default, a size only when it differs from its Default value.
    Published<TLumoPickList>()
        .ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64)
        .Property("ListFieldName", &TLumoPickList::GetListFieldName, &TLumoPickList::SetListFieldName)
            .Stored(&TLumoPickList::IsListFieldNameStored)
        .Property("ListFieldSize", &TLumoPickList::GetListFieldSize, &TLumoPickList::SetListFieldSize)
            .Default(DefaultListFieldSize);
    TLumoPublished<TLumoPickList>()
        .Active().AutoCalcFields().DataAssign().DataFormat().DataPacket().DataStorage().DetailFields()
        .DefaultWidth().FileName().Filtered().IndexFieldNames().MasterFields().MasterSource().ObjectView()
        .ReadOnly().ZipFileName().ZipRetention()
        .AfterCancel().AfterClose().AfterDelete().AfterEdit().AfterInsert().AfterOpen().AfterPost()
        .AfterRefresh().AfterScroll().BeforeCancel().BeforeClose().BeforeDelete().BeforeEdit().BeforeInsert()
        .BeforeOpen().BeforePost().BeforeRefresh().BeforeScroll().OnCalcFields().OnDeleteError().OnEditError()
        .OnFilterRecord().OnNewRecord().OnPostError();
}

void PublishPickTextProperties() {
    Published<TLumoPickText>()
        .ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64)
        .Property("TextFieldName", &TLumoPickText::GetTextFieldName, &TLumoPickText::SetTextFieldName)
            .Stored(&TLumoPickText::IsTextFieldNameStored)
        .Property("TextFieldSize", &TLumoPickText::GetTextFieldSize, &TLumoPickText::SetTextFieldSize)
            .Default(DefaultTextFieldSize);
}

}  // namespace

void InitializeLumoPickUnit() {
    PublishPickListProperties();
    PublishPickTextProperties();
    RegisterClasses({TLumoPickList::ClassInfo(), TLumoPickText::ClassInfo()});
}

bool TLumoPickList::UsesLibraryComparisons() const {
    // typeid compares the exact class of the object, so a class derived from either of these
    // answers false unless it overrides this method.
    return typeid(*this) == typeid(TLumoPickList) || typeid(*this) == typeid(TLumoPickText);
}

}  // namespace lumo
