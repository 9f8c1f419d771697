/*
 * Carries state and change notices from a dataset through a data source to the links attached to
 * it, and edit requests and moves back the other way. The source mirrors the dataset's state, or
 * dsInactive when disabled or unconnected, and each link derives its active and editing flags from
 * that. A link also keeps a window, starting at FFirstRecord, into the dataset's ring of record
 * buffers, and shifts it as the ring scrolls. The master link uses the same notices to make a
 * detail dataset follow the fields of its master.
 */
#include "lumo/platform/db/DataSource.h"

#include <algorithm>

#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Lists.h"

namespace platform {

// ---- TDataSource -------------------------------------------------------------------------------

void TDataSource::Create(TComponent* AOwner) { inherited::Create(AOwner); }

void TDataSource::Destroy() {
    // Cleared first, so that the state change caused by detaching the dataset no longer reaches
    // the handler.
    OnStateChange = nullptr;
    SetDataSet(nullptr);
    while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
    inherited::Destroy();
}

void TDataSource::SetDataSet(TDataSet* ADataSet) {
    if (ADataSet == FDataSet) return;
    // Checked before the old dataset is let go, so a refused change leaves the present connection
    // as it was. FDataSet is not assigned in this method; it is left to the dataset's
    // RemoveDataSource and AddDataSource.
    if (IsLinkedTo(ADataSet)) DatabaseError(SCircularDataLink, this);
    if (FDataSet != nullptr) FDataSet->RemoveDataSource(this);
    if (ADataSet != nullptr) ADataSet->AddDataSource(this);
}

// Climbs from a detail to its master: the dataset's own data source, then that source's dataset,
// and so on. If dataset B takes its master through this source, connecting this source to B would
// close a loop, and the answer is true.
bool TDataSource::IsLinkedTo(TDataSet* ADataSet) {
    while (ADataSet != nullptr) {
        TDataSource* source = ADataSet->GetDataSource();
        if (source == nullptr) return false;
        if (source == this) return true;
        ADataSet = source->GetDataSet();
    }
    return false;
}

void TDataSource::SetEnabled(bool Value) {
    FEnabled = Value;
    UpdateState();
}

void TDataSource::Edit() {
    // Needs no null check: without a dataset UpdateState yields dsInactive, and the comparison
    // with dsBrowse fails.
    if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

void TDataSource::UpdateState() {
    SetState(FEnabled && FDataSet != nullptr ? FDataSet->GetState() : dsInactive);
}

// The links learn the new state first; a source that was inactive then reports a data change.
void TDataSource::SetState(TDataSetState Value) {
    if (FState == Value) return;
    TDataSetState prior = FState;
    // Stored before the links are told, because they read it back through GetState.
    FState = Value;
    NotifyLinks(deUpdateState, 0);
    // During destruction the links still hear of the change, but the event handlers do not.
    if (GetComponentState().Contains(csDestroying)) return;
    if (OnStateChange.Assigned()) OnStateChange(this);
    if (prior == dsInactive && OnDataChange.Assigned()) OnDataChange(this, nullptr);
}

void TDataSource::DataEvent(TDataEvent Event, NativeInt Info) {
    // Handled ahead of the dsInactive test below; otherwise an inactive source could not wake up
    // again.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (Event == deDisabledStateChange) {
        // The dataset closed while its controls were disabled.
        if (Info == 0) SetState(dsInactive);
        return;
    }
    if (FState == dsInactive) return;
    NotifyLinks(Event, Info);
    switch (Event) {
        case deFieldChange:
            if (OnDataChange.Assigned()) OnDataChange(this, reinterpret_cast<TField*>(Info));
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange.Assigned()) OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData.Assigned()) OnUpdateData(this);
            break;
        default: break;
    }
}

// Links that are no controls (master links among them) hear a notice before the controls do.
void TDataSource::NotifyLinks(TDataEvent Event, NativeInt Info) {
    // Works on a copy, since a link's reaction may attach or detach links and so change FDataLinks
    // during the loop.
    std::vector<TDataLink*> links = FDataLinks;
    for (bool visual : {false, true})
        for (TDataLink* link : links)
            if (link->FVisualControl == visual) link->DataEvent(Event, Info);
}

