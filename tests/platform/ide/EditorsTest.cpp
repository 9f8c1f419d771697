/*
 * Tests how component and property editors are chosen from what is registered, and how the chosen
 * editors show and write values. The gadget classes form a chain of three, so a lookup can match a
 * class itself or an ancestor at some distance. Both fixtures build on EditorGroupTest, which puts
 * registrations in a group freed after the test, so one test's editors do not reach the next.
 * Published properties are different: they are added once and stay for the whole run.
 */
#include <gtest/gtest.h>

#include "IdeFixture.h"

using namespace platform;
using namespace platform::test;

namespace {

// The object behind the gadget's Part property, giving the tests a second level of properties to
// edit.
class TPart : public TPersistent {
    LUMO_CLASS(TPart, TPersistent)
public:
    String Label;
    Integer Weight = 0;
};

class TGadget : public TComponent {
    LUMO_CLASS(TGadget, TComponent)
public:
    // The part is made after the inherited Create and freed before the inherited Destroy, so it
    // exists for the whole working life of the gadget.
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        FPart = New<TPart>();
    }
    void Destroy() override {
        FreeAndNil(FPart);
        inherited::Destroy();
    }
    String Caption;
    String Hint;
    Integer Size = 0;
    TPart* GetPart() const { return FPart; }
    // Has no setter, which keeps Count out of the lists of editable properties.
    Integer GetCount() const { return 7; }

private:
    TPart* FPart = nullptr;
};

class TBigGadget : public TGadget {
    LUMO_CLASS(TBigGadget, TGadget)
public:
    String Extra;
};

// No editor is registered for this class, so whatever it gets comes from an ancestor.
class TBiggerGadget : public TBigGadget {
    LUMO_CLASS(TBiggerGadget, TBigGadget)
};

void PublishGadgets() {
    // The lambda runs on the first call only; later calls find the properties already published.
    static bool published = [] {
        Published<TPart>().Property("Label", &TPart::Label, &TPart::Label).Property("Weight", &TPart::Weight, &TPart::Weight);
        // Part and Count are both published without a setter. Part is still listed, because an
        // object can be edited through its own properties; Count is not.
        Published<TGadget>()
            .Property("Caption", &TGadget::Caption, &TGadget::Caption)
            .Property("Hint", &TGadget::Hint, &TGadget::Hint)
            .Property("Size", &TGadget::Size, &TGadget::Size)
            .Property("Part", &TGadget::GetPart)
            .Property("Count", &TGadget::GetCount);
        Published<TBigGadget>().Property("Extra", &TBigGadget::Extra, &TBigGadget::Extra);
        return true;
    }();
    (void)published;
}

// ---- Component editors ------------------------------------------------------------------------

// Two verbs; the second is greyed out and renamed by PrepareItem.
class TGadgetEditor : public TComponentEditor {
    LUMO_CLASS(TGadgetEditor, TComponentEditor)
public:
    // Static, so a test can read it without knowing the editor's class instance; it keeps its
    // entries between tests and must be cleared before use.
    static inline std::vector<Integer> Executed;

    void ExecuteVerb(Integer Index) override { Executed.push_back(Index); }
    String GetVerb(Integer Index) override { return Index == 0 ? "&Open" : "&Close"; }
    Integer GetVerbCount() override { return 2; }
    // The item already carries the verb's caption when this runs, so appending to it turns
    // "&Close" into "&Close (closed)". Verb 0 is left as it is.
    void PrepareItem(Integer Index, IMenuItem* AItem) override {
        if (Index != 1) return;
        AItem->SetEnabled(false);
        AItem->SetCaption(AItem->GetCaption() + " (closed)");
    }
};

// This class and the next add nothing; the tests tell editors apart by class name.
class TBigGadgetEditor : public TGadgetEditor {
    LUMO_CLASS(TBigGadgetEditor, TGadgetEditor)
};

class TNewerGadgetEditor : public TGadgetEditor {
    LUMO_CLASS(TNewerGadgetEditor, TGadgetEditor)
};

using ComponentEditors = EditorGroupTest;

