/*
 * Keeps a registry of editor classes for components and properties, and picks and creates the
 * editors that suit a given selection. Registrations are appended in order under the current
 * group, and lookups walk them backwards so that the latest wins among equals. Component editors
 * are chosen by the nearest ancestor class, property editors by a rank over name, component and
 * type. A property editor is created with a number of slots, which must be filled with instance
 * and property before its values are read or written. Freeing a group removes its registrations
 * but leaves editors already created alone.
 */
#include "lumo/platform/ide/DesignEditors.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

struct TComponentEditorEntry {
    TClass Component;
    TClass Editor;
    Integer Group;
};

// A null Component fits every component class and an empty Name every property name; Type is
// always required.
struct TPropertyEditorEntry {
    PTypeInfo Type;
    TClass Component;
    String Name;
    TClass Editor;
    Integer Group;
};

// Group 0 means registered outside any group, and such entries are never removed. LastGroup only
// rises, so a group number is not handed out twice.
struct TEditorRegistry {
    std::vector<TComponentEditorEntry> ComponentEditors;
    std::vector<TPropertyEditorEntry> PropertyEditors;
    Integer CurrentGroup = 0;
    Integer LastGroup = 0;
};

TEditorRegistry& Registry() {
    // Built on first use, so registration also works while other static objects are still being
    // initialized.
    static TEditorRegistry registry;
    return registry;
}

// Steps from cls up to ancestor; -1 when ancestor is not one of cls's classes.
Integer ClassDistance(TClass cls, TClass ancestor) {
    // The class itself gives 0, its parent 1, and so on.
    Integer distance = 0;
    for (TClass c = cls; c != nullptr; c = c->Parent(), ++distance)
        if (c == ancestor) return distance;
    return -1;
}

// Checked at registration so that a wrong class fails there, not later when NewOf creates an
// editor from it.
void CheckEditorClass(TClass EditorClass, TClass Base) {
    if (EditorClass == nullptr || !EditorClass->InheritsFrom(Base)) RaiseInvalidCast();
}

// How closely a registration fits a property; smaller is more specific.
using TRank = std::tuple<Integer, Integer, Integer>;

// Returns false when the entry does not fit, and then leaves Rank untouched. The tuple compares
// left to right: a matching name outweighs any component distance, which outweighs any type
// distance. An entry with a name but no component ranks (0, INT_MAX, 0) and still beats an unnamed
// one for the exact component class, (1, 0, 0).
bool RankOf(const TPropertyEditorEntry& entry, PPropInfo PropInfo, TClass ComponentClass, TRank& Rank) {
    PTypeInfo type = PropInfo->PropType;
    Integer typeDistance = 0;
    // Types other than classes must be identical. A class entry also covers descendants: one for
    // TPersistent fits a TStrings property at distance 1.
    if (entry.Type != type) {
        if (entry.Type->Kind != tkClass || type->Kind != tkClass) return false;
        typeDistance = ClassDistance(GetTypeData(type)->ClassType, GetTypeData(entry.Type)->ClassType);
        if (typeDistance < 0) return false;
    }
    // The largest distance, so that an entry for any actual component class beats one that names
    // none.
    Integer componentDistance = INT_MAX;
    if (entry.Component != nullptr) {
        componentDistance = ClassDistance(ComponentClass, entry.Component);
        if (componentDistance < 0) return false;
    }
    if (!entry.Name.empty() && !SameText(entry.Name, PropInfo->Name)) return false;
    Rank = {entry.Name.empty() ? 1 : 0, componentDistance, typeDistance};
    return true;
}

TPropertyEditorClass DefaultEditorClass(PTypeInfo type) {
    switch (type->Kind) {
        case tkClass:
            return TClassProperty::ClassInfo();
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString:
            return TStringProperty::ClassInfo();
        default:
            return TPropertyEditor::ClassInfo();
    }
}

// The menu item that the host hands to PrepareItem and reads back.
class TVerbMenuItem : public TInterfacedObject, public IMenuItem {
    LUMO_CLASS(TVerbMenuItem, TInterfacedObject)
public:
    TVerbItem FItem;

    String GetCaption() override { return FItem.Caption; }
    void SetCaption(const String& Value) override { FItem.Caption = Value; }
    bool GetEnabled() override { return FItem.Enabled; }
    void SetEnabled(bool Value) override { FItem.Enabled = Value; }
    bool GetVisible() override { return FItem.Visible; }
    void SetVisible(bool Value) override { FItem.Visible = Value; }

protected:
    void* GetInterface(const TGUID& iid) override {
        // The cast matters: with two bases, the IMenuItem part may lie at a different address from
        // the object itself.
        if (iid == IMenuItem::IID) return static_cast<IMenuItem*>(this);
        return inherited::GetInterface(iid);
    }
};

}  // namespace

// ---- Component editors ------------------------------------------------------------------------

