// The dataset's life: construction, opening and closing, states, notices and their events.
#include "lumo/platform/db/DataSet.h"

#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Lists.h"

namespace platform {

// ---- Field options -----------------------------------------------------------------------------

void TFieldOptions::Create(TDataSet* DataSet) {
    inherited::Create();
    FDataSet = DataSet;
}

// Copies only the mode; FDataSet stays, so the options still belong to their own dataset. A source
// of another class, or null, fails the cast and goes to the inherited method.
void TFieldOptions::Assign(TPersistent* Source) {
    if (auto* options = dynamic_cast<TFieldOptions*>(Source)) {
        FAutoCreateMode = options->FAutoCreateMode;
        return;
    }
    inherited::Assign(Source);
}

TPersistent* TFieldOptions::GetOwner() { return FDataSet; }

// ---- Construction ------------------------------------------------------------------------------

void TDataSet::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FFieldDefs = New<TFieldDefs>(this);
    FFieldDefList = New<TFieldDefList>(this);
    FFields = New<TFields>(this);
    FFieldList = NewOf<TFieldList>(GetFieldListClass(), this);
    FFieldOptions = New<TFieldOptions>(this);
    // By default nested datasets are created with the same class as this one; CreateNestedDataSet
    // reads this field.
    FNestedDataSetClass = ClassType();
}

// The order matters. Destroying comes first so that SetActive sees csDestroying and closes without
// events, and the dataset closes while its sources, fields and buffers still exist. Leaving the
// parent field and the sources then removes the pointers others hold to this object, before the
// lists it owns are freed.
void TDataSet::Destroy() {
    Destroying();
    Close();
    SetDataSetField(nullptr);
    while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
    // Persistent fields go too: a field lives no longer than its dataset.
    while (FFields != nullptr && FFields->GetCount() > 0) FFields->GetField(FFields->GetCount() - 1)->Free();
    SetBufListSize(0);
    FreeAndNil(FFieldOptions);
    FreeAndNil(FFieldList);
    FreeAndNil(FFields);
    FreeAndNil(FFieldDefList);
    FreeAndNil(FFieldDefs);
    FreeAndNil(FNestedDataSets);
    inherited::Destroy();
}

TClass TDataSet::GetFieldListClass() { return TFieldList::ClassInfo(); }

// ---- Opening and closing -----------------------------------------------------------------------

void TDataSet::Open() { SetActive(true); }

void TDataSet::Close() { SetActive(false); }

void TDataSet::SetActive(bool Value) {
    // While the component is being read from a stream, its other properties may not be set yet, so
    // the wish is only stored; Loaded acts on it.
    if (GetComponentState().Contains(csReading)) {
        FStreamedActive = Value;
        return;
    }
    if (GetActive() == Value) return;
    if (Value) {
        DoBeforeOpen();
        // The guard is set after BeforeOpen, so a handler that raises there leaves the dataset
        // untouched. From here on completion runs even if OpenCursor raises, except in dsOpening,
        // where whoever finishes the opening must call OpenCursorComplete.
        TFinally restore([&] { if (FState != dsOpening) OpenCursorComplete(); });
        OpenCursor(false);
        return;
    }
    bool destroying = GetComponentState().Contains(csDestroying);
    if (!destroying) DoBeforeClose();
    // The state changes before the cursor closes, so the data sources hear of the closing while
    // the buffers are still there.
    SetState(dsInactive);
    CloseCursor();
    if (!destroying) DoAfterClose();
}

// With InfoQuery only the field definitions are read and no open takes place. In dsOpening the
// call does nothing, because OpenCursorComplete does the opening later.
void TDataSet::OpenCursor(bool InfoQuery) {
    if (InfoQuery)
        InternalInitFieldDefs();
    else if (FState != dsOpening)
        DoInternalOpen();
}

void TDataSet::DoInternalOpen() {
    // Decided before InternalOpen, which may create fields itself; afterwards the count could no
    // longer tell whether there were persistent ones.
    FDefaultFields = GetFieldCount() == 0;
    InternalOpen();
    // Reached only if InternalOpen did not raise; OpenCursorComplete reads this flag to choose
    // between browsing and closing.
    FInternalOpenComplete = true;
    UpdateBufferCount();
    FBOF = true;
}

