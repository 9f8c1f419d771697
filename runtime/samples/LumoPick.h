// Pick lists: a string list shown as a dataset, one record per line. TLumoPickList has one field
// that holds the whole line; TLumoPickText has two, the item and the text of a line, which the
// list's delimiter separates at its first occurrence. The record operations are answered from the
// list itself; sorting, filters, master and detail, packets and files are the engine's.
#pragma once

#include "lumo/platform/rtl/StringLists.h"
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

// The delimiter of the internal list: the escape character, which texts hardly ever hold.
inline constexpr char PickListDelimiter = '\x1B';

class TLumoPickList : public TLumoCustomData {
    LUMO_CLASS(TLumoPickList, TLumoCustomData)
public:
    void Create(platform::TComponent* AOwner) override;
    // Closes first, so that a packet file is saved from the list, then frees the internal list.
    void Destroy() override;

    // The list in use: the one assigned, else the internal list, made on first use with
    // PickListDelimiter as its delimiter and owned by the component.
    platform::TStrings* GetListInstance();
    // Only on a closed dataset. The component never frees an assigned list, and no notification
    // tells it that the list goes: assign nil before freeing it. After nil the next use makes a
    // new, empty internal list; assigning the list in use again keeps it, lines and ownership.
    // The field definitions stay.
    void SetListInstance(platform::TStrings* Value);

    const platform::String& GetListFieldName() const { return FListFieldName; }
    // Only on a closed dataset; an empty name becomes "Item". The next open builds the definitions
    // again, as after every change of a field name or size.
    void SetListFieldName(const platform::String& Value);
    bool IsListFieldNameStored() const;
    platform::Integer GetListFieldSize() const { return FListFieldSize; }
    // Only on a closed dataset; 0 or less becomes 20.
    void SetListFieldSize(platform::Integer Value);

    // There is always a list to read and write.
    bool GetDataReaded() override;
    bool GetDataStored() override;

protected:
    // Definitions already there go through the engine's steps; none yet come from the field
    // names and sizes.
    void InternalInitFieldDefs() override;
    void DoOnCountRecords(platform::Integer& Count) override;
    void DoOnDeleteRecord(platform::Integer Index) override;
    // The whole line, whatever the field.
    void DoOnGetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Data) override;
    // An empty line.
    void DoOnInsertRecord(platform::Integer Index) override;
    // The string form of Data becomes the line, whatever the field. A Null raises while
    // NullStrictConvert is on and leaves the line as it was; it stores an empty line while off.
    void DoOnSetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Data) override;
    // A string definition named ListFieldName of ListFieldSize characters.
    virtual void InitFieldDefsFromList();
    bool UsesLibraryComparisons() const override;

    // Frees the internal list, or forgets an assigned one; no list is held afterwards.
    void FreeListInstance();
    // A field name or size: only on a closed dataset, and the definitions are built again.
    template <class T>
    void SetFieldDefsProperty(T& Property, const T& Value);

private:
    platform::TStrings* FListInstance = nullptr;
    bool FListInternal = false;
    platform::String FListFieldName;
    platform::Integer FListFieldSize = 0;
};

class TLumoPickText : public TLumoPickList {
    LUMO_CLASS(TLumoPickText, TLumoPickList)
public:
    void Create(platform::TComponent* AOwner) override;

    const platform::String& GetTextFieldName() const { return FTextFieldName; }
    // Only on a closed dataset; an empty name becomes "Text".
    void SetTextFieldName(const platform::String& Value);
    bool IsTextFieldNameStored() const;
    platform::Integer GetTextFieldSize() const { return FTextFieldSize; }
    // Only on a closed dataset; 0 or less becomes 80.
    void SetTextFieldSize(platform::Integer Value);

protected:
    // The field named ListFieldName reads the item (the line before its first delimiter), the one
    // named TextFieldName the text (the rest after it); names compare exactly. Any other field
    // reads the whole line.
    void DoOnGetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Data) override;
    // The item or the text is replaced and the line joined again with the other part: a line
    // without a delimiter gains one. Any other field replaces the whole line. A Null raises while
    // NullStrictConvert is on and leaves the line as it was; while off it stores an empty part and
    // keeps the other.
    void DoOnSetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Data) override;
    // The item definition, then a string definition named TextFieldName of TextFieldSize.
    void InitFieldDefsFromList() override;

private:
    platform::String FTextFieldName;
    platform::Integer FTextFieldSize = 0;
};

// The unit's initialization: publishes the properties of both pick lists and registers them for
// streaming.
void InitializeLumoPickUnit();

}  // namespace lumo
