/*
 * Checks the context menu that the designer offers for the library's datasets, and the property
 * editors for index and link fields. The components belong to no module. Each editor is built
 * directly with a counting designer, whose ModifiedCount tells whether a command marked the module
 * as changed. Dialogs are answered through hooks of the modal driver, which must be set before the
 * command runs. The last used folder is kept outside the editors, so SetUp clears it to keep the
 * tests independent.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DesignFixture.h"
#include "lumo/design/IDEDataDlg.h"
#include "lumo/design/LumoDataReg.h"
#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/vcl/Dialogs.h"

using namespace platform;
using namespace platform::test;
using namespace lumo;
using namespace lumo::test;

namespace {

const String Fields = "Fields Edit&or...";

struct DataSetEditor : DesignTest {
    InterfacePtr<TCountingDesigner> Designer = NewCountingDesigner();

    void SetUp() override {
        DesignTest::SetUp();
        FinalizeLumoDataReg();  // no folder remembered from another test
    }

    // Tests often use the result as a temporary, so the editor is gone at the end of the
    // statement. Whatever the next command still knows, such as the last folder, cannot have been
    // kept in the editor.
    TOwned<TLumoDataSetEditor> EditorOf(TComponent* Component) {
        return MakeOwned<TLumoDataSetEditor>(Component, InterfacePtr<IDesigner>(Designer.Get()));
    }

    static std::vector<bool> Enabled(TComponentEditor* Editor) {
        std::vector<bool> enabled;
        for (const TVerbItem& item : GetVerbItems(Editor)) enabled.push_back(item.Enabled);
        return enabled;
    }

    // Answers the next file dialog: keeps it in Dialog's settings and confirms FileName, or
    // cancels when it is empty.
    void AnswerFileDialog(const String& FileName) {
        // The hook runs only when a command opens its dialog, after this method has returned, so
        // FileName is captured by value.
        ModalDriver().ExecuteDialog = [this, FileName](TCommonDialog* Dialog) {
            // The cast holds for both commands, because TSaveDialog descends from TOpenDialog.
            // ClassName then tells which of the two was shown.
            auto* dialog = As<TOpenDialog>(Dialog);
            // The settings are copied before the file name is set, so Seen shows the dialog as the
            // editor prepared it.
            Seen = {dialog->ClassName(), dialog->GetDefaultExt(), dialog->GetFilter(), dialog->GetInitialDir(),
                    dialog->GetOptions(), dialog->GetOwner()};
            dialog->SetFileName(FileName);
            return !FileName.empty();
        };
    }

    struct TSeenDialog {
        std::string_view ClassName;
        String DefaultExt, Filter, InitialDir;
        TOpenOptions Options;
        TComponent* Owner = nullptr;
    } Seen;
};

TEST_F(DataSetEditor, SevenVerbsOfItsOwnComeBeforeTheFieldsEditor) {
    auto data = MakeOwned<TLumoData>(nullptr);
    auto editor = EditorOf(data.get());
    std::vector<String> captions;
    for (const TVerbItem& item : GetVerbItems(editor.get())) captions.push_back(item.Caption);
    EXPECT_EQ(captions, (std::vector<String>{"LumoData Components", "-", "Clear &DataPacket", "Assign Data&Packet...",
                                             "&Assign DataSet...", "&Load from File...", "&Save to File...", Fields}));
    // The valid indexes run from 0 to 7. One below, one just above and one far above all give the
    // caption of the last verb instead of an error.
    for (Integer index : {-1, 8, 42}) EXPECT_EQ(editor->GetVerb(index), Fields) << index;
}

TEST_F(DataSetEditor, DataVerbsAreEnabledByTheDatasetsStateAsTheMenuOpens) {
    auto bare = MakeOwned<TLumoData>(nullptr);
    auto packed = MakeOwned<TLumoData>(nullptr);
    packed->GetDataPacket()->Add("Name");
    packed->AddDataField("Name", ftString, 20);
    auto openData = MakeOwned<TLumoData>(nullptr);
    openData->GetFieldDefs()->Add("Name", ftString, 20);
    openData->Open();
    // NewPickList returns a plain pointer, and without an owner component nobody else would free
    // the list, so TOwned takes it.
    TOwned<TLumoPickList> openPick(NewPickList(nullptr, "Picks", {"red"}));
    openPick->Open();
    TOwned<TLumoPickList> closedPick(NewPickList(nullptr, "Closed", {"red"}));

    // Verbs 0, 1 and 7 are enabled in each case. Clear (2) is on only for the dataset with packet
    // lines. Assign DataPacket (3) is on for the closed dataset that has a field and for both open
    // ones. Assign DataSet, Load and Save (4 to 6) are on only for the open pick list: being open
    // is not enough, as the plain open dataset shows, and neither is being a pick list, as the
    // closed one shows.
    const struct {
        const char* What;
        TComponent* DataSet;
        std::vector<bool> Enabled;  // the verbs in order, the fields editor's last
    } cases[] = {
        {"closed, no packet, no fields", bare.get(), {true, true, false, false, false, false, false, true}},
        {"closed with packet lines and a field", packed.get(), {true, true, true, true, false, false, false, true}},
        {"open without handlers", openData.get(), {true, true, false, true, false, false, false, true}},
        {"open pick list", openPick.get(), {true, true, false, true, true, true, true, true}},
        {"closed pick list", closedPick.get(), {true, true, false, false, false, false, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(Enabled(EditorOf(c.DataSet).get()), c.Enabled) << c.What;
}

TEST_F(DataSetEditor, ClearDataPacketEmptiesThePacketAndMarksTheModule) {
    auto data = MakeOwned<TLumoData>(nullptr);
    data->GetDataPacket()->Add("Name");
    // Verbs are counted from 0 with the caption and the separator included, so Clear DataPacket is
    // number 2.
    EditorOf(data.get())->ExecuteVerb(2);
    EXPECT_EQ(data->GetDataPacket()->GetCount(), 0);
    EXPECT_EQ(Designer->ModifiedCount, 1);
}

TEST_F(DataSetEditor, FileDialogsStartInTheLastChosenFolderAndMarkTheModuleAlsoWhenCancelled) {
    TOwned<TLumoPickList> picks(NewPickList(nullptr, "Picks", {"red", "green"}));
    TOwned<TLumoPickList> other(NewPickList(nullptr, "Other", {"blue"}));
    picks->Open();
    other->Open();
    std::filesystem::create_directories(PathOf("out"));

    // An empty name stands for Cancel. The settings of the save dialog (verb 6) can be checked
    // this way without writing a file.
    AnswerFileDialog("");
    EditorOf(picks.get())->ExecuteVerb(6);
    EXPECT_EQ(Seen.ClassName, "TSaveDialog");
    EXPECT_EQ(Seen.DefaultExt, "txt");
    EXPECT_EQ(Seen.Filter, "Text files (*.txt)|*.txt|CSV files (*.csv)|*.csv|All files (*.*)|*.*");
    EXPECT_EQ(Seen.InitialDir, "");
    EXPECT_EQ(Seen.Options, (TOpenOptions{ofOverwritePrompt, ofPathMustExist}));
    EXPECT_EQ(Seen.Owner, nullptr);
    EXPECT_EQ(Designer->ModifiedCount, 1);  // cancelled, and still marked
    // Only a confirmed dialog changes the folder, so after the cancelled one it is still empty.
    EXPECT_EQ(GetRememberedFolder(), "");

    const String saved = PathOf("out/picks.txt");
    AnswerFileDialog(saved);
    EditorOf(picks.get())->ExecuteVerb(6);
    EXPECT_TRUE(FileExists(saved));
    // The folder is the path of the file up to and including its last separator: "out/picks.txt"
    // leaves "out/".
    EXPECT_EQ(GetRememberedFolder(), PathOf("out/"));

    AnswerFileDialog(saved);  // another dataset's open dialog starts there and loads the rows
    EditorOf(other.get())->ExecuteVerb(5);
    EXPECT_EQ(Seen.ClassName, "TOpenDialog");
    EXPECT_EQ(Seen.InitialDir, PathOf("out/"));
    EXPECT_EQ(Seen.Options, (TOpenOptions{ofPathMustExist, ofFileMustExist}));
    // Loading replaces the rows: "blue" is gone and the two rows saved from the first list are
    // there.
    EXPECT_EQ(Lines(other->GetListInstance()), (std::vector<String>{"red", "green"}));
    // One mark each for the cancelled save, the completed save and the load.
    EXPECT_EQ(Designer->ModifiedCount, 3);
}

TEST_F(DataSetEditor, AFileThatDoesNotLoadRaisesWithoutMarkingTheModule) {
    TOwned<TLumoPickList> picks(NewPickList(nullptr, "Picks", {}));
    picks->Open();
    std::filesystem::create_directories(PathOf("bad"));
    const String damaged = PathOf("bad/damaged.txt");
    auto file = MakeOwned<TStringList>();
    file->Add("Nowhere");  // a header naming no field of the dataset
    file->Add("blue");
    file->SaveToFile(damaged);
    AnswerFileDialog(damaged);
    // The exception leaves ExecuteVerb before the module is marked. A failed load thus counts 0,
    // whereas a cancelled dialog counts 1.
    EXPECT_THROW(EditorOf(picks.get())->ExecuteVerb(5), Exception);
    EXPECT_EQ(Designer->ModifiedCount, 0);
    EXPECT_EQ(GetRememberedFolder(), PathOf("bad/"));  // remembered before the load
}

TEST_F(DataSetEditor, DoubleClickRunsTheFieldsEditorWhoseFieldsFollowTheLibrarysLabels) {
    TOwned<TLumoPickList> picks(NewPickList(nullptr, "Picks", {"red"}));
    // The leading underscore belongs to the field's name only. The label that the new field gets
    // drops it, so "_Code" is displayed as "Code".
    picks->SetListFieldName("_Code");
    EditorOf(picks.get())->Edit();
    // An assertion rather than an expectation, because the next line reads field 0 and must not
    // run on an empty list.
    ASSERT_EQ(picks->GetFields()->GetCount(), 1);
    TField* field = picks->GetFields()->GetField(0);
    EXPECT_EQ(field->GetOwner(), picks.get());
    EXPECT_EQ(field->GetDisplayLabel(), "Code");
    EXPECT_EQ(Designer->ModifiedCount, 1);
}

TEST_F(DataSetEditor, TheFirstVerbShowsTheAboutBox) {
    std::string_view shown;
    // The hook writes to a local variable by reference. That is allowed because it runs within
    // ExecuteVerb, and TearDown resets the driver afterwards.
    ModalDriver().FormTurn = [&](TCustomForm* Form) {
        shown = Form->ClassName();
        return UserClick(As<TLumoAboutForm>(Form)->Button);
    };
    auto data = MakeOwned<TLumoData>(nullptr);
    EditorOf(data.get())->ExecuteVerb(0);
    EXPECT_EQ(shown, "TLumoAboutForm");
    // Looking at the about box changes nothing, so the module stays unmarked.
    EXPECT_EQ(Designer->ModifiedCount, 0);
}

// ---- Property editors -------------------------------------------------------------------------

TEST(IndexFieldNamesProperty, OffersTheFieldNamesOfTheFirstSelectedDataset) {
    auto text = MakeOwned<TLumoPickText>(nullptr);
    auto pick = MakeOwned<TLumoPickList>(nullptr);
    // A name that the first dataset lacks. If the editor also read the second selected dataset,
    // "Other" would turn up among the values.
    pick->SetListFieldName("Other");
    PPropInfo indexFieldNames = GetPropInfo(pick.get(), "IndexFieldNames");
    auto editor = PropertyEditor<TLumoIndexFieldNamesProperty>(indexFieldNames, {text.get(), pick.get()});
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
    EXPECT_EQ(Values(editor.get()), (std::vector<String>{"Item", "Text"}));

    // A component that is no dataset has no field names to offer, and asking for them raises the
    // cast error instead of giving an empty list.
    auto stranger = MakeOwned<TComponent>(nullptr);
    EXPECT_THROW(Values(PropertyEditor<TLumoIndexFieldNamesProperty>(indexFieldNames, {stranger.get()}).get()),
                 EInvalidCast);
}

// A detail dataset linked to a master through a data source. Members are destroyed in reverse
// order, so Detail goes before Source and Source before Master, and neither link outlives its
// target.
struct FieldLinkProperty : DesignTest {
    TOwned<TLumoPickList> Master{NewPickList(nullptr, "Master", {"a"})};
    TOwned<TDataSource> Source = MakeOwned<TDataSource>(nullptr);
    TOwned<TLumoPickText> Detail = MakeOwned<TLumoPickText>(nullptr);
    InterfacePtr<TCountingDesigner> Designer = NewCountingDesigner();

    void SetUp() override {
        DesignTest::SetUp();
        // The master's only field is renamed so that it differs from the detail's "Item". A join
        // such as "Item -> Code" then shows which side each name came from.
        Master->SetListFieldName("Code");
        Source->SetDataSet(Master.get());
        Detail->SetDataSource(Source.get());
    }

    TOwned<TLumoDataFieldLinkProperty> EditorFor(TPersistent* Component, const char* Name) {
        // The property is looked up on Detail whatever Component is. That lets a test hand the
        // editor an object of a foreign class and see the editor itself refuse it.
        return PropertyEditor<TLumoDataFieldLinkProperty>(GetPropInfo(Detail.get(), Name), {Component},
                                                          InterfacePtr<IDesigner>(Designer.Get()));
    }
};

TEST_F(FieldLinkProperty, TheLinkDesignerEditsDetailFieldsAndMasterFields) {
    // The link that exists before the dialog opens. It must appear there as the joined line "Item
    // -> Code".
    Detail->SetDetailFields("Item");
    Detail->SetMasterFields("Code");
    std::vector<String> joined;
    PlayTurns({[&](TCustomForm* Form) {
        auto list = [&](const char* Name) { return As<TListBox>(Form->FindComponent(Name)); };
        joined = Lines(list("JoinedList")->GetItems());
        // Clearing takes the old join away first, so that the properties hold only the new pair of
        // Text and Code afterwards.
        UserClick(As<TButton>(Form->FindComponent("ClearButton")));
        list("DetailList")->SetItemIndex(list("DetailList")->GetItems()->IndexOf("Text"));
        list("MasterList")->SetItemIndex(0);
        UserClick(As<TButton>(Form->FindComponent("AddButton")));
        return UserClick(As<TButton>(Form->FindComponent("OKButton")));
    }});
    EditorFor(Detail.get(), "MasterFields")->Edit();
    EXPECT_EQ(joined, std::vector<String>{"Item -> Code"});
    // The editor was opened on MasterFields, yet one OK writes both properties, since a join needs
    // a name on each side. The module is marked once, not once per property.
    EXPECT_EQ(Detail->GetDetailFields(), "Text");
    EXPECT_EQ(Detail->GetMasterFields(), "Code");
    EXPECT_EQ(Designer->ModifiedCount, 1);
}

TEST_F(FieldLinkProperty, ADatasetOfAnotherLibraryIsAnInvalidCast) {
    // Two kinds of wrong component: a dataset that is not one of the library's, and a component
    // that is no dataset at all. Both must fail before the module is marked.
    auto memory = MakeOwned<TMemoryDataSet>(nullptr);
    auto stranger = MakeOwned<TComponent>(nullptr);
    for (TPersistent* component : {static_cast<TPersistent*>(memory.get()), static_cast<TPersistent*>(stranger.get())})
        EXPECT_THROW(EditorFor(component, "DetailFields")->Edit(), EInvalidCast);
    EXPECT_EQ(Designer->ModifiedCount, 0);
}

}  // namespace
