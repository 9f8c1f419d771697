// The data list: resolving its list from a component and a path, the candidate paths, and
// re-resolving whenever the component, the path or the provider changes.
#include <algorithm>

#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

// Null counts as "no", so the result of GetPropInfo for an unknown name can be passed in
// unchecked.
bool IsClassProperty(PPropInfo Info) { return Info != nullptr && Info->PropType->Kind == tkClass; }

// A plain persistent object: the candidate walk descends into it.
bool IsWalkedClass(TClass Class) {
    // The excluded classes end the descent only. AddCandidates adds a property's name before it
    // asks this, so a component, a string list or a collection can still be a candidate itself.
    return Class->InheritsFrom(TPersistent::ClassInfo()) && !Class->InheritsFrom(TComponent::ClassInfo()) &&
           !Class->InheritsFrom(TStrings::ClassInfo()) && !Class->InheritsFrom(TWideStrings::ClassInfo()) &&
           !Class->InheritsFrom(TCollection::ClassInfo());
}

// The objects on the way from the component are skipped, so a cycle of objects referring to each
// other ends the walk.
void AddCandidates(TStrings* List, TObject* Instance, const String& Prefix, TClass DataClass,
                   std::vector<TObject*>& Path) {
    // The null test also serves the recursion, which passes a property's value on unchecked.
    // Objects are compared by identity and only along the current branch, so an object reached by
    // two separate branches is listed under both names.
    if (Instance == nullptr || std::ranges::find(Path, Instance) != Path.end()) return;
    Path.push_back(Instance);
    // Path is shared by the whole recursion, so the entry must go on each exit, also when a
    // property getter throws.
    TFinally leave([&Path] { Path.pop_back(); });
    for (PPropInfo info : GetPropList(Instance)) {
        if (!IsClassProperty(info)) continue;
        String name = Prefix + info->Name;
        TClass declared = info->PropType->TypeData.ClassType;
        TObject* value = GetObjectProp(Instance, info);
        // The class test looks at the declared class, not at the value's: a property declared as a
        // base class is left out even when it holds a DataClass object. A null DataClass accepts
        // each class property that has a value.
        if ((DataClass == nullptr || declared->InheritsFrom(DataClass)) && value != nullptr) List->Add(name);
        // The prefix grows with each level: property Items of the object in property Options is
        // listed as "Options.Items".
        if (IsWalkedClass(declared)) AddCandidates(List, value, name + ".", DataClass, Path);
    }
}

}  // namespace

void TLumoCustomDataList::Destroy() {
    if (GetActive()) Close();
    SetListComponent(nullptr);
    inherited::Destroy();
}

bool TLumoCustomDataList::IsDesignTime() const {
    // Loading and destroying are excluded, so UpdateInstance neither proposes nor clears a path at
    // these stages on the strength of this test.
    TComponentState state = GetComponentState();
    return state.Contains(csDesigning) && !state.Contains(csLoading) && !state.Contains(csDestroying);
}

bool TLumoCustomDataList::IsOfDataClass(const TObject* Object) const {
    // Without a provider, or with one that names no data class, any non-null object passes.
    TClass dataClass = GetDataProvider() != nullptr ? GetDataProvider()->GetDataClass() : nullptr;
    return Object != nullptr && (dataClass == nullptr || Object->InheritsFrom(dataClass));
}

bool TLumoCustomDataList::FindPathInstance(TObject*& Instance, String& PropName) {
    // Both parameters are changed on the way, even when the walk fails, so callers pass copies.
    // "A.B.C" steps to the object in A and leaves "B.C", then to the object in B and leaves "C";
    // with no dot left it returns true, Instance being the owner of C. A null object on the way
    // ends the loop with false.
    for (std::size_t dot; Instance != nullptr; PropName.erase(0, dot + 1)) {
        dot = PropName.find('.');
        if (dot == String::npos) return true;
        PPropInfo info = GetPropInfo(Instance->ClassType(), std::string_view(PropName).substr(0, dot));
        if (!IsClassProperty(info)) return false;
        Instance = GetObjectProp(Instance, info);
    }
    return false;
}

