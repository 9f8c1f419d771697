// Members whose behaviour has not been built yet: sorting, locating, master-detail filtering, blob
// streams, data packets and packet files. Each raises the abstract-method error until it is, except
// the few that must already answer for the cursor to open and close (they do nothing or give what
// the dataset holds).
#include "platform/rtl/Lists.h"
#include "runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

// ---- Sort order ----------------------------------------------------------------------------------

Integer TLumoCustomData::CompareRecords(Integer Index1, Integer Index2) { AbstractError(); }
Integer TLumoCustomData::CompareValues(const Variant& Value1, const Variant& Value2) { AbstractError(); }
TLumoIndexList* TLumoCustomData::CreateIndexList() { AbstractError(); }
// Nothing to resolve while IndexFieldNames cannot be set.
void TLumoCustomData::SetupIndexFields() {}
void TLumoCustomData::ClearIndexFields() {
    FIndexFields->Clear();
    FIndexDescFields = 0;
}
Integer TLumoCustomData::GetIndexFieldCount() const { return FIndexFields->GetCount(); }
String TLumoCustomData::GetIndexFieldNames() const { return FIndexFieldNames; }
void TLumoCustomData::SetIndexFieldNames(const String& Value) { AbstractError(); }
TField* TLumoCustomData::GetIndexField(Integer Index) const { AbstractError(); }
void TLumoCustomData::SetIndexField(Integer Index, TField* Value) { AbstractError(); }
bool TLumoCustomData::GetIndexDescField(Integer Index) const { AbstractError(); }
void TLumoCustomData::SetIndexDescField(Integer Index, bool Value) { AbstractError(); }
void TLumoCustomData::SetSorted(bool Value) { AbstractError(); }
void TLumoCustomData::SetReversed(bool Value) { AbstractError(); }

// ---- Filtering, locate and lookup ----------------------------------------------------------------

void TLumoCustomData::LocateFilter(bool& Accept) { AbstractError(); }
bool TLumoCustomData::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    AbstractError();
}
Variant TLumoCustomData::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    AbstractError();
}
bool TLumoCustomData::FindRecord(bool Restart, bool GoForward) { AbstractError(); }
// The framework's flag only, which the record fetch already honours.
void TLumoCustomData::SetFiltered(bool Value) { inherited::SetFiltered(Value); }

// ---- Master and detail ---------------------------------------------------------------------------

TDataSource* TLumoCustomData::GetDataSource() {
    return FMasterDataLink != nullptr ? FMasterDataLink->GetDataSource() : nullptr;
}
TDataSource* TLumoCustomData::GetMasterSource() const {
    return FMasterDataLink != nullptr ? FMasterDataLink->GetDataSource() : nullptr;
}
void TLumoCustomData::SetDataSource(TDataSource* Value) { AbstractError(); }
String TLumoCustomData::GetMasterFields() const { return FMasterDataLink->GetFieldNames(); }
void TLumoCustomData::SetMasterFields(const String& Value) { AbstractError(); }
String TLumoCustomData::GetDetailFields() const { return FDetailFields.empty() ? GetMasterFields() : FDetailFields; }
void TLumoCustomData::SetDetailFields(const String& Value) { AbstractError(); }
void TLumoCustomData::DetailFilter(bool& Accept) { AbstractError(); }
void TLumoCustomData::MasterChanged(TObject* Sender) { AbstractError(); }
bool TLumoCustomData::MasterDetail(bool Enable) { AbstractError(); }
void TLumoCustomData::MasterDisabled(TObject* Sender) { AbstractError(); }
void TLumoCustomData::CheckDetails() { AbstractError(); }

// ---- Blob streams --------------------------------------------------------------------------------

TStream* TLumoCustomData::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
    As<TBlobField>(Field);
    AbstractError();
}

// ---- Data format and data packet -----------------------------------------------------------------

TLumoDataAssign* TLumoCustomData::CreateDataAssign() { return nullptr; }
TLumoDataFormat* TLumoCustomData::CreateDataFormat() { return nullptr; }
TLumoDataPacket* TLumoCustomData::CreateDataPacket() { return nullptr; }
void TLumoCustomData::SetDataAssign(TLumoDataAssign* Value) { AbstractError(); }
bool TLumoCustomData::IsDataAssignStored() const { return FDataAssign != nullptr && FDataAssign->GetCount() > 0; }
void TLumoCustomData::SetDataFormat(TLumoDataFormat* Value) { AbstractError(); }
void TLumoCustomData::SetDataPacket(TLumoDataPacket* Value) { AbstractError(); }
bool TLumoCustomData::IsDataPacketStored() const { return FDataPacket != nullptr && FDataPacket->GetCount() > 0; }

// ---- Packet text ---------------------------------------------------------------------------------

void TLumoCustomData::AssignDataPacket(TDataSet* DataSet) { AbstractError(); }
void TLumoCustomData::AssignDataSet(TDataSet* DataSet, bool Append) { AbstractError(); }
void TLumoCustomData::GetAssignFieldList(TDataSet* DataSet, TList* TargetList, TList* SourceList) { AbstractError(); }
void TLumoCustomData::GetLoadFieldList(TList* List) { AbstractError(); }
String TLumoCustomData::GetLoadFieldText(String& Line) { AbstractError(); }
void TLumoCustomData::GetSaveFieldList(TList* List) { AbstractError(); }
String TLumoCustomData::GetSaveFieldText(const String& Value) { AbstractError(); }
void TLumoCustomData::LoadDataPacket(bool Append) { AbstractError(); }
void TLumoCustomData::SaveDataPacket(bool Sorted) { AbstractError(); }
void TLumoCustomData::ClearDataPacket() { AbstractError(); }
void TLumoCustomData::ClearDataSet() { AbstractError(); }
void TLumoCustomData::LoadFromDataSet(TDataSet* DataSet, bool Append) { AbstractError(); }
void TLumoCustomData::SaveToDataPacket(TDataSet* DataSet) { AbstractError(); }

// ---- Packet files --------------------------------------------------------------------------------

void TLumoCustomData::LoadFromFile(const String& FileName, bool Append) { AbstractError(); }
void TLumoCustomData::SaveToFile(const String& FileName, bool Sorted) { AbstractError(); }
void TLumoCustomData::SetFileName(const String& Value) { AbstractError(); }
void TLumoCustomData::SetZipFileName(const String& Value) { AbstractError(); }
void TLumoCustomData::SetZipRetention(Integer Value) { AbstractError(); }
// No packet file is loaded yet: only the framework's after-open step.
void TLumoCustomData::DoAfterOpen() { inherited::DoAfterOpen(); }
// No packet file is saved yet: only the framework's activation.
void TLumoCustomData::SetActive(bool Value) { inherited::SetActive(Value); }

}  // namespace lumo