TEST_F(ComponentEditors, ComponentGetsTheEditorOfItsNearestRegisteredClassNewestFirst) {
    auto gadget = MakeOwned<TGadget>(nullptr);
    auto big = MakeOwned<TBigGadget>(nullptr);
    auto bigger = MakeOwned<TBiggerGadget>(nullptr);
    auto editorOf = [](TComponent* component) {
        // The editor is a temporary, destroyed at the end of the statement, so its class name is
        // turned into a String first.
        return String(GetComponentEditor(component, nullptr)->ClassName());
    };
    EXPECT_EQ(editorOf(gadget.get()), "TDefaultEditor");

    RegisterComponentEditor(TGadget::ClassInfo(), TGadgetEditor::ClassInfo());
    // The only registration is two levels up, on TGadget, and still serves TBiggerGadget.
    EXPECT_EQ(editorOf(bigger.get()), "TGadgetEditor");

    RegisterComponentEditor(TBigGadget::ClassInfo(), TBigGadgetEditor::ClassInfo());
    // Registered last, to set newness against nearness: it replaces the older editor of TGadget,
    // but TBigGadget and its descendant keep the editor of the nearer class.
    RegisterComponentEditor(TGadget::ClassInfo(), TNewerGadgetEditor::ClassInfo());
    EXPECT_EQ(editorOf(gadget.get()), "TNewerGadgetEditor");
    EXPECT_EQ(editorOf(big.get()), "TBigGadgetEditor");
    EXPECT_EQ(editorOf(bigger.get()), "TBigGadgetEditor");

    // A class that is not a component editor is refused when it is registered, not when it is
    // looked up.
    EXPECT_THROW(RegisterComponentEditor(TGadget::ClassInfo(), TPart::ClassInfo()), EInvalidCast);
}

TEST_F(ComponentEditors, MenuShowsPreparedVerbsAndDoubleClickRunsTheFirst) {
    RegisterComponentEditor(TGadget::ClassInfo(), TGadgetEditor::ClassInfo());
    auto gadget = MakeOwned<TGadget>(nullptr);
    auto designer = NewCountingDesigner();
    TOwned<TComponentEditor> editor = GetComponentEditor(gadget.get(), designer.Get());
    EXPECT_EQ(editor->GetComponent(), gadget.get());
    EXPECT_EQ(editor->GetDesigner(), designer.Get());
    EXPECT_EQ(GetVerbItems(editor.get()),
              (std::vector<TVerbItem>{{"&Open", true, true}, {"&Close (closed)", false, true}}));

    TGadgetEditor::Executed.clear();
    // Double-click runs verb 0, here "&Open".
    editor->Edit();
    EXPECT_EQ(TGadgetEditor::Executed, std::vector<Integer>{0});

    // The default editor has no verbs, and its double-click opens nothing.
    auto part = MakeOwned<TComponent>(nullptr);
    TOwned<TComponentEditor> plain = GetComponentEditor(part.get(), designer.Get());
    EXPECT_TRUE(GetVerbItems(plain.get()).empty());
    plain->Edit();
    EXPECT_EQ(designer->ModifiedCount, 0);
}

// ---- Property editors -------------------------------------------------------------------------

#define MARK_EDITOR(Name)                          \
    class Name : public TStringProperty {          \
        LUMO_CLASS(Name, TStringProperty)          \
    };
// These classes differ in name alone, which is all that EditorOf compares.
MARK_EDITOR(TTypeEditor)
MARK_EDITOR(TGadgetClassEditor)
MARK_EDITOR(TNewerGadgetClassEditor)
MARK_EDITOR(THintEditor)
MARK_EDITOR(TBigHintEditor)
#undef MARK_EDITOR

class TPersistentEditor : public TClassProperty {
    LUMO_CLASS(TPersistentEditor, TClassProperty)
};
class TPartEditor : public TClassProperty {
    LUMO_CLASS(TPartEditor, TClassProperty)
};

struct PropertyEditors : EditorGroupTest {
    // Need not call a base SetUp: EditorGroupTest switches groups in its member initializers,
    // before this runs.
    void SetUp() override { PublishGadgets(); }
};

