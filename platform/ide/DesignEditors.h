// Component editors (the verbs of a component's context menu and its double-click) and property
// editors (how the object inspector shows and changes a published property), with their
// registries and the lookups that pick the editor for a component or a property.
#pragma once

#include <vector>

#include "lumo/platform/ide/DesignIntf.h"

namespace platform {

// ---- Component editors ------------------------------------------------------------------------

class TComponentEditor : public TObject {
    LUMO_CLASS(TComponentEditor, TObject)
public:
    using inherited::Create;  // reintroduced
    virtual void Create(TComponent* AComponent, const InterfacePtr<IDesigner>& ADesigner);

    // Double-click on the component: the first verb, when there is one.
    virtual void Edit();
    virtual void ExecuteVerb(Integer) {}
    virtual String GetVerb(Integer) { return String(); }
    virtual Integer GetVerbCount() { return 0; }
    // Called for each verb's menu item before the menu shows, to enable, hide or rename it.
    virtual void PrepareItem(Integer, IMenuItem*) {}

    TComponent* GetComponent() const { return FComponent; }
    IDesigner* GetDesigner() const { return FDesigner.Get(); }

private:
    TComponent* FComponent = nullptr;
    InterfacePtr<IDesigner> FDesigner;
};

// The editor of components without one of their own. Its double-click would open the default
// event handler in the code editor, which the headless IDE does not have: it does nothing.
class TDefaultEditor : public TComponentEditor {
    LUMO_CLASS(TDefaultEditor, TComponentEditor)
public:
    void Edit() override {}
};

using TComponentEditorClass = TClass;

// Registers an editor class (a TComponentEditor descendant) for ComponentClass and its descendants
// in the current editor group; a later registration for the same class wins.
void RegisterComponentEditor(TComponentClass ComponentClass, TComponentEditorClass ComponentEditor);
// The editor registered for the component's class or its nearest registered ancestor, else a
// TDefaultEditor.
TOwned<TComponentEditor> GetComponentEditor(TComponent* Component, const InterfacePtr<IDesigner>& Designer);

// A verb of the context menu as the editor prepared it.
struct TVerbItem {
    String Caption;
    bool Enabled = true;
    bool Visible = true;

    friend bool operator==(const TVerbItem&, const TVerbItem&) = default;
};

// The context menu of the editor's component: one item per verb, enabled and visible unless the
// editor's PrepareItem says otherwise.
std::vector<TVerbItem> GetVerbItems(TComponentEditor* Editor);

// ---- Property editors -------------------------------------------------------------------------

class TPropertyEditor;
using TPropertyEditors = std::vector<TOwned<TPropertyEditor>>;
// The components (or sub-objects) selected in the designer, the first one first.
using TDesignerSelections = std::vector<TPersistent*>;

// Edits one published property of every selected component at once. Reading shows the first
// component's value; writing goes to all of them and marks the module modified.
class TPropertyEditor : public TObject {
    LUMO_CLASS(TPropertyEditor, TObject)
public:
    using inherited::Create;  // reintroduced
    virtual void Create(const InterfacePtr<IDesigner>& ADesigner, Integer APropCount);

    // The generic editor edits several components at once.
    virtual TPropertyAttributes GetAttributes() { return {paMultiSelect}; }
    // Through the generic property reader and writer (enumerations and sets by name).
    virtual String GetValue();
    virtual void SetValue(const String& Value);
    // The values of the drop-down list, for paValueList.
    virtual void GetValues(const TGetStrProc&) {}
    // Double-click in the object inspector: with a value list, the value after the current one
    // (sorted with paSortList), after the last the first.
    virtual void Edit();
    // The nested properties, for paSubProperties.
    virtual TPropertyEditors GetProperties() { return {}; }

    String GetName() const;
    Integer GetPropCount() const { return static_cast<Integer>(FPropList.size()); }
    // The Index-th selected component; EListError for a bad index.
    TPersistent* GetComponent(Integer Index) const;
    PPropInfo GetPropInfo() const;
    PTypeInfo GetPropType() const;
    IDesigner* GetDesigner() const { return FDesigner.Get(); }
    void SetPropEntry(Integer Index, TPersistent* AInstance, PPropInfo APropInfo);

protected:
    String GetStrValue() const;
    // Writes every selected component, then Modified.
    void SetStrValue(const String& Value);
    void Modified();

private:
    struct TInstProp {
        TPersistent* Instance = nullptr;
        PPropInfo PropInfo = nullptr;
    };
    // EListError for a bad index.
    std::size_t CheckIndex(Integer Index) const;
    const TInstProp& Entry(Integer Index) const;

    InterfacePtr<IDesigner> FDesigner;
    std::vector<TInstProp> FPropList;
};

// Text properties: typed in as they are.
class TStringProperty : public TPropertyEditor {
    LUMO_CLASS(TStringProperty, TPropertyEditor)
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect}; }
    String GetValue() override { return GetStrValue(); }
    void SetValue(const String& Value) override { SetStrValue(Value); }
};

// Object properties: the value shows the property's class in parentheses, and the object's own
// published properties are nested under it (those common to all selected components' objects).
class TClassProperty : public TPropertyEditor {
    LUMO_CLASS(TClassProperty, TPropertyEditor)
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paSubProperties, paReadOnly}; }
    String GetValue() override;
    TPropertyEditors GetProperties() override;
};

using TPropertyEditorClass = TClass;

// Registers an editor class (a TPropertyEditor descendant) for the properties of type
// PropertyType (for a class type also of its descendants), published by ComponentClass or a
// descendant (any class when null), named PropertyName (any name when empty), in the current
// editor group.
void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass);
// The editor class for a property of a component of class ComponentClass. Of the registrations that
// match, the most specific wins: one naming the property before one that does not, then the one of
// the nearest component class, then the one of the nearest type; among equals the newest. Without
// a match: TClassProperty for objects, TStringProperty for text, TPropertyEditor for the rest.
TPropertyEditorClass GetEditorClass(PPropInfo PropInfo, TClass ComponentClass);
// Editors for the published properties (of the kinds in Filter) of the selected components, in
// declaration order: properties with a writer, and objects. With several components selected only
// properties that all of them publish, with the same type and editor class, whose editor allows
// multi-select.
TPropertyEditors GetComponentProperties(const TDesignerSelections& Components, TTypeKinds Filter,
                                        const InterfacePtr<IDesigner>& Designer);

// ---- Editor groups ----------------------------------------------------------------------------

// Component and property editors registered while a group is current belong to it; the host makes
// one current for each package it loads and frees it when it unloads the package, so that no
// registration outlives the code it names. Group 0 is the IDE's own and is never freed.
Integer NewEditorGroup();
// Removes every editor registration of the group.
void FreeEditorGroup(Integer Group);
// Makes Group current and returns the group that was.
Integer SetCurrentEditorGroup(Integer Group);

}  // namespace platform
