// Editing: a post writes the record into the source through the record operations, a failed
// insert is taken out of the source again, a delete reaches the source.
#include "lumo/platform/rtl/Lists.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

void TLumoCustomData::InternalEdit() { FModifiedFields.clear(); }

// A nested row is never inserted under a parent row that its source does not hold yet.
void TLumoCustomData::DoBeforeInsert() {
    inherited::DoBeforeInsert();
    if (GetDataSetField() != nullptr && FParentDataSet != nullptr && FParentDataSet->GetState() == dsInsert)
        FParentDataSet->Post();
}

// A new detail row takes the master's key values before OnNewRecord sees it; they are written like
// typed values and stored at the post.
void TLumoCustomData::DoOnNewRecord() {
    FModifiedFields.clear();
    if (FMasterDataLink->GetActive() && !GetMasterFields().empty())
        SetFieldValues(GetDetailFields(), FMasterDataLink->GetDataSet()->GetFieldValues(GetMasterFields()));
    inherited::DoOnNewRecord();
}

void TLumoCustomData::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
    if (Append) SetBookmarkFlag(Buffer, bfEOF);
    InternalPost();
}

void TLumoCustomData::InternalAddRecord(void* Buffer, bool Append) {
    InternalAddRecord(static_cast<TRecordBuffer>(Buffer), Append);
}

// Only the data fields written since the edit or insert began go to the source, in the order of
// their first write; an unfetched slot has nothing to write. True when the row may have to move in
// a sorted view.
bool TLumoCustomData::WriteModifiedFields(Integer RecIndex) {
    bool indexChanged = GetSorted() && FIndexFields->GetCount() == 0;
    // By index: a set handler that writes a field may add to the list while it runs.
    for (std::size_t i = 0; i < FModifiedFields.size(); ++i) {
        TField* field = FModifiedFields[i];
        if (GetSorted() && FIndexFields->IndexOf(field) >= 0) indexChanged = true;
        Variant value = FieldSlot(ActiveBuffer(), field);
        if (!VarIsEmpty(value)) RecordOperation([&] { DoOnSetFieldData(RecIndex, field, value); });
    }
    return indexChanged;
}

// A new row whose values fail is removed again at the same storage index; an edit is not undone.
void TLumoCustomData::InternalPost() {
    inherited::InternalPost();
    UpdateCursorPos();
    try {
        Integer recIndex = GetRecordIndex();
        bool inserting = GetState() == dsInsert;
        if (inserting) RecordOperation([&] { DoOnInsertRecord(recIndex); });
        bool indexChanged = false;
        try {
            indexChanged = WriteModifiedFields(recIndex);
        } catch (...) {
            if (inserting) RecordOperation([&] { DoOnDeleteRecord(recIndex); });
            throw;
        }
        if (inserting) ++FRecordCount;
        if (GetSorted()) {
            if (inserting)
                FIndexList->Insert(recIndex);
            else if (indexChanged)
                FIndexList->Modify(recIndex);
        }
        FDataChanged = FDataChanged || FFieldChange;
        FFieldChange = false;
    } catch (...) {
        CursorPosChanged();
        throw;
    }
}

void TLumoCustomData::Post() {
    CheckNoRecordOperation();
    inherited::Post();
}

void TLumoCustomData::Cancel() {
    CheckNoRecordOperation();
    inherited::Cancel();
}

void TLumoCustomData::Delete() {
    CheckNoRecordOperation();
    inherited::Delete();
}

void TLumoCustomData::InternalDelete() {
    Integer recIndex = GetRecordIndex();
    RecordOperation([&] { DoOnDeleteRecord(recIndex); });
    --FRecordCount;
    if (GetSorted()) FIndexList->Delete(recIndex);
    FDataChanged = true;
    FFieldChange = false;
}

}  // namespace lumo