void TComponentEditor::Create(TComponent* AComponent, const InterfacePtr<IDesigner>& ADesigner) {
    inherited::Create();
    FComponent = AComponent;
    FDesigner = ADesigner;
}

// The first verb is the default action, so the order in which an editor numbers its verbs matters.
void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}

void RegisterComponentEditor(TComponentClass ComponentClass, TComponentEditorClass ComponentEditor) {
    CheckEditorClass(ComponentEditor, TComponentEditor::ClassInfo());
    TEditorRegistry& registry = Registry();
    registry.ComponentEditors.push_back({ComponentClass, ComponentEditor, registry.CurrentGroup});
}

namespace {

// The nearest class decides before registration order does: an editor for the component's own
// class beats a later one for its parent. Within one class the reverse search finds the latest
// registration. TDefaultEditor serves when no ancestor has an entry.
TComponentEditorClass ComponentEditorClass(TClass ComponentClass) {
    const auto& editors = Registry().ComponentEditors;
    for (TClass cls = ComponentClass; cls != nullptr; cls = cls->Parent()) {
        auto found = std::find_if(editors.rbegin(), editors.rend(),
                                  [cls](const TComponentEditorEntry& entry) { return entry.Component == cls; });
        if (found != editors.rend()) return found->Editor;
    }
    return TDefaultEditor::ClassInfo();
}

}  // namespace

TOwned<TComponentEditor> GetComponentEditor(TComponent* Component, const InterfacePtr<IDesigner>& Designer) {
    return TOwned<TComponentEditor>(
        NewOf<TComponentEditor>(ComponentEditorClass(Component->ClassType()), Component, Designer));
}

std::vector<TVerbItem> GetVerbItems(TComponentEditor* Editor) {
    std::vector<TVerbItem> items;
    for (Integer i = 0; i < Editor->GetVerbCount(); ++i) {
        InterfacePtr<TVerbMenuItem> item(New<TVerbMenuItem>());
        item->FItem.Caption = Editor->GetVerb(i);
        // The caption is set first so that PrepareItem can read or replace it; the item is copied
        // only afterwards, to include the editor's changes to caption, enabled and visible state.
        Editor->PrepareItem(i, item.Get());
        items.push_back(item->FItem);
    }
    return items;
}

// ---- Property editors -------------------------------------------------------------------------

void TPropertyEditor::Create(const InterfacePtr<IDesigner>& ADesigner, Integer APropCount) {
    inherited::Create();
    FDesigner = ADesigner;
    // Slots start out blank, and SetPropEntry fills them. A negative count is treated as zero.
    FPropList.resize(static_cast<std::size_t>(std::max(APropCount, 0)));
}

std::size_t TPropertyEditor::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= GetPropCount()) RaiseListIndexError<EListError>(Index);
    return static_cast<std::size_t>(Index);
}

const TPropertyEditor::TInstProp& TPropertyEditor::Entry(Integer Index) const { return FPropList[CheckIndex(Index)]; }

void TPropertyEditor::SetPropEntry(Integer Index, TPersistent* AInstance, PPropInfo APropInfo) {
    FPropList[CheckIndex(Index)] = {AInstance, APropInfo};
}

TPersistent* TPropertyEditor::GetComponent(Integer Index) const { return Entry(Index).Instance; }
// The first entry stands for all: GetComponentProperties only groups properties with the same name
// and type.
PPropInfo TPropertyEditor::GetPropInfo() const { return Entry(0).PropInfo; }
PTypeInfo TPropertyEditor::GetPropType() const { return GetPropInfo()->PropType; }
String TPropertyEditor::GetName() const { return GetPropInfo()->Name; }

// With several components selected, this shows the first one's value even when the others differ,
// while SetValue writes to all of them.
String TPropertyEditor::GetValue() {
    const TInstProp& first = Entry(0);
    return GetPropValue(first.Instance, first.PropInfo, true).AsString();
}

void TPropertyEditor::SetValue(const String& Value) {
    for (const TInstProp& entry : FPropList)
        SetPropValue(entry.Instance, entry.PropInfo, Variant(Value));
    Modified();
}

String TPropertyEditor::GetStrValue() const {
    const TInstProp& first = Entry(0);
    return GetStrProp(first.Instance, first.PropInfo);
}

void TPropertyEditor::SetStrValue(const String& Value) {
    for (const TInstProp& entry : FPropList)
        SetStrProp(entry.Instance, entry.PropInfo, Value);
    Modified();
}

void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

