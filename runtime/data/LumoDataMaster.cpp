// Master-detail linking: the detail remembers the master's key values and filters the source rows
// by them in the record fetch; the master data link reports the master's moves and changes.
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

using namespace platform;

// ---- Link properties -----------------------------------------------------------------------------

// The link is gone only while the dataset is being destroyed.
TDataSource* TLumoCustomData::GetDataSource() const {
    return FMasterDataLink != nullptr ? FMasterDataLink->GetDataSource() : nullptr;
}

void TLumoCustomData::SetDataSource(TDataSource* Value) {
    if (IsLinkedTo(Value)) DatabaseError(SCircularDataLink, this);
    FMasterDataLink->SetDataSource(Value);
}

String TLumoCustomData::GetMasterFields() const { return FMasterDataLink->GetFieldNames(); }

// Names the link cannot resolve in the master let the master go before the error is raised.
void TLumoCustomData::SetMasterFields(const String& Value) {
    FDetailKeyFields.Fields.clear();  // DetailFields may follow: the link's change resolves them again
    try {
        FMasterDataLink->SetFieldNames(Value);
        // Own detail names equal to the master names: follow MasterFields again.
        if (!Value.empty() && Value == FDetailFields) FDetailFields.clear();
    } catch (...) {
        MasterDisabled(this);
        throw;
    }
}

String TLumoCustomData::GetDetailFields() const { return FDetailFields.empty() ? GetMasterFields() : FDetailFields; }

void TLumoCustomData::SetDetailFields(const String& Value) {
    if (Value == GetDetailFields()) return;
    FDetailFields = Value;
    FDetailKeyFields.Fields.clear();
    if (!FMasterDataLink->GetActive() || GetMasterFields().empty()) return;
    try {
        MasterChanged(this);
    } catch (...) {
        MasterDisabled(this);
        throw;
    }
}

// ---- The detail filter ---------------------------------------------------------------------------

// True when the filter went on or off, or took other values.
bool TLumoCustomData::MasterDetail(bool Enable) {
    if (!Enable) {
        if (!FDetailFilter) return false;
        FDetailValues = Unassigned();
        FDetailFilter = false;
        return true;
    }
    String masterFields = GetMasterFields();
    if (masterFields.empty()) return false;
    String detailFields = GetDetailFields();
    GetFields()->CheckFieldNames(detailFields);
    // Also with unchanged values: the detail names may have changed since.
    ResolveKeyFields(detailFields, FDetailKeyFields);
    Variant values = FMasterDataLink->GetDataSet()->GetFieldValue(masterFields);
    if (FDetailFilter && SameVarValues(values, FDetailValues)) return false;
    FDetailValues = std::move(values);
    FDetailFilter = true;
    return true;
}

// The resolved fields serve only while the filter is on: closing switches it off and may free them.
void TLumoCustomData::DetailFilter(bool& Accept) {
    bool resolved = FDetailFilter && !FDetailKeyFields.Fields.empty();
    Variant values = resolved ? KeyFieldValues(FDetailKeyFields) : GetFieldValue(GetDetailFields());
    Accept = SameVarValues(values, FDetailValues);
}

// ---- The link's handlers -------------------------------------------------------------------------

// Unchanged key values leave the detail on its row.
void TLumoCustomData::MasterChanged(TObject*) {
    if (!GetActive()) return;
    CheckBrowseMode();
    if (MasterDetail(true)) First();
}

// No activity test: on a closed dataset the browse-mode check raises the closed-dataset error.
void TLumoCustomData::MasterDisabled(TObject*) {
    CheckBrowseMode();
    if (MasterDetail(false)) Refresh();
}

void TLumoCustomData::CheckDetails() { MasterChanged(nullptr); }

}  // namespace lumo