void TDataSource::AddDataLink(TDataLink* DataLink) {
    FDataLinks.push_back(DataLink);
    DataLink->FDataSource = this;
    // The ring grows to the new link's window first, so that UpdateRange sees the final buffer
    // count when UpdateState activates the link.
    if (FDataSet != nullptr) FDataSet->UpdateBufferCount();
    DataLink->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* DataLink) {
    // With the source gone, UpdateState below turns the link inactive. The link must also be out
    // of the list before UpdateBufferCount, or its window would still count towards the size of
    // the ring.
    DataLink->FDataSource = nullptr;
    std::erase(FDataLinks, DataLink);
    DataLink->UpdateState();
    if (FDataSet != nullptr) FDataSet->UpdateBufferCount();
}

// ---- TDataLink ---------------------------------------------------------------------------------

void TDataLink::Create() { inherited::Create(); }

void TDataLink::Destroy() {
    // With the flags already false, detaching finds no change of state and so calls neither
    // ActiveChanged nor EditingChanged on a link being destroyed. The fixed mark has to go too, or
    // SetDataSource would raise an error.
    FActive = false;
    FEditing = false;
    FDataSourceFixed = false;
    SetDataSource(nullptr);
    inherited::Destroy();
}

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSourceFixed) DatabaseError(SDataSourceChange, Value);
    if (FDataSource != nullptr) FDataSource->RemoveDataLink(this);
    if (Value != nullptr) Value->AddDataLink(this);
}

TDataSet* TDataLink::GetDataSet() const { return FDataSource != nullptr ? FDataSource->GetDataSet() : nullptr; }

void TDataLink::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::SetBufferCount(Integer Value) {
    if (FBufferCount == Value) return;
    FBufferCount = Value;
    if (!FActive) return;
    // Adjusted before the resize because the dataset reads FFirstRecord to decide which records a
    // shrinking ring keeps, and again afterwards because the ring may have a new size. An inactive
    // link just stores the count.
    UpdateRange();
    GetDataSet()->UpdateBufferCount();
    UpdateRange();
}

// Without a dataset a link sees no records.
Integer TDataLink::GetActiveRecord() const {
    TDataSet* dataSet = GetDataSet();
    if (dataSet == nullptr || FDataSource->GetState() == dsSetKey) return 0;
    // Turns a ring index into a row of the window: active record 7 with first record 5 is row 2.
    return dataSet->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(Integer Value) {
    TDataSet* dataSet = GetDataSet();
    // Moves the active record directly, without scroll events or fetching, so Value has to be a
    // row that holds a record.
    if (dataSet != nullptr && FDataSource->GetState() != dsSetKey) dataSet->FActiveRecord = Value + FFirstRecord;
}

Integer TDataLink::GetRecordCount() const {
    TDataSet* dataSet = GetDataSet();
    if (dataSet == nullptr) return 0;
    if (FDataSource->GetState() == dsSetKey) return 1;
    return std::min(dataSet->FRecordCount, FBufferCount);
}

bool TDataLink::GetBof() const { return GetDataSet() == nullptr || GetDataSet()->GetBof(); }

bool TDataLink::GetEof() const { return GetDataSet() == nullptr || GetDataSet()->GetEof(); }

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource != nullptr) FDataSource->Edit();
    // Answers the flag that SetEditing keeps as the state notices arrive, so a refused edit gives
    // false and a link already editing gives true.
    return FEditing;
}

void TDataLink::UpdateRecord() {
    // While this is set, DataEvent drops field and record changes, so the link's own writes do not
    // come back to it as news.
    FUpdating = true;
    TFinally restore([&] { FUpdating = false; });
    UpdateData();
}

Integer TDataLink::MoveBy(Integer Distance) { return GetDataSet() != nullptr ? GetDataSet()->MoveBy(Distance) : 0; }