// Ends an open: a complete one enters browse mode and fires AfterOpen, a failed one closes again.
void TDataSet::OpenCursorComplete() {
    auto finish = [this] {
        if (FInternalOpenComplete) {
            SetState(dsBrowse);
            DoAfterOpen();
            if (!IsEmpty()) DoAfterScroll();
        } else {
            SetState(dsInactive);
            CloseCursor();
        }
    };
    // Runs finish even when the deferred open on the next line raises; the flag is then still
    // false and the cursor is closed again.
    TFinally restore([&] { finish(); });
    if (FState == dsOpening) DoInternalOpen();
}

// The record buffers go before the cursor closes: freeing them may still need the fields.
void TDataSet::CloseCursor() {
    // Cleared first, so that a later open counts as failed until its own InternalOpen has
    // returned.
    FInternalOpenComplete = false;
    ClearBuffers();
    SetBufListSize(0);
    FBufferCount = 0;
    InternalClose();
    // Reset after InternalClose, which can thus still tell default fields from persistent ones.
    FDefaultFields = false;
}

void TDataSet::InitFieldDefs() {
    if (IsCursorOpen()) {
        InternalInitFieldDefs();
        return;
    }
    // A closed dataset is opened for its definitions alone, and the guard closes the cursor again
    // whether or not reading them raised.
    TFinally restore([&] { CloseCursor(); });
    OpenCursor(true);
}

void TDataSet::OpenParentDataSet(TDataSet* ParentDataSet) {
    if (!ParentDataSet->IsCursorOpen()) ParentDataSet->Open();
}

void TDataSet::Loaded() {
    inherited::Loaded();
    try {
        if (FStreamedActive) SetActive(true);
    } catch (...) {
        // At design time a failed open is reported and loading goes on; at run time the exception
        // reaches the caller.
        if (!GetComponentState().Contains(csDesigning)) throw;
        InternalHandleException();
    }
}

void TDataSet::CheckInactive() {
    if (GetActive()) DatabaseError(SDataSetOpen, this);
}

// ---- States ------------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value) {
    if (FState == Value) return;
    FState = Value;
    // Each real change of state clears the modified mark; setting the current state again returns
    // above and keeps it.
    FModified = false;
    DataEvent(deUpdateState, 0);
}

// A temporary state is not announced; controls stay quiet until RestoreState.
TDataSetState TDataSet::SetTempState(TDataSetState Value) {
    // The caller must hand the returned state to RestoreState, also on failure, or the disable
    // count stays raised. Pairs may nest, since each keeps its own previous state.
    TDataSetState previous = FState;
    FState = Value;
    ++FDisableCount;
    return previous;
}

void TDataSet::RestoreState(TDataSetState Value) {
    FState = Value;
    --FDisableCount;
}

// ---- Controls and notices ----------------------------------------------------------------------

void TDataSet::DisableControls() {
    // Only the outermost call records the state and the event to send later; nested calls just
    // count.
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0) return;
    // After two DisableControls calls the first EnableControls takes the count from 2 to 1 and
    // returns; the second reaches 0 and announces.
    if (--FDisableCount != 0) return;
    if (FDisableState != FState) DataEvent(deUpdateState, 0);
    // If the dataset was closed and reopened in between, FDisableState has become dsInactive: the
    // sources get deUpdateState from the line above, but not the stored event.
    if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
}

// Every scroll sends these two; with no source and no nested dataset nobody hears them. The test
// comes before the dispatch's own work, so that such a notice returns at once.
void TDataSet::DataEvent(TDataEvent Event, NativeInt Info) {
    bool scrollNotice = Event == deCheckBrowseMode || Event == deDataSetScroll;
    if (scrollNotice && FDataSources.empty() && !HasNestedDataSets()) return;
    DispatchDataEvent(Event, Info);
}

void TDataSet::DispatchDataEvent(TDataEvent Event, NativeInt Info) {
    // Disabled controls and block reads silence only the sources; the bookkeeping in the switch
    // happens regardless.
    bool notify = !ControlsDisabled() && FState != dsBlockRead;
    switch (Event) {
        // For this event Info carries the TField pointer as an integer.
        case deFieldChange: AfterFieldChange(reinterpret_cast<TField*>(Info)); break;
        case deFieldListChange: FFieldList->SetUpdated(false); break;
        case dePropertyChange: FFieldDefs->SetUpdated(false); break;
        // Whether the list of nested datasets exists depends on who asked for it; only its entries
        // count, and a dataset without any skips the cursor update at every scroll.
        case deCheckBrowseMode:
            if (HasNestedDataSets()) CheckNestedBrowseMode();
            break;
        case deDataSetChange:
        case deDataSetScroll:
            if (HasNestedDataSets()) NotifyNestedDataSets();
            break;
        case deLayoutChange:
            FFieldList->SetUpdated(false);
            // Replaces the plain data change that EnableControls would send, so a layout change
            // made meanwhile is not lost.
            if (ControlsDisabled()) FEnableEvent = deLayoutChange;
            break;
        case deUpdateState:
            // Even with controls disabled the sources must learn that the dataset closed;
            // enabling the controls then announces the state anew.
            if (ControlsDisabled()) {
                Event = deDisabledStateChange;
                // Info becomes 1 for an open dataset and 0 for a closed one.
                Info = FState != dsInactive;
                notify = true;
                if (FState == dsInactive) FDisableState = dsInactive;
            }
            break;
        default: break;
    }
    if (notify && !FDataSources.empty()) NotifyDataSources(Event, Info);
}

