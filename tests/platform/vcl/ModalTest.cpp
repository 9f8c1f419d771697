/*
 * These tests run modal forms and dialogs without a real user. ShowModal asks the global modal
 * driver for a turn each time round its loop, and the scripted user answers with the next queued
 * step, which clicks or inspects the form from inside the call. A step that returns false means
 * the user did nothing, which leads to the close box. The driver, the application's exception
 * handler and the hook are shared by all tests, so each test that sets one clears or restores it.
 * The last tests read resources built into the module.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "lumo/platform/vcl/Dialogs.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"

using namespace platform;

namespace {

// The user for one test: each turn runs the next step of the script; an empty script does nothing.
class TScriptedUser {
public:
    // The driver keeps a pointer to this object, so it must stay where it was made until the
    // destructor clears the driver.
    TScriptedUser() {
        ModalDriver().FormTurn = [this](TCustomForm* form) {
            ++Turns;
            if (Steps.empty()) return false;
            // Taken off the queue before it runs, so a step that throws is used up and the next
            // turn gets the following one.
            auto step = std::move(Steps.front());
            Steps.pop_front();
            return step(form);
        };
    }
    ~TScriptedUser() { ModalDriver() = {}; }

    std::deque<std::function<bool(TCustomForm*)>> Steps;
    int Turns = 0;
};

// A dialog form with an OK (default) and a Cancel button and a list.
struct TDialogFixture {
    // Must stay the first member: the initialisers of the buttons and the list below use it, and
    // members are initialised in the order they are declared. The form owns those controls.
    TOwned<TForm> Form = MakeOwned<TForm>(nullptr);
    TButton* OK = AddButton("OK", mrOk);
    TButton* Cancel = AddButton("Cancel", mrCancel);
    TListBox* List = New<TListBox>(Form.get());
    std::vector<TCloseAction> Closes;
    // What Closing answers; caNone keeps the form open, and a test may change it between turns.
    TCloseAction Answer = caHide;
    std::vector<Char> Keys;

    TDialogFixture() {
        OK->SetDefault(true);
        Cancel->SetCancel(true);
        List->SetParent(Form.get());
        Form->SetOnClose(TCloseEvent::Bind<&TDialogFixture::Closing>(this));
        List->SetOnKeyPress(TKeyPressEvent::Bind<&TDialogFixture::KeyPressed>(this));
    }
    TButton* AddButton(const char* caption, TModalResult result) {
        TButton* button = New<TButton>(Form.get());
        button->SetParent(Form.get());
        button->SetCaption(caption);
        button->SetModalResult(result);
        return button;
    }
    void Closing(TObject*, TCloseAction& action) {
        // The action the form proposes is recorded before the answer overwrites it.
        Closes.push_back(action);
        action = Answer;
    }
    void KeyPressed(TObject*, Char& key) { Keys.push_back(key); }
};

class TTruncatedForm : public TForm {
    LUMO_CLASS(TTruncatedForm, TForm)
};

class TFormWithoutResource : public TForm {
    LUMO_CLASS(TFormWithoutResource, TForm)
};

}  // namespace

TEST(Modal, AClickedButtonEndsTheModalFormWithItsResultAfterOnClose) {
    TScriptedUser user;
    TDialogFixture dialog;
    // The step runs while ShowModal is still on the stack, the one moment at which the form can be
    // seen as modal.
    user.Steps.push_back([&](TCustomForm* form) {
        EXPECT_TRUE(form->GetVisible());
        EXPECT_TRUE(form->IsModal());
        return UserClick(dialog.OK);
    });
    EXPECT_EQ(dialog.Form->ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Form->GetVisible());
    EXPECT_FALSE(dialog.Form->IsModal());
    EXPECT_EQ(dialog.Closes, (std::vector<TCloseAction>{caHide}));
}

TEST(Modal, OnCloseCanRefuseAndTheUserGetsAnotherTurn) {
    TScriptedUser user;
    TDialogFixture dialog;
    dialog.Answer = caNone;
    user.Steps.push_back([&](TCustomForm*) { return UserClick(dialog.OK); });
    user.Steps.push_back([&](TCustomForm* form) {
        // The refused result must be cleared before the next turn; a leftover mrOk would try to
        // close the form again without any click.
        EXPECT_EQ(form->GetModalResult(), mrNone);
        dialog.Answer = caHide;
        return UserClick(dialog.Cancel);
    });
    EXPECT_EQ(dialog.Form->ShowModal(), mrCancel);
    EXPECT_EQ(user.Turns, 2);
}

TEST(Modal, AUserWhoDoesNothingUsesTheCloseBoxAndAFormWithoutOneIsAnError) {
    {
        // No scripted user exists here, so the driver is empty and the loop falls back to the
        // close box by itself.
        TDialogFixture dialog;
        EXPECT_EQ(dialog.Form->ShowModal(), mrCancel);
    }
    TDialogFixture noCloseBox;
    // Without a close box an idle user has no way out, so ShowModal raises an error instead of
    // looping for ever, and it leaves the form hidden.
    noCloseBox.Form->SetBorderIcons({});
    EXPECT_THROW(noCloseBox.Form->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(noCloseBox.Form->GetVisible());
    EXPECT_FALSE(noCloseBox.Form->IsModal());
}

// As a message loop does, the modal loop hands a turn's exception to the application and goes on;
// without a hook the exception leaves ShowModal and the form is no longer modal.
TEST(Modal, AnExceptionOfATurnGoesToTheApplicationAndTheFormWaitsForTheNextTurn) {
    struct TReports {
        std::vector<String> Messages;
        void Record(TObject* Sender, Exception& E) {
            Messages.push_back(String(Sender->ClassName()) + ": " + E.Message());
        }
    } reports;
    Application->SetOnException(TExceptionEvent::Bind<&TReports::Record>(&reports));
    // Declared after reports, so it runs first on leaving and the handler is gone before the
    // object it points to.
    TFinally quiet([] { Application->SetOnException(nullptr); });
    TScriptedUser user;
    TDialogFixture dialog;
    // The return type is spelt out because a body that only throws would be deduced as void and
    // would not fit a step.
    auto raising = [](TCustomForm*) -> bool { throw EInvalidOperation("the click failed"); };
    user.Steps = {raising, raising, [&](TCustomForm*) { return UserClick(dialog.OK); }};
    EXPECT_EQ(dialog.Form->ShowModal(), mrOk);
    EXPECT_EQ(reports.Messages, (std::vector<String>(2, "TForm: the click failed")));

    TApplicationHandleExceptionProc hook = ApplicationHandleException;
    ApplicationHandleException = nullptr;
    // Puts the hook back even if a check fails, since later tests need it.
    TFinally restore([hook] { ApplicationHandleException = hook; });
    user.Steps = {raising};
    EXPECT_THROW(dialog.Form->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(dialog.Form->IsModal());
    EXPECT_FALSE(dialog.Form->GetVisible());
}

TEST(Modal, AFormThatFreesItselfOnCloseIsGoneWhenShowModalReturns) {
    TScriptedUser user;
    TForm* form = New<TForm>(nullptr);
    // Counted while the form exists, so one less afterwards shows that it was freed. The result
    // has to be held outside the form, and the test must not touch the pointer once ShowModal has
    // returned.
    const Integer forms = Screen->GetFormCount();
    struct TFreeOnClose {
        void Closing(TObject*, TCloseAction& action) { action = caFree; }
    } handler;
    form->SetOnClose(TCloseEvent::Bind<&TFreeOnClose::Closing>(&handler));
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(Screen->GetFormCount(), forms - 1);
}

TEST(Modal, TheUserCannotUseDisabledOrHiddenControlsAndKeysReachTheDialogButtonsFirst) {
    TDialogFixture dialog;
    dialog.OK->SetEnabled(false);
    EXPECT_FALSE(UserClick(dialog.OK));
    EXPECT_EQ(dialog.Form->GetModalResult(), mrNone);

    // Enter finds no usable default button, as OK is disabled, and so goes on to the list. Once OK
    // is enabled, Enter and Escape are taken by the buttons and the list's record gains only the
    // letter.
    EXPECT_TRUE(UserKeyPress(dialog.List, 13));  // no default button the user can click
    EXPECT_EQ(dialog.Keys, (std::vector<Char>{13}));
    dialog.OK->SetEnabled(true);
    EXPECT_TRUE(UserKeyPress(dialog.List, 13));
    EXPECT_EQ(dialog.Form->GetModalResult(), mrOk);
    EXPECT_TRUE(UserKeyPress(dialog.List, 27));
    EXPECT_EQ(dialog.Form->GetModalResult(), mrCancel);
    EXPECT_TRUE(UserKeyPress(dialog.List, u'a'));
    EXPECT_EQ(dialog.Keys, (std::vector<Char>{13, u'a'}));

    dialog.List->Hide();
    EXPECT_FALSE(UserKeyPress(dialog.List, u'b'));
    EXPECT_FALSE(UserDblClick(dialog.List));
}

TEST(Modal, TheActiveControlMustBeTheFormsOwnAndIsClearedWhenItGoes) {
    TDialogFixture dialog;
    TDialogFixture other;
    EXPECT_THROW(dialog.Form->SetActiveControl(other.OK), EInvalidOperation);
    dialog.Form->SetActiveControl(dialog.List);
    EXPECT_EQ(dialog.Form->GetActiveControl(), dialog.List);
    // The form must forget a control that is freed, or it would hold a dead pointer.
    dialog.List->Free();
    EXPECT_EQ(dialog.Form->GetActiveControl(), nullptr);
}

TEST(Modal, ScaleByScalesBoundsAndOwnFontsOfTheWholeTree) {
    TDialogFixture dialog;
    dialog.Form->SetClientWidth(254);
    dialog.OK->SetBounds(11, 153, 75, 25);
    dialog.Cancel->GetFont()->SetHeight(-12);
    dialog.Form->GetFont()->SetHeight(-13);
    // Edges are scaled, not widths, so neighbours that touch still touch: left 11 becomes 16.5, so
    // 17, right 86 becomes 129, and the width is 112. Scaling the width 75 alone would give 113.
    // The form's font goes from -13 to -19.5, so -20, and the list must not be scaled a second
    // time.
    dialog.Form->ScaleBy(3, 2);
    EXPECT_EQ(dialog.Form->GetClientWidth(), 381);
    EXPECT_EQ(dialog.OK->GetLeft(), 17);  // 16.5 rounds up
    EXPECT_EQ(dialog.OK->GetWidth(), 129 - 17);  // the right edge 86 scaled, less the left
    EXPECT_EQ(dialog.OK->GetTop(), 230);
    EXPECT_EQ(dialog.Cancel->GetFont()->GetHeight(), -18);
    EXPECT_EQ(dialog.Form->GetFont()->GetHeight(), -20);
    EXPECT_EQ(dialog.List->GetFont()->GetHeight(), -20);  // follows the form's
}

TEST(Modal, AFormCentredOnTheScreenIsPlacedWhenShown) {
    TScriptedUser user;
    TDialogFixture dialog;
    dialog.Form->SetBounds(0, 0, 400, 300);
    // Setting the position moves nothing yet; the step checks the place once the form is shown.
    dialog.Form->SetPosition(poScreenCenter);
    user.Steps.push_back([&](TCustomForm* form) {
        EXPECT_EQ(form->GetLeft(), (Screen->GetWidth() - 400) / 2);
        EXPECT_EQ(form->GetTop(), (Screen->GetHeight() - 300) / 2);
        return UserClick(dialog.OK);
    });
    dialog.Form->ShowModal();
}

TEST(Modal, MessageDialogsAreFormsWithTheirButtonsAndText) {
    TScriptedUser user;
    user.Steps.push_back([](TCustomForm* form) {
        EXPECT_EQ(form->GetCaption(), "Confirm");
        EXPECT_EQ(As<TLabel>(form->FindComponent("Message"))->GetCaption(), "Save changes?");
        auto* yes = As<TButton>(form->FindComponent("Yes"));
        auto* no = As<TButton>(form->FindComponent("No"));
        EXPECT_TRUE(yes->GetDefault());
        EXPECT_TRUE(no->GetCancel());
        EXPECT_EQ(form->FindComponent("OK"), nullptr);
        return UserClick(no);
    });
    EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    // The script is used up by now, so this dialog gets an idle user and returns mrCancel although
    // OK is its only button.
    EXPECT_EQ(MessageDlg("Done.", mtInformation, {mbOK}, 0), mrCancel);  // the close box
}

TEST(Modal, FileDialogsAskTheDriverAndAddTheDefaultExtension) {
    auto dialog = MakeOwned<TSaveDialog>(nullptr);
    dialog->SetDefaultExt("txt");
    // With no driver to answer, the dialog counts as cancelled.
    EXPECT_FALSE(dialog->Execute());

    TOpenOptions seen;
    ModalDriver().ExecuteDialog = [&](TCommonDialog* asked) {
        auto* file = As<TOpenDialog>(asked);
        seen = file->GetOptions();
        // A name without extension; the default one is added after the driver has answered.
        file->SetFileName("/tmp/orders");
        return true;
    };
    dialog->SetOptions({ofOverwritePrompt, ofPathMustExist});
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), "/tmp/orders.txt");
    EXPECT_EQ(seen, (TOpenOptions{ofOverwritePrompt, ofPathMustExist}));
    // The function above refers to local variables, so it must not outlive this test.
    ModalDriver() = {};
}

TEST(Resources, TheModulesResourcesAreFoundByNameAndTypeAndMissingOnesRaise) {
    // Written in small letters here and in capitals below: names match without regard to case, but
    // the type must match too, so the same name is not found as a bitmap.
    auto greeting = MakeOwned<TResourceStream>(HInstance, "greeting", RT_RCDATA);
    EXPECT_EQ(greeting->GetSize(), 21);
    EXPECT_EQ(String(static_cast<const char*>(greeting->GetMemory()), 21), "Hello from a resource");
    // The stream shows the module's own data and refuses to be written to.
    EXPECT_THROW(greeting->WriteBuffer("x", 1), EStreamError);
    EXPECT_EQ(FindResource(HInstance, "GREETING", RT_BITMAP), nullptr);
    EXPECT_THROW(static_cast<void>(MakeOwned<TResourceStream>(HInstance, "FAREWELL", RT_RCDATA)), EResNotFound);

    auto bitmap = MakeOwned<TBitmap>();
    bitmap->LoadFromResourceName(HInstance, "RGB24");
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_THROW(bitmap->LoadFromResourceName(HInstance, "GREETING"), EResNotFound);
}

TEST(Resources, AFormClassWithoutAReadableResourceLeavesNothingBehind) {
    const Integer forms = Screen->GetFormCount();
    const Integer owned = Application->GetComponentCount();
    // The form is already being made with Application as owner when its resource turns out to be
    // missing or unreadable, so the failure has to undo its entries in both lists.
    EXPECT_THROW(New<TFormWithoutResource>(Application), EResNotFound);
    EXPECT_THROW(New<TTruncatedForm>(Application), EReadError);
    EXPECT_EQ(Screen->GetFormCount(), forms);
    EXPECT_EQ(Application->GetComponentCount(), owned);
}