void TDataLink::UpdateState() {
    bool active = FDataSource != nullptr && FDataSource->GetState() != dsInactive;
    SetActive(active);
    SetEditing(active && dsEditModes.Contains(FDataSource->GetState()) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    if (Value)
        UpdateRange();
    else
        FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
    if (FEditing == Value) return;
    FEditing = Value;
    EditingChanged();
}

// Keeps the link's window inside the ring and around the active record.
void TDataLink::UpdateRange() {
    TDataSet* dataSet = GetDataSet();
    // The bounds keep the active record visible. With a ring of 10, a window of 4 and active
    // record 7, low is 4 and high is 6, so a first record of 0 becomes 4.
    Integer low = std::max(0, dataSet->FActiveRecord - FBufferCount + 1);
    Integer high = std::min(std::max(0, dataSet->FBufferCount - FBufferCount), dataSet->FActiveRecord);
    if (FFirstRecord < low) FFirstRecord = low;
    if (FFirstRecord > high) FFirstRecord = high;
    // Steps back one record if the active one still fits: in the same case a first record of 6
    // becomes 5.
    if (FFirstRecord != 0 && dataSet->FActiveRecord - FFirstRecord < FBufferCount - 1) --FFirstRecord;
}

// Moves the window with the ring's shift, then as far as it takes to show the active record;
// answers that last distance.
Integer TDataLink::FollowActiveRecord(Integer Shift) {
    // With a window of 4, first record 3, a shift of -1 and active record 6, the window becomes 2
    // to 5; the active record lies 1 beyond it, so the first record ends at 3 and the answer is 1.
    Integer first = FFirstRecord + Shift;
    Integer last = first + FBufferCount - 1;
    Integer active = GetDataSet()->FActiveRecord;
    Integer distance = active > last ? active - last : active < first ? active - first : 0;
    FFirstRecord = first + distance;
    return distance;
}

void TDataLink::DataEvent(TDataEvent Event, NativeInt Info) {
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (Event) {
        case deFieldChange:
        case deRecordChange:
            if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
            break;
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange: {
            // Info is the ring's shift here, but a field pointer in the cases above. In dsSetKey
            // the window stays where it is.
            Integer distance = FDataSource->GetState() == dsSetKey ? 0 : FollowActiveRecord(static_cast<Integer>(Info));
            if (Event == deDataSetChange)
                DataSetChanged();
            else if (Event == deDataSetScroll)
                DataSetScrolled(distance);
            else
                LayoutChanged();
            break;
        }
        case deUpdateRecord: UpdateRecord(); break;
        case deCheckBrowseMode: CheckBrowseMode(); break;
        case deFocusControl: FocusControl(reinterpret_cast<TField**>(Info)); break;
        default: break;
    }
}

// ---- TMasterDataLink ---------------------------------------------------------------------------

void TMasterDataLink::Create(TDataSet* ADataSet) {
    inherited::Create();
    // This is the detail dataset; the inherited GetDataSet answers the master, reached through the
    // data source.
    FDataSet = ADataSet;
    FFields = New<TList>();
}

void TMasterDataLink::Destroy() {
    // FFields outlives the inherited part, which still detaches the link.
    inherited::Destroy();
    FreeAndNil(FFields);
}

void TMasterDataLink::SetFieldNames(const String& Value) {
    if (FFieldNames == Value) return;
    FFieldNames = Value;
    ActiveChanged();
}

// Resolves the field names in the master; an active detail then follows the master or, without a
// resolved master, lets it go.
void TMasterDataLink::ActiveChanged() {
    FFields->Clear();
    if (GetActive()) {
        try {
            GetDataSet()->GetFieldList(FFields, FFieldNames);
        } catch (...) {
            // GetFieldList may have added some names before it failed; a partial list must not
            // pass for a resolved master.
            FFields->Clear();
            throw;
        }
    }
    if (!FDataSet->GetActive() || FDataSet->GetComponentState().Contains(csDestroying)) return;
    if (GetActive() && FFields->GetCount() > 0)
        DoMasterChange();
    else
        DoMasterDisable();
}

void TMasterDataLink::CheckBrowseMode() {
    if (FDataSet->GetActive()) FDataSet->CheckBrowseMode();
}

// A new layout may have replaced the master's fields, so the names are resolved again.
void TMasterDataLink::LayoutChanged() { ActiveChanged(); }

void TMasterDataLink::RecordChanged(TField* Field) {
    if (GetDataSource()->GetState() == dsSetKey || !FDataSet->GetActive() || FFields->GetCount() == 0) return;
    // A null field stands for the whole record; a change to a field that is not among the linking
    // ones leaves the detail alone.
    if (Field == nullptr || FFields->IndexOf(Field) >= 0) DoMasterChange();
}

void TMasterDataLink::DoMasterChange() {
    if (OnMasterChange.Assigned()) OnMasterChange(this);
}

void TMasterDataLink::DoMasterDisable() {
    if (OnMasterDisable.Assigned()) OnMasterDisable(this);
}

}  // namespace platform