// Steps to the next listed value and wraps around. With A, B and C, the value C has index 2, so
// next is 3, equal to the count, and A is set. A value not in the list gives -1 + 1 = 0, also the
// first.
void TPropertyEditor::Edit() {
    if (!GetAttributes().Contains(paValueList)) return;
    auto values = MakeOwned<TStringList>();
    // The attribute decides the order of the steps: sorted, or as GetValues delivers them.
    values->SetSorted(GetAttributes().Contains(paSortList));
    GetValues([&values](const String& S) { values->Add(S); });
    if (values->GetCount() == 0) return;
    Integer next = values->IndexOf(GetValue()) + 1;
    SetValue(values->GetStrings(next == values->GetCount() ? 0 : next));
}

String TClassProperty::GetValue() { return "(" + GetPropType()->Name + ")"; }

// The objects held by the property become a selection of their own. If even one is not a
// TPersistent there are no common subproperties to offer, so the result is empty.
TPropertyEditors TClassProperty::GetProperties() {
    TDesignerSelections objects;
    for (Integer i = 0; i < GetPropCount(); ++i) {
        TObject* object = GetObjectProp(GetComponent(i), GetName());
        if (!Is<TPersistent>(object)) return {};
        objects.push_back(static_cast<TPersistent*>(object));
    }
    return GetComponentProperties(objects, tkProperties, InterfacePtr<IDesigner>(GetDesigner()));
}

void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass) {
    if (PropertyType == nullptr) return;
    CheckEditorClass(EditorClass, TPropertyEditor::ClassInfo());
    TEditorRegistry& registry = Registry();
    registry.PropertyEditors.push_back({PropertyType, ComponentClass, PropertyName, EditorClass, registry.CurrentGroup});
}

// The strict comparison on a backward walk keeps the latest registration when ranks are equal, so
// a later package can replace an earlier editor by registering the same combination.
TPropertyEditorClass GetEditorClass(PPropInfo PropInfo, TClass ComponentClass) {
    const auto& editors = Registry().PropertyEditors;
    const TPropertyEditorEntry* best = nullptr;
    TRank bestRank;
    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        if (TRank rank; RankOf(*it, PropInfo, ComponentClass, rank) && (best == nullptr || rank < bestRank)) {
            best = &*it;
            bestRank = rank;
        }
    return best != nullptr ? best->Editor : DefaultEditorClass(PropInfo->PropType);
}

TPropertyEditors GetComponentProperties(const TDesignerSelections& Components, TTypeKinds Filter,
                                        const InterfacePtr<IDesigner>& Designer) {
    TPropertyEditors editors;
    if (Components.empty()) return editors;
    const Integer count = static_cast<Integer>(Components.size());
    for (PPropInfo info : GetPropList(Components[0], Filter)) {
        // Read-only properties are left out, except class ones, whose subproperties may still be
        // editable.
        if (!info->IsWritable() && info->PropType->Kind != tkClass) continue;
        TPropertyEditorClass editorClass = GetEditorClass(info, Components[0]->ClassType());
        std::vector<PPropInfo> infos{info};
        // infos grows by one per matching component, so the loop stops at the first that fails.
        // With three components and no match in the second, the size stays 1, the loop ends at i =
        // 2, and the property is skipped because 1 is not 3.
        for (Integer i = 1; i < count && infos.size() == static_cast<std::size_t>(i); ++i) {
            TPersistent* component = Components[static_cast<std::size_t>(i)];
            PPropInfo other = platform::GetPropInfo(component, info->Name);
            if (other != nullptr && other->PropType == info->PropType &&
                GetEditorClass(other, component->ClassType()) == editorClass)
                infos.push_back(other);
        }
        if (infos.size() != Components.size()) continue;
        TOwned<TPropertyEditor> editor(NewOf<TPropertyEditor>(editorClass, Designer, count));
        // The attributes can only be asked of a created editor, and here its slots are still
        // blank. GetAttributes must therefore not depend on the instances or the property when
        // several components are selected. A rejected editor is released by its TOwned.
        if (count > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        for (Integer i = 0; i < count; ++i)
            editor->SetPropEntry(i, Components[static_cast<std::size_t>(i)], infos[static_cast<std::size_t>(i)]);
        editors.push_back(std::move(editor));
    }
    return editors;
}

// ---- Editor groups ----------------------------------------------------------------------------

Integer NewEditorGroup() { return ++Registry().LastGroup; }

// Group 0 is refused because it would remove every registration made outside a group. If the freed
// group is current, later registrations fall back to 0.
void FreeEditorGroup(Integer Group) {
    if (Group == 0) return;
    TEditorRegistry& registry = Registry();
    std::erase_if(registry.ComponentEditors, [Group](const auto& entry) { return entry.Group == Group; });
    std::erase_if(registry.PropertyEditors, [Group](const auto& entry) { return entry.Group == Group; });
    if (registry.CurrentGroup == Group) registry.CurrentGroup = 0;
}

// Returns the previous group so that a caller can set its own, register, and then put the old one
// back; nested registrations keep their groups this way.
Integer SetCurrentEditorGroup(Integer Group) { return std::exchange(Registry().CurrentGroup, Group); }

}  // namespace platform
