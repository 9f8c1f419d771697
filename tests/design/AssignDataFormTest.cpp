/*
 * Runs the modal assign dialog without a screen and checks what it shows, what it copies and what
 * its caller gets back. SetUp opens two modules with pick lists. A test first queues its steps
 * with PlayTurns and then calls AssignDataSet or AssignDataPacket, because the queued steps run
 * inside that call's modal loop. Turn stores the running form in Shown before each step. Once the
 * call has returned, a test looks at the result, the rows of Data1 and the messages in Reported.
 */
#include <gtest/gtest.h>

#include "DesignFixture.h"
#include "lumo/design/IDEDataSet.h"
#include "lumo/platform/vcl/Dialogs.h"

using namespace platform;
using namespace lumo;
using namespace lumo::test;

namespace {

// Form1 holds the edited Data1 (a pick list, so that it stores rows), Table1 and Empty1; Module1
// holds Orders.
struct AssignDialog : DesignTest {
    TFormDesigner* Form1 = nullptr;
    TLumoPickList* Data1 = nullptr;
    TLumoPickList* Table1 = nullptr;
    // Set anew by each Turn and valid only while the dialog runs, since the assign call frees the
    // form before it returns.
    TLumoAssignDataForm* Shown = nullptr;

    void SetUp() override {
        DesignTest::SetUp();
        auto form = NewModule("Form1", {});
        for (const char* name : {"Data1", "Table1"}) NewPickList(form.get(), name, {});
        Form1 = OpenModule(std::move(form));
        auto module = NewModule("Module1", {});
        NewPickList(module.get(), "Orders", {});
        OpenModule(std::move(module));
        // OpenModule writes the form to a file and destroys the original, so the components built
        // above are gone. The pointers must come from the module that the designer has read back.
        Data1 = Component<TLumoPickList>(Form1, "Data1");
        Table1 = Component<TLumoPickList>(Form1, "Table1");
        // The edited list starts with a row that the source lacks, so a test can tell untouched
        // rows ("old") from copied ones ("red", "green").
        Data1->GetListInstance()->Add("old");
        for (const char* line : {"red", "green"}) Table1->GetListInstance()->Add(line);
        for (TDataSet* dataSet : {static_cast<TDataSet*>(Data1), static_cast<TDataSet*>(Table1)}) dataSet->Open();
    }

    // A turn that looks at the shown dialog, then acts.
    std::function<bool(TCustomForm*)> Turn(std::function<bool()> Act) {
        // Act is captured by value because the returned function runs long after Turn has
        // returned. The steps themselves may capture test locals by reference, as the assign call
        // ends before those locals do.
        return [this, Act](TCustomForm* Form) {
            Shown = As<TLumoAssignDataForm>(Form);
            return Act();
        };
    }

