// The dataset's life: construction and destruction, the record operations and capability tests,
// the row count, opening and closing the cursor, and the reporting of exceptions.
#include "lumo/runtime/data/LumoData.h"

#include "lumo/platform/rtl/Lists.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SDataNotReaded = "Cannot perform this operation when dataset cannot being readed";
constexpr const char* SDataNotStored = "Cannot perform this operation when dataset cannot being stored";
constexpr const char* SInRecordOperation =
    "Cannot open, close, post, cancel, delete or change the sort order while a record handler of this dataset "
    "is running";

// A parent or master without a current row, or inserting one, leaves its dependent without rows.
bool HasNoCurrentRow(TDataSet* DataSet) { return DataSet->IsEmpty() || DataSet->GetState() == dsInsert; }

}  // namespace

void DoHandleException(TObject* Sender) {
    if (ApplicationHandleException != nullptr) ApplicationHandleException(Sender);
}

// ---- Construction and destruction ----------------------------------------------------------------

void TLumoCustomData::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // Null when a descendant chose another list class; FieldSlot then looks fields up through the
    // general list.
    FSlotList = dynamic_cast<TLumoFieldList*>(GetFieldList());
    FIndexFields = New<TList>();
    FMasterDataLink = New<TMasterDataLink>(this);
    FMasterDataLink->OnMasterChange = TNotifyEvent::Bind<&TLumoCustomData::MasterChanged>(this);
    FMasterDataLink->OnMasterDisable = TNotifyEvent::Bind<&TLumoCustomData::MasterDisabled>(this);
    // These three calls are virtual, so a descendant can supply its own classes; that works
    // because Create is an ordinary method that runs on the fully constructed object.
    FDataAssign = CreateDataAssign();
    FDataFormat = CreateDataFormat();
    FDataPacket = CreateDataPacket();
    FDataStorage = dsStrings;
    FOpeningFile = false;
    FAllowSaving = true;
    FFieldChange = false;
    FDataChanged = false;
    // ObjectView, DefaultWidth and ZipRetention start at the defaults that TLumoPublished
    // declares. Change both together, or form files will leave out values that a new object does
    // not have.
    SetObjectView(true);
    FDefaultWidth = 30;
    FZipRetention = -1;
}

void TLumoCustomData::Destroy() {
    // Closing comes first because it still uses the index list, the index fields and the master
    // link freed below.
    if (GetActive()) Close();
    FreeAndNil(FDataPacket);
    FreeAndNil(FDataFormat);
    FreeAndNil(FDataAssign);
    FreeAndNil(FMasterDataLink);
    FreeAndNil(FIndexFields);
    FreeAndNil(FIndexList);
    inherited::Destroy();
}

// ---- Record operations: each fires its event when a handler is assigned --------------------------

void TLumoCustomData::DoOnCountRecords(Integer& Count) {
    // Without a handler Count keeps the caller's value, which is 0 in CountRecords. The get and
    // compare operations likewise leave their result untouched.
    if (FOnCountRecords.Assigned()) FOnCountRecords(this, Count);
}

void TLumoCustomData::DoOnGetFieldData(Integer Index, TField* Field, Variant& Data) {
    if (FOnGetFieldData.Assigned()) FOnGetFieldData(this, Index, Field, Data);
}

void TLumoCustomData::DoOnSetFieldData(Integer Index, TField* Field, const Variant& Data) {
    if (FOnSetFieldData.Assigned()) FOnSetFieldData(this, Index, Field, Data);
}

void TLumoCustomData::DoOnInsertRecord(Integer Index) {
    if (FOnInsertRecord.Assigned()) FOnInsertRecord(this, Index);
}

void TLumoCustomData::DoOnDeleteRecord(Integer Index) {
    if (FOnDeleteRecord.Assigned()) FOnDeleteRecord(this, Index);
}

void TLumoCustomData::DoOnCompareRecords(Integer Index1, Integer Index2, Integer& Result) {
    if (FOnCompareRecords.Assigned()) FOnCompareRecords(this, Index1, Index2, Result);
}

void TLumoCustomData::DoOnCreateNestedDataSet(TDataSet* NestedDataSet, TDataSetField* DataSetField) {
    if (FOnCreateNested.Assigned()) FOnCreateNested(this, NestedDataSet, DataSetField);
}

// ---- Capability tests ----------------------------------------------------------------------------

bool TLumoCustomData::GetDataReaded() { return FOnCountRecords.Assigned() && FOnGetFieldData.Assigned(); }

bool TLumoCustomData::GetDataStored() {
    // Its own handlers, not GetDataReaded: a descendant's read test must not decide this one.
    return FOnCountRecords.Assigned() && FOnGetFieldData.Assigned() && FOnSetFieldData.Assigned() &&
           FOnInsertRecord.Assigned() && FOnDeleteRecord.Assigned();
}