// The sources as they were when the notice began hear it, even if one of them lets go meanwhile.
void TDataSet::NotifyDataSources(TDataEvent Event, NativeInt Info) {
    // The copy also keeps the loop valid when RemoveDataSource erases from FDataSources during a
    // notice.
    std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources) source->DataEvent(Event, Info);
}

void TDataSet::AfterFieldChange(TField* Field) {
    // Calculated and lookup fields hold derived values, so changing them does not mark the record
    // as modified.
    if (Field->GetFieldKind() == fkData || Field->GetFieldKind() == fkInternalCalc) SetModified(true);
    // In dsSetKey the buffer holds search values, so nothing is recalculated and the field's
    // Change is not called.
    if (FState == dsSetKey) return;
    if (Field->GetFieldKind() == fkData) {
        if (FInternalCalcFields)
            RefreshInternalCalcFields(ActiveBuffer());
        else if (FCalcFieldsSize != 0 && FAutoCalcFields)
            CalculateFields(ActiveBuffer());
    }
    // Comes last, so that code run by the change sees the recalculated fields.
    Field->Change();
}

void TDataSet::NotifyNestedDataSets() {
    // Brings the cursor to the current record before nested datasets react to the scroll; this is
    // skipped while inserting. Callers check HasNestedDataSets first, as the list may be null.
    if (FState != dsInsert) UpdateCursorPos();
    for (Integer i = 0; i < FNestedDataSets->GetCount(); ++i) {
        auto* nested = static_cast<TDataSet*>(FNestedDataSets->GetItems(i));
        if (nested->GetActive()) nested->DataEvent(deParentScroll, 0);
    }
}

void TDataSet::CheckNestedBrowseMode() {
    for (Integer i = 0; i < FNestedDataSets->GetCount(); ++i) {
        auto* nested = static_cast<TDataSet*>(FNestedDataSets->GetItems(i));
        if (nested->GetActive()) nested->CheckBrowseMode();
    }
}

// ---- Data sources and nested datasets ----------------------------------------------------------

void TDataSet::AddDataSource(TDataSource* DataSource) {
    FDataSources.push_back(DataSource);
    // The back pointer and the buffer count are set before the event, so the source already finds
    // its new dataset when it hears it.
    DataSource->FDataSet = this;
    UpdateBufferCount();
    DataSource->DataEvent(deUpdateState, 0);
}

void TDataSet::RemoveDataSource(TDataSource* DataSource) {
    // Cleared before the event, so that the source sees itself without a dataset.
    DataSource->FDataSet = nullptr;
    std::erase(FDataSources, DataSource);
    DataSource->DataEvent(deUpdateState, 0);
    UpdateBufferCount();
}

// True when following data sources and their datasets from DataSource on comes back to this
// dataset, directly or as the parent of a nested dataset on the way.
bool TDataSet::IsLinkedTo(TDataSource* DataSource) {
    while (DataSource != nullptr) {
        TDataSet* dataSet = DataSource->GetDataSet();
        if (dataSet == nullptr) return false;
        if (dataSet == this) return true;
        if (dataSet->GetDataSetField() != nullptr && dataSet->GetDataSetField()->GetDataSet() == this) return true;
        // Goes one master further up. If DataSource shows B and B's own source shows this dataset,
        // the second round returns true.
        DataSource = dataSet->GetDataSource();
    }
    return false;
}

bool TDataSet::HasNestedDataSets() const { return FNestedDataSets != nullptr && FNestedDataSets->GetCount() > 0; }

TList* TDataSet::GetNestedDataSets() {
    // Created on first request, so a list may exist and be empty; HasNestedDataSets therefore
    // checks the count too.
    if (FNestedDataSets == nullptr) FNestedDataSets = New<TList>();
    return FNestedDataSets;
}