// Looks the property up through cls itself, which may be a descendant of the class that published
// it.
String EditorOf(TClass cls, const char* property) {
    return String(GetEditorClass(GetPropInfo(cls, property), cls)->ClassName());
}

TEST_F(PropertyEditors, MostSpecificRegistrationWins) {
    // Before any registration the property's type decides: strings and objects have editors of
    // their own, and an integer gets the plain TPropertyEditor.
    EXPECT_EQ(EditorOf(TGadget::ClassInfo(), "Caption"), "TStringProperty");
    EXPECT_EQ(EditorOf(TGadget::ClassInfo(), "Part"), "TClassProperty");
    EXPECT_EQ(EditorOf(TGadget::ClassInfo(), "Size"), "TPropertyEditor");

    RegisterPropertyEditor(TypeInfo<String>(), nullptr, "", TTypeEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<String>(), TGadget::ClassInfo(), "", TGadgetClassEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<String>(), TGadget::ClassInfo(), "", TNewerGadgetClassEditor::ClassInfo());
    // A match on the property's name outranks one on the class: Hint of TGadget gets this editor
    // although two class registrations also fit.
    RegisterPropertyEditor(TypeInfo<String>(), nullptr, "hint", THintEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<String>(), TBigGadget::ClassInfo(), "Hint", TBigHintEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<TPart*>(), nullptr, "", TPartEditor::ClassInfo());
    // Comes after the TPart registration and also fits Part, yet TPartEditor wins, since the
    // nearer class type counts before the newer entry.
    RegisterPropertyEditor(TypeInfo<TPersistent*>(), nullptr, "", TPersistentEditor::ClassInfo());

    struct Case {
        TClass Class;
        const char* Property;
        const char* Editor;
    } cases[] = {
        {TComponent::ClassInfo(), "Name", "TTypeEditor"},                // the type alone
        {TGadget::ClassInfo(), "Caption", "TNewerGadgetClassEditor"},    // the class, newest of equals
        {TBiggerGadget::ClassInfo(), "Caption", "TNewerGadgetClassEditor"},  // the class's descendants
        {TGadget::ClassInfo(), "Hint", "THintEditor"},                   // the name, without case
        {TBiggerGadget::ClassInfo(), "Hint", "TBigHintEditor"},          // the name with the nearest class
        {TGadget::ClassInfo(), "Part", "TPartEditor"},                   // the nearest class type
        {TComponent::ClassInfo(), "Tag", "TPropertyEditor"},             // nothing registered
    };
    for (const Case& c : cases) EXPECT_EQ(EditorOf(c.Class, c.Property), c.Editor) << c.Class->Name << "." << c.Property;

    EXPECT_THROW(RegisterPropertyEditor(TypeInfo<String>(), nullptr, "", TGadgetEditor::ClassInfo()), EInvalidCast);
}

std::vector<String> NamesOf(const TPropertyEditors& editors) {
    std::vector<String> names;
    for (const auto& editor : editors) names.push_back(editor->GetName());
    return names;
}

TEST_F(PropertyEditors, OneComponentShowsWritableAndObjectPropertiesWithSubProperties) {
    auto gadget = MakeOwned<TGadget>(nullptr);
    gadget->Caption = "Lamp";
    gadget->Size = 3;
    gadget->GetPart()->Label = "Bulb";
    auto designer = NewCountingDesigner();
    TPropertyEditors editors = GetComponentProperties({gadget.get()}, tkProperties, designer.Get());
    // Inherited properties come first. Count is missing because it cannot be written, while Part
    // is listed without a setter.
    ASSERT_EQ(NamesOf(editors), (std::vector<String>{"Name", "Tag", "Caption", "Hint", "Size", "Part"}));

    EXPECT_EQ(editors[2]->GetValue(), "Lamp");
    EXPECT_EQ(editors[4]->GetValue(), "3");
    // The editor turns the text into the integer 12 and reports one modification to the designer.
    editors[4]->SetValue("12");
    EXPECT_EQ(gadget->Size, 12);
    EXPECT_EQ(designer->ModifiedCount, 1);

    TPropertyEditor* part = editors[5].get();
    EXPECT_EQ(part->GetValue(), "(TPart)");
    EXPECT_TRUE(part->GetAttributes().Contains(paSubProperties));
    TPropertyEditors nested = part->GetProperties();
    ASSERT_EQ(NamesOf(nested), (std::vector<String>{"Label", "Weight"}));
    // A nested editor writes to the part itself and reports to the same designer, which raises the
    // count to 2.
    nested[0]->SetValue("Tube");
    EXPECT_EQ(gadget->GetPart()->Label, "Tube");
    EXPECT_EQ(designer->ModifiedCount, 2);
}