void TLumoCustomData::CheckDataReaded() {
    if (!GetDataReaded()) DatabaseError(SDataNotReaded, this);
}

void TLumoCustomData::CheckDataStored() {
    if (!GetDataStored()) DatabaseError(SDataNotStored, this);
}

void TLumoCustomData::CheckNoRecordOperation() {
    // A counter rather than a flag, because a handler may read a field and so start another
    // operation inside the first; the refusal lasts until the outermost one ends.
    if (FRecordOperations > 0) DatabaseError(SInRecordOperation, this);
}

// ---- Row count -----------------------------------------------------------------------------------

bool TLumoCustomData::LinkedRowMissing() {
    if (FParentDataSet != nullptr && HasNoCurrentRow(FParentDataSet)) return true;
    return FMasterDataLink->GetActive() && HasNoCurrentRow(FMasterDataLink->GetDataSet());
}

Integer TLumoCustomData::CountRecords() {
    Integer count = 0;
    // The source is not asked at all here, so its handler never has to count for a parent or
    // master without a row.
    if (IsParentOrMasterWithoutRow()) return count;
    RecordOperation([&] { DoOnCountRecords(count); });
    return count;
}

void TLumoCustomData::SetRecordCount(Integer Value) {
    CheckInactive();
    // A count of -3, say, is kept as 0. The index list is updated afterwards because it takes its
    // size from this count.
    FRecordCount = Value < 0 ? 0 : Value;
    if (GetSorted()) FIndexList->Update();
}

// The count is kept as the source gives it, not through SetRecordCount.
void TLumoCustomData::RefreshDataSet() {
    if (!GetActive()) return;
    CheckBrowseMode();
    // The new count must be in place before the index is rebuilt, and the index before First
    // fetches a row through it.
    FRecordCount = CountRecords();
    if (GetSorted()) FIndexList->Update();
    First();
}

void TLumoCustomData::RefreshDataSetField() {
    if (!GetActive() || GetDataSetField() == nullptr) return;
    // Reopening runs OpenCursor and InternalOpen again, so the definitions, fields and count are
    // all taken anew.
    SetActive(false);
    SetActive(true);
}

// ---- Opening and closing -------------------------------------------------------------------------

void TLumoCustomData::OpenCursor(bool InfoQuery) {
    if (GetDataSetField() != nullptr) {
        FParentDataSet = As<TLumoCustomData>(GetDataSetField()->GetDataSet());
        // The parent must be open before the inherited call, which leads to InternalOpen, where
        // CountRecords asks the parent for its current row.
        OpenParentDataSet(FParentDataSet);
    }
    inherited::OpenCursor(InfoQuery);
    if (GetDataSetField() == nullptr && GetFieldDefs()->GetCount() == 0) {
        // The cursor is already open at this point, so it is closed before the error is raised. A
        // nested dataset is exempt from the test.
        CloseCursor();
        DatabaseError(SNoFieldsDefined, this);
    }
    if (GetNestedDataSets()->GetCount() > 0) DataEvent(deDataSetChange, 0);
}

// The cursor counts as open first, so that the update of the definitions asks for them directly
// instead of opening an information-only cursor.
void TLumoCustomData::InternalOpen() {
    FCursorOpen = true;
    SetRecordNumber(-1);
    SetBookmarkSize(sizeof(Integer));
    // Clearing the flag forces the update to rebuild the list even if it was current from an
    // earlier opening.
    GetFieldDefs()->SetUpdated(false);
    GetFieldDefs()->Update();
    GetFieldDefList()->SetUpdated(false);
    GetFieldDefList()->Update();
    CreateFields();
    // The result is ignored: the call only records the fingerprint that later layout changes are
    // compared with.
    FieldListChanged();
    BindFields(true);
    SetupIndexFields();
    // Taken after the fields exist, as each entry of the field list gets one variant behind the
    // record header: five entries make a header and five variants. FieldSlot rejects positions at
    // or above this count.
    FSlotCount = GetFieldList()->GetCount();
    FRecordSize = static_cast<Integer>(sizeof(TLumoRecordHeader) + FSlotCount * sizeof(Variant));
    if (FMasterDataLink->GetActive()) MasterDetail(true);
    // Last, because a sorted dataset orders its rows here and needs the index fields and value
    // slots set up above.
    SetRecordCount(CountRecords());
}

void TLumoCustomData::InternalClose() {
    // Empties the index list while the fields it compares by still exist.
    SetRecordCount(0);
    BindFields(false);
    DestroyFields();
    ClearIndexFields();
    FDetailValues = Unassigned();
    FDetailFilter = false;
    FCursorOpen = false;
}

void TLumoCustomData::CloseCursor() {
    inherited::CloseCursor();
    // Cleared only after the inherited close, so the parent link is still there while
    // InternalClose runs.
    FParentDataSet = nullptr;
}

void TLumoCustomData::InternalHandleException() { DoHandleException(this); }

}  // namespace lumo