TObject* TLumoCustomDataList::GetListInstance() {
    if (GetDataProvider() == nullptr) return nullptr;
    // An empty path stands for the component itself.
    if (FListPropName.empty()) return IsOfDataClass(FListComponent) ? FListComponent : nullptr;
    TObject* instance = FListComponent;
    String name = FListPropName;
    if (!FindPathInstance(instance, name)) return nullptr;
    // FindPathInstance has left the last name and the object that owns it. A class property is
    // read directly; a name that is unknown or of another kind goes to TLumoPropertyList.
    if (PPropInfo info = GetPropInfo(instance->ClassType(), name); IsClassProperty(info)) {
        TObject* value = GetObjectProp(instance, info);
        return IsOfDataClass(value) ? value : nullptr;
    }
    return TLumoPropertyList::GetPropertyValue(instance, name, GetDataProvider()->GetDataClass());
}

String TLumoCustomDataList::GetListClassName() const {
    TObject* instance = const_cast<TLumoCustomDataList*>(this)->GetDataInstance();
    return instance != nullptr ? String(instance->ClassName()) : String();
}

void TLumoCustomDataList::GetListPropNames(TStrings* List) {
    TClass dataClass = GetDataProvider() != nullptr ? GetDataProvider()->GetDataClass() : nullptr;
    std::vector<TObject*> path;
    AddCandidates(List, FListComponent, "", dataClass, path);
    // These further names are asked for the component's own class only, not for the objects the
    // walk has entered.
    if (FListComponent != nullptr) TLumoPropertyList::GetPropertyNames(List, FListComponent->ClassType(), dataClass);
}

void TLumoCustomDataList::SetListComponent(TComponent* Value) {
    if (Value == FListComponent) return;
    // A new component needs a closed dataset, while clearing is allowed on an open one, which
    // FieldDefsChanged then closes. Notification relies on that when the component is freed.
    if (Value != nullptr) CheckInactive();
    if (FListComponent != nullptr) RemoveFreeNotification(FListComponent);
    FListComponent = Value;
    if (FListComponent != nullptr) FreeNotification(FListComponent);
    FieldDefsChanged();
    // This runs last because it resolves the instance from the new FListComponent.
    UpdateInstance();
}

void TLumoCustomDataList::SetListPropName(const String& Value) {
    if (Value == FListPropName) return;
    if (!Value.empty()) CheckInactive();
    FListPropName = Value;
    FieldDefsChanged();
    UpdateInstance();
}

void TLumoCustomDataList::ProposeListPropName() {
    // SetListPropName runs UpdateInstance, which clears a name that resolves to nothing and would
    // then propose it again; the flag breaks that circle.
    if (FProposing) return;
    FProposing = true;
    TFinally done([this] { FProposing = false; });
    auto candidates = MakeOwned<TStringList>();
    GetListPropNames(candidates.get());
    // With several candidates the choice is left open and the name stays empty.
    if (candidates->GetCount() == 1) SetListPropName(candidates->GetStrings(0));
}

void TLumoCustomDataList::UpdateInstance() {
    // The inherited call drops the old instance first, so the early returns below leave none
    // behind.
    inherited::UpdateInstance();
    if (GetDataProvider() == nullptr || FListComponent == nullptr) {
        if (IsDesignTime()) SetListPropName("");
        return;
    }
    // An empty path is enough when the component itself fits the provider; that case goes to the
    // other branch, where GetListInstance returns the component.
    if (FListPropName.empty() && !IsOfDataClass(FListComponent)) {
        if (IsDesignTime()) ProposeListPropName();
    } else {
        SetDataInstance(GetListInstance());
        // A path that resolves to nothing is cleared, and not at design time only. The setter runs
        // this method again, but returns at once when the name is already empty, so the recursion
        // ends.
        if (GetDataInstance() == nullptr) SetListPropName("");
    }
    // Dropping an instance that was the component itself also dropped the component's notification.
    if (FListComponent != nullptr) FreeNotification(FListComponent);
}

void TLumoCustomDataList::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FListComponent) SetListComponent(nullptr);
}

void TLumoCustomDataList::SetDataSetField(TDataSetField* Value) {
    if (Value != nullptr) {
        Close();
        // The component goes before the name: clearing the name resolves again, and by then there
        // is no component to resolve from.
        SetListComponent(nullptr);
        SetListPropName("");
    }
    inherited::SetDataSetField(Value);
}

}  // namespace lumo