    std::vector<String> Listed() const { return Lines(Shown->DataList->GetItems()); }
};

TEST_F(AssignDialog, ListsTheOtherDatasetsSortedWithModuleNamesAndNeverTheEditedOne) {
    PlayTurns({Turn([&] {
        EXPECT_EQ(Shown->GetCaption(), "Form1.Data1 Assign");
        // A dataset from the edited one's own module is listed by its bare name, one from another
        // module with the module in front. "Module1.Orders" therefore sorts before "Table1".
        EXPECT_EQ(Listed(), (std::vector<String>{"Module1.Orders", "Table1"}));
        EXPECT_TRUE(Shown->DataList->GetEnabled());
        EXPECT_EQ(Shown->DataList->GetItemIndex(), 0);
        EXPECT_TRUE(Shown->OKButton->GetEnabled());
        EXPECT_EQ(Shown->GetActiveControl(), Shown->DataList);
        EXPECT_EQ(Shown->GroupBox->GetCaption(), " Assign Data From ");
        EXPECT_EQ(Shown->GetClientWidth(), 254);
        EXPECT_EQ(Shown->GetClientHeight(), 191);
        return UserClick(Shown->CancelButton);
    })});
    // Counted before the call, while no dialog exists, so that an equal count afterwards proves
    // the form is gone.
    const Integer forms = Screen->GetFormCount();
    EXPECT_FALSE(AssignDataSet(Data1, Form1));
    EXPECT_EQ(Screen->GetFormCount(), forms);  // freed
    EXPECT_EQ(Lines(Data1->GetListInstance()), std::vector<String>{"old"});
}

TEST_F(AssignDialog, WithoutOtherDatasetsTheListAndOkStayDisabledAndCancelHasTheFocus) {
    // With Table1 freed and Module1 closed only Data1 is left, and the edited dataset is not
    // offered as its own source.
    Table1->Free();
    Modules->CloseModule(Modules->FindModule("Module1"));
    PlayTurns({Turn([&] {
        EXPECT_TRUE(Listed().empty());
        EXPECT_FALSE(Shown->DataList->GetEnabled());
        EXPECT_FALSE(Shown->OKButton->GetEnabled());
        EXPECT_EQ(Shown->GetActiveControl(), Shown->CancelButton);
        EXPECT_FALSE(UserKeyPress(Shown->DataList, 13));  // the disabled list takes no key
        return false;                                     // the close box then
    })});
    EXPECT_FALSE(AssignDataSet(Data1, Form1));
}

TEST_F(AssignDialog, DoubleClickOrEnterInTheListPerformsOk) {
    // Each gesture gets a dialog of its own in the loop below, and each must end it with the same
    // result as a click on OK.
    const std::function<bool(TLumoAssignDataForm*)> gestures[] = {
        [](TLumoAssignDataForm* form) { return UserDblClick(form->DataList); },
        [](TLumoAssignDataForm* form) { return UserKeyPress(form->DataList, 13); },
        [](TLumoAssignDataForm* form) {  // the list's own key handler, as the form file binds it
            // A key other than Enter must leave the modal result at mrNone. Enter (13) must then
            // set it, and returning true tells the driver that the turn has acted.
            Char other = 'x', enter = 13;
            form->DataList->KeyPress(other);
            EXPECT_EQ(form->GetModalResult(), mrNone);
            form->DataList->KeyPress(enter);
            return true;
        },
        [](TLumoAssignDataForm* form) { return UserClick(form->OKButton); },
    };
    for (const auto& gesture : gestures) {
        // After the first gesture Data1 already holds "red" and "green". Without this clearing, a
        // later gesture that copied nothing would still pass.
        Data1->ClearDataSet();
        PlayTurns({Turn([&] {
            Shown->DataList->SetItemIndex(1);  // Table1
            return gesture(Shown);
        })});
        EXPECT_TRUE(AssignDataSet(Data1, Form1));
        EXPECT_EQ(Lines(Data1->GetListInstance()), (std::vector<String>{"red", "green"}));
        EXPECT_EQ(Screen->GetCursor(), crDefault);
    }
}

TEST_F(AssignDialog, DataPacketAssignWritesThePacketAndLeavesTheRows) {
    PlayTurns({Turn([&] {
        EXPECT_EQ(Shown->GetCaption(), "Form1.Data1.DataPacket Assign");
        Shown->DataList->SetItemIndex(1);
        return UserClick(Shown->OKButton);
    })});
    EXPECT_TRUE(AssignDataPacket(Data1, Form1));
    // The packet is text with a header line naming the field, followed by one line per source row.
    // Two rows therefore give three lines, while the list of Data1 itself keeps "old".
    EXPECT_EQ(Lines(Data1->GetDataPacket()), (std::vector<String>{"Item", "red", "green"}));
    EXPECT_EQ(Lines(Data1->GetListInstance()), std::vector<String>{"old"});
}

TEST_F(AssignDialog, AnErrorWhileCopyingIsReportedAndKeepsTheDialogOpenWithItsChoice) {
    Table1->Close();  // a closed source cannot be copied
    // Two turns are needed because the failed OK leaves the form open. The exception goes to
    // Report, the modal loop asks for another turn, and the second one cancels.
    PlayTurns({Turn([&] {
                   Shown->DataList->SetItemIndex(1);
                   return UserClick(Shown->OKButton);
               }),
               Turn([&] {
                   // A modal result still set here would end the loop, so it has to be back at
                   // mrNone before the user can choose again.
                   EXPECT_EQ(Shown->GetModalResult(), mrNone);
                   EXPECT_EQ(Shown->DataList->GetItemIndex(), 1);
                   EXPECT_EQ(Screen->GetCursor(), crDefault);
                   return UserClick(Shown->CancelButton);
               })});
    EXPECT_FALSE(AssignDataSet(Data1, Form1));
    EXPECT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Lines(Data1->GetListInstance()), std::vector<String>{"old"});
}

TEST_F(AssignDialog, AChoiceThatIsNoDatasetRaisesTheInvalidCastError) {
    PlayTurns({Turn([&] {
                   Shown->DataList->GetItems()->Add("Form1");  // the designer finds the module itself
                   // The position is looked up because it depends on the list's order, in which
                   // "Form1" need not stay at the end.
                   Shown->DataList->SetItemIndex(Shown->DataList->GetItems()->IndexOf("Form1"));
                   return UserClick(Shown->OKButton);
               }),
               Turn([&] { return UserClick(Shown->CancelButton); })});
    EXPECT_FALSE(AssignDataSet(Data1, Form1));
    // Report joins the exception's class name and its message with a colon, and this comparison
    // also proves that nothing else was reported.
    EXPECT_EQ(Reported, std::vector<String>{"EInvalidCast: Invalid class typecast"});
}

TEST_F(AssignDialog, HelpShowsTheInformationMessage) {
    String message;
    // The click opens the message form in a modal loop of its own, nested in this turn. PlayTurns
    // steps its counter before it calls a turn, so the nested loop gets the second entry and the
    // assign dialog gets the third.
    PlayTurns({Turn([&] { return UserClick(Shown->HelpButton); }),
               [&](TCustomForm* Form) {
                   // This entry is not wrapped in Turn, which would cast the form to
                   // TLumoAssignDataForm. The form here is the message box, and its parts are
                   // found by name.
                   message = As<TLabel>(Form->FindComponent("Message"))->GetCaption();
                   return UserClick(As<TButton>(Form->FindComponent("OK")));
               },
               Turn([&] { return UserClick(Shown->CancelButton); })});
    EXPECT_FALSE(AssignDataSet(Data1, Form1));
    EXPECT_EQ(message, "Select an open DataSet to assign data from.");
}

TEST_F(AssignDialog, ADatasetWithoutAnOwnerIsCaptionedByItsName) {
    auto loose = MakeOwned<TLumoPickList>(nullptr);
    loose->SetName("Loose");
    PlayTurns({Turn([&] {
        EXPECT_EQ(Shown->GetCaption(), "Loose Assign");
        // Nothing is left out, as the edited dataset is in no module. For the same reason Table1
        // carries its module's name here, although Form1 is passed as before.
        EXPECT_EQ(Listed(), (std::vector<String>{"Form1.Data1", "Form1.Table1", "Module1.Orders"}));
        return false;
    })});
    EXPECT_FALSE(AssignDataSet(loose.get(), Form1));
}

}  // namespace