class TSingleHintEditor : public TPropertyEditor {
    LUMO_CLASS(TSingleHintEditor, TPropertyEditor)
public:
    // An empty set lacks the multi-select attribute, so the property disappears once several
    // components are selected.
    TPropertyAttributes GetAttributes() override { return {}; }
};

TEST_F(PropertyEditors, SeveralComponentsShareOnlyCommonMultiSelectPropertiesAndAreWrittenTogether) {
    // Registered for TGadget, it covers the TBigGadget in the selection too.
    RegisterPropertyEditor(TypeInfo<String>(), TGadget::ClassInfo(), "Hint", TSingleHintEditor::ClassInfo());
    auto gadget = MakeOwned<TGadget>(nullptr);
    auto big = MakeOwned<TBigGadget>(nullptr);
    gadget->Caption = "First";
    big->Caption = "Second";
    auto designer = NewCountingDesigner();
    TPropertyEditors editors = GetComponentProperties({gadget.get(), big.get()}, tkProperties, designer.Get());
    // Hint's editor allows no multi-select; Extra is the big gadget's alone.
    ASSERT_EQ(NamesOf(editors), (std::vector<String>{"Name", "Tag", "Caption", "Size", "Part"}));

    TPropertyEditor* caption = editors[2].get();
    EXPECT_EQ(caption->GetPropCount(), 2);
    // Where the values differ, the first component's is shown; SetValue then writes to both but
    // counts as one modification.
    EXPECT_EQ(caption->GetValue(), "First");
    caption->SetValue("Both");
    EXPECT_EQ(gadget->Caption, "Both");
    EXPECT_EQ(big->Caption, "Both");
    EXPECT_EQ(designer->ModifiedCount, 1);
    // With two components the valid indexes are 0 and 1.
    EXPECT_THROW(caption->GetComponent(2), EListError);

    EXPECT_TRUE(GetComponentProperties({}, tkProperties, designer.Get()).empty());
}

// A sorted value list: double-click moves to the next value and wraps round.
class TColourNameProperty : public TStringProperty {
    LUMO_CLASS(TColourNameProperty, TStringProperty)
public:
    TPropertyAttributes GetAttributes() override { return {paValueList, paSortList}; }
    void GetValues(const TGetStrProc& Proc) override {
        // Handed over unsorted on purpose: paSortList makes the order blue, green, red.
        for (const char* name : {"red", "blue", "green"}) Proc(name);
    }
};

TEST_F(PropertyEditors, DoubleClickOnAValueListTakesTheNextValue) {
    RegisterPropertyEditor(TypeInfo<String>(), TGadget::ClassInfo(), "Caption", TColourNameProperty::ClassInfo());
    auto gadget = MakeOwned<TGadget>(nullptr);
    // The kind filter leaves the string properties only. The designer is null here, and the
    // editors still write their values.
    TPropertyEditors editors = GetComponentProperties({gadget.get()}, TTypeKinds{tkUString}, nullptr);
    ASSERT_EQ(NamesOf(editors), (std::vector<String>{"Name", "Caption", "Hint"}));
    TPropertyEditor* caption = editors[1].get();
    // Caption starts with none of the listed values, so the first step takes blue; green and red
    // follow, and after red the list wraps to blue.
    for (const char* expected : {"blue", "green", "red", "blue"}) {
        caption->Edit();
        EXPECT_EQ(gadget->Caption, expected);
    }
    // Without a value list, double-click changes nothing.
    gadget->Hint = "kept";
    editors[2]->Edit();
    EXPECT_EQ(gadget->Hint, "kept");
}

}  // namespace