// Moves this dataset from one parent field to another, or detaches it on null. Both checks come
// before any change, so a refused field leaves the old link intact. A non-null Value must already
// belong to a dataset.
void TDataSet::SetDataSetField(TDataSetField* Value) {
    if (Value == FDataSetField) return;
    if (Value != nullptr) {
        TDataSet* parent = Value->GetDataSet();
        if (parent == this || (parent->GetDataSource() != nullptr && parent->GetDataSource()->GetDataSet() == this))
            DatabaseError(SCircularDataLink, this);
        if (!InheritsFrom(parent->GetNestedDataSetClass()))
            DatabaseErrorFmt(SNestedDataSetClass, {parent->GetNestedDataSetClass()->ClassName()}, this);
    }
    if (GetActive()) Close();
    if (FDataSetField != nullptr) {
        TDataSetField* old = FDataSetField;
        // Cleared before the old field is told, so a call back into this method with null returns
        // at once.
        FDataSetField = nullptr;
        if (old->GetDataSet() != nullptr) old->GetDataSet()->GetNestedDataSets()->Remove(this);
        old->AssignNestedDataSet(nullptr);
    }
    FDataSetField = Value;
    if (Value != nullptr) {
        Value->GetDataSet()->GetNestedDataSets()->Add(this);
        Value->AssignNestedDataSet(this);
        // A nested dataset follows its parent: joined to an open one, it opens right away.
        if (Value->GetDataSet()->GetActive()) Open();
    }
}

TDataSet* TDataSet::CreateNestedDataSet(TDataSetField* DataSetField) {
    // The holder frees the new dataset if a later step raises; release then passes it to the
    // caller.
    TOwned<TDataSet> nested(NewOf<TDataSet>(FNestedDataSetClass, DataSetField));
    // Must precede the link to the field, which may open the dataset; SetObjectView raises on an
    // open one.
    nested->SetObjectView(true);
    nested->SetDataSetField(DataSetField);
    return nested.release();
}

void TDataSet::SetObjectView(bool Value) {
    CheckInactive();
    FObjectView = Value;
}

// ---- Filtering and searching (the descendant's record fetch applies the filter) ----------------

void TDataSet::SetFiltered(bool Value) { FFiltered = Value; }

void TDataSet::SetFilterText(const String& Value) { FFilterText = Value; }

// This base version searches nothing and reports no match; Lookup below likewise returns Null.
bool TDataSet::Locate(const String&, const Variant&, TLocateOptions) { return false; }

Variant TDataSet::Lookup(const String&, const Variant&, const String&) {
    return Null();
}

// ---- Events ------------------------------------------------------------------------------------

void TDataSet::FireEvent(const TDataSetNotifyEvent& Event) {
    if (Event.Assigned()) Event(this);
}

// SetActive calls this and DoBeforeClose before it changes anything, so a handler that raises
// prevents the opening or closing.
void TDataSet::DoBeforeOpen() { FireEvent(BeforeOpen); }
void TDataSet::DoAfterOpen() { FireEvent(AfterOpen); }
void TDataSet::DoBeforeClose() { FireEvent(BeforeClose); }
void TDataSet::DoAfterClose() { FireEvent(AfterClose); }
void TDataSet::DoBeforeInsert() { FireEvent(BeforeInsert); }
void TDataSet::DoAfterInsert() { FireEvent(AfterInsert); }
void TDataSet::DoBeforeEdit() { FireEvent(BeforeEdit); }
void TDataSet::DoAfterEdit() { FireEvent(AfterEdit); }
void TDataSet::DoBeforePost() { FireEvent(BeforePost); }
void TDataSet::DoAfterPost() { FireEvent(AfterPost); }
void TDataSet::DoBeforeCancel() { FireEvent(BeforeCancel); }
void TDataSet::DoAfterCancel() { FireEvent(AfterCancel); }
void TDataSet::DoBeforeDelete() { FireEvent(BeforeDelete); }
void TDataSet::DoAfterDelete() { FireEvent(AfterDelete); }
void TDataSet::DoBeforeScroll() { FireEvent(BeforeScroll); }
// Also called after an opening that found rows, following AfterOpen.
void TDataSet::DoAfterScroll() { FireEvent(AfterScroll); }
void TDataSet::DoBeforeRefresh() { FireEvent(BeforeRefresh); }
void TDataSet::DoAfterRefresh() { FireEvent(AfterRefresh); }
void TDataSet::DoOnCalcFields() { FireEvent(OnCalcFields); }
void TDataSet::DoOnNewRecord() { FireEvent(OnNewRecord); }

}  // namespace platform
