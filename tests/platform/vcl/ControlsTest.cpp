/*
 * These tests build small trees of controls, fonts and forms by hand and check what the tree does
 * to its members: who frees whom, which font a control shows, how the tab order settles and what a
 * form file keeps. Parents mostly sit in owning pointers while children are raw pointers, because
 * a parent frees the children still inside it; a control left without parent or owner is freed by
 * the test. Screen and Application are shared by the whole process, so tests that change them put
 * them back or measure against a count taken first.
 */
#include <gtest/gtest.h>

#include <climits>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Windows.h"
#include "lumo/platform/vcl/Forms.h"

#include "FormText.h"

using namespace platform;
using platform::test::FormText;
using platform::test::ReadFormText;

namespace {

// Copies the child pointers in index order so that a whole list can be compared at once; the
// pointers stay the parent's to free.
std::vector<TControl*> ChildrenOf(const TWinControl* parent) {
    std::vector<TControl*> children;
    for (Integer i = 0; i < parent->GetControlCount(); ++i) children.push_back(parent->GetControls(i));
    return children;
}

// Sets the screen's pixels per inch for one test.
class TScreenPixelsPerInch {
public:
    // The old value is read in the initialiser, before the body overwrites it. The destructor puts
    // it back even when a failed ASSERT leaves the test early, so later tests do not see the
    // changed scale.
    explicit TScreenPixelsPerInch(Integer ppi) : FSaved(Screen->GetPixelsPerInch()) { Screen->SetPixelsPerInch(ppi); }
    ~TScreenPixelsPerInch() { Screen->SetPixelsPerInch(FSaved); }

private:
    Integer FSaved;
};

}  // namespace

// The rounding cases sit near or on a half: 10*3/4 is 7.5 and gives 8, -7.5 gives -8, and 7*96/72
// is 9.33 and gives 9. A zero denominator or a result too large for Integer gives -1.
// INT_MAX*INT_MAX/INT_MAX must still succeed, so the product needs a wider type than the result.
TEST(MulDiv, RoundsToTheNearestHalfAwayFromZeroAndReportsFailureAsMinusOne) {
    const struct {
        Integer Number, Numerator, Denominator, Result;
    } cases[] = {
        {10, 3, 4, 8},   {-10, 3, 4, -8}, {5, -3, 2, -8},    {3, 1, -2, -2},       {7, 96, 72, 9},
        {20, 96, 72, 27}, {8, 120, 72, 13}, {431, 192, 96, 862}, {1, 1, 0, -1}, {INT_MAX, 2, 1, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Result)
            << c.Number << "*" << c.Numerator << "/" << c.Denominator;
}

TEST(Controls, ParentsListTheirChildrenInOrderAndAControlMovesBetweenParents) {
    auto first = MakeOwned<TWinControl>(nullptr);
    auto second = MakeOwned<TWinControl>(nullptr);
    TControl* a = New<TControl>(nullptr);
    TControl* b = New<TControl>(nullptr);
    a->SetParent(first.get());
    b->SetParent(first.get());
    EXPECT_EQ(ChildrenOf(first.get()), (std::vector<TControl*>{a, b}));

    // A move needs no detaching first: setting the new parent also takes the control out of the
    // old parent's list.
    a->SetParent(second.get());
    EXPECT_EQ(ChildrenOf(first.get()), (std::vector<TControl*>{b}));
    EXPECT_EQ(ChildrenOf(second.get()), (std::vector<TControl*>{a}));
    EXPECT_EQ(a->GetParent(), second.get());

    // A null parent only detaches. With neither parent nor owner left, nothing else would free b,
    // hence the explicit Free below.
    b->SetParent(nullptr);
    EXPECT_EQ(first->GetControlCount(), 0);
    EXPECT_EQ(b->GetParent(), nullptr);
    b->Free();
    EXPECT_THROW(first->GetControls(0), EListError);
}

TEST(Controls, AControlCannotBecomeItsOwnParentOrItsDescendantsChild) {
    auto outer = MakeOwned<TWinControl>(nullptr);
    TWinControl* inner = New<TWinControl>(nullptr);
    inner->SetParent(outer.get());
    EXPECT_THROW(outer->SetParent(outer.get()), EInvalidOperation);
    // inner already lies in outer, so accepting this would close a loop in which each is the
    // other's ancestor.
    EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
    // A refused parent must leave both links as they were: outer still has no parent and still
    // lists inner.
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_EQ(ChildrenOf(outer.get()), (std::vector<TControl*>{inner}));
}

// Owner and parent are separate relations. Here box and label belong to owner but hang under
// panel, which has no part in their ownership.
TEST(Controls, FreeingAParentFreesItsChildrenWhoeverOwnsThemAndAFreedChildLeavesItsParent) {
    auto owner = MakeOwned<TComponent>(nullptr);
    auto panel = MakeOwned<TWinControl>(nullptr);
    TWinControl* box = New<TWinControl>(owner.get());
    TControl* label = New<TControl>(owner.get());
    TControl* gone = New<TControl>(nullptr);
    box->SetParent(panel.get());
    label->SetParent(box);
    gone->SetParent(panel.get());
    gone->Free();
    EXPECT_EQ(ChildrenOf(panel.get()), (std::vector<TControl*>{box}));

    // Freeing panel frees box, and box frees label. Both must also leave owner's component list on
    // the way; otherwise owner would free them a second time at the end of the test.
    panel.reset();
    EXPECT_EQ(owner->GetComponentCount(), 0);
}

TEST(Controls, FreeingTheOwnerFreesOwnedControlsThatLieInsideOthers) {
    auto panel = MakeOwned<TWinControl>(nullptr);
    // A raw pointer, since the owner is freed in mid-test while panel lives on. The label must
    // then drop out of panel's list, or panel would later free a dead child.
    TComponent* owner = New<TComponent>(nullptr);
    TControl* label = New<TControl>(owner);
    label->SetParent(panel.get());
    owner->Free();
    EXPECT_EQ(panel->GetControlCount(), 0);
}

TEST(Controls, AFontFollowsTheParentsUntilTheControlChangesItsOwn) {
    auto panel = MakeOwned<TWinControl>(nullptr);
    TControl* inherits = New<TControl>(nullptr);
    TControl* own = New<TControl>(nullptr);
    inherits->SetParent(panel.get());
    own->SetParent(panel.get());
    // Changing a control's own font object is enough to turn ParentFont off; there is no separate
    // call for it.
    own->GetFont()->SetName("Arial");
    EXPECT_FALSE(own->GetParentFont());

    panel->GetFont()->SetName("Verdana");
    panel->GetFont()->SetColor(clBlue);
    EXPECT_EQ(inherits->GetFont()->GetName(), "Verdana");
    EXPECT_EQ(inherits->GetFont()->GetColor(), clBlue);
    EXPECT_TRUE(inherits->GetParentFont());
    EXPECT_EQ(own->GetFont()->GetName(), "Arial");

    // Turning ParentFont on again drops the control's own font at once and takes the parent's
    // present one, without waiting for the parent's next change.
    own->SetParentFont(true);
    EXPECT_EQ(own->GetFont()->GetName(), "Verdana");
}

// Height is the negated size times pixels per inch over 72, rounded: 8*96/72 is 10.67, so -11. The
// way back rounds too and must return the same size: 11*72/96 is 8.25, so 8.
TEST(Controls, FontSizeAndHeightConvertThroughTheScreensPixelsPerInch) {
    const struct {
        Integer PixelsPerInch, Size, Height;
    } cases[] = {{96, 8, -11}, {96, 20, -27}, {96, 7, -9}, {120, 8, -13}, {144, 8, -16}, {192, 20, -53}};
    for (const auto& c : cases) {
        // Made inside the loop, so each round restores the scale before the next one sets its own.
        TScreenPixelsPerInch screen(c.PixelsPerInch);
        auto font = MakeOwned<TFont>();
        font->SetSize(c.Size);
        EXPECT_EQ(font->GetHeight(), c.Height) << c.PixelsPerInch << " " << c.Size;
        EXPECT_EQ(font->GetSize(), c.Size) << c.PixelsPerInch << " " << c.Size;
    }
    auto small = MakeOwned<TFont>();
    small->SetSize(10);
    // Changed only after small has its size. Assign has to carry the size and not the height: 10
    // at 192 gives 26.67, so -27, whereas a height copied from 96 pixels per inch would be -13.
    TScreenPixelsPerInch screen(192);
    auto large = MakeOwned<TFont>();
    large->Assign(small.get());
    EXPECT_EQ(large->GetSize(), 10);
    EXPECT_EQ(large->GetHeight(), -27);
}

TEST(Forms, FormsEnterTheScreensListWhenMadeAndLeaveItWhenFreed) {
    // Other forms may already be listed, so positions and counts are taken relative to this
    // number.
    const Integer before = Screen->GetFormCount();
    TForm* first = New<TForm>(nullptr);
    TForm* second = New<TForm>(nullptr);
    // An ASSERT, because the lookups below are meaningful only if both forms are listed.
    ASSERT_EQ(Screen->GetFormCount(), before + 2);
    EXPECT_EQ(Screen->GetForms(before), first);
    EXPECT_EQ(Screen->GetForms(before + 1), second);
    first->Free();
    EXPECT_EQ(Screen->GetFormCount(), before + 1);
    EXPECT_EQ(Screen->GetForms(before), second);
    second->Free();
    EXPECT_EQ(Screen->GetFormCount(), before);
    EXPECT_THROW(Screen->GetForms(before), EListError);
}

TEST(Forms, TheFirstFormTheApplicationMakesIsItsMainFormUntilItIsFreed) {
    // The test relies on no main form being set yet; otherwise the form made below could not
    // become it.
    ASSERT_EQ(Application->GetMainForm(), nullptr);
    // Made first on purpose: a component that is no form must not take the main form's place.
    TComponent* helper = Application->CreateForm(TComponent::ClassInfo());
    TForm* main = nullptr;
    Application->CreateForm(main);
    TForm* other = nullptr;
    Application->CreateForm(other);
    EXPECT_EQ(Application->GetMainForm(), main);
    EXPECT_EQ(main->GetOwner(), Application);
    // The other form is still alive at this point, yet it does not move up to replace the freed
    // main form.
    main->Free();
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    other->Free();
    helper->Free();
}

TEST(Forms, AFormWritesItsControlTreeAndReadsItBack) {
    auto form = MakeOwned<TForm>(nullptr);
    form->SetName("Sample");
    form->SetCaption("Sample form");
    form->SetClientWidth(300);
    form->SetBorderStyle(bsDialog);
    form->GetFont()->SetName("Verdana");
    TWinControl* panel = New<TWinControl>(form.get());
    panel->SetName("Panel");
    panel->SetParent(form.get());
    panel->SetBounds(8, 8, 200, 100);
    // Owned by the form but placed in the panel: ownership decides who looks it up by name, the
    // parent decides where it is nested in the text.
    TControl* link = New<TControl>(form.get());
    link->SetName("Link");
    link->SetParent(panel);
    link->SetCursor(crHandPoint);
    link->GetFont()->SetColor(clBlue);
    TComponent* helper = New<TComponent>(form.get());
    helper->SetName("Helper");
    // A reference to another component is written as that component's name, so the reader has to
    // find it among the controls it has made.
    form->SetActiveControl(panel);
    form->SetTextHeight(13);

    const String text = FormText(form.get());
    for (const char* line : {"object Sample: TForm", "BorderStyle = bsDialog", "ClientWidth = 300",
                             "Font.Name = 'Verdana'", "object Panel: TWinControl", "Cursor = crHandPoint",
                             "Font.Color = clBlue", "object Helper: TComponent", "ActiveControl = Panel",
                             "TextHeight = 13"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    // Nested controls come out with their parents, before the components that have no place in the
    // control tree.
    EXPECT_LT(text.find("object Link"), text.find("object Helper")) << text;
    EXPECT_EQ(text.find("Panel.Font"), String::npos) << text;

    auto copy = MakeOwned<TForm>(nullptr);
    ReadFormText(text, copy.get());
    EXPECT_EQ(copy->GetCaption(), "Sample form");
    EXPECT_EQ(copy->GetBorderStyle(), bsDialog);
    ASSERT_EQ(copy->GetControlCount(), 1);
    auto* readPanel = As<TWinControl>(copy->GetControls(0));
    EXPECT_EQ(readPanel->GetName(), "Panel");
    EXPECT_EQ(readPanel->GetWidth(), 200);
    // The panel never changed its font, so it gets Verdana from the copy's form.
    EXPECT_EQ(readPanel->GetFont()->GetName(), "Verdana");
    ASSERT_EQ(readPanel->GetControlCount(), 1);
    TControl* readLink = readPanel->GetControls(0);
    // Although it was read inside the panel, the link belongs to the root of the file.
    EXPECT_EQ(readLink->GetOwner(), copy.get());
    EXPECT_EQ(readLink->GetCursor(), crHandPoint);
    EXPECT_EQ(readLink->GetFont()->GetColor(), clBlue);
    EXPECT_FALSE(readLink->GetParentFont());
    EXPECT_NE(copy->FindComponent("Helper"), nullptr);
    // The name has been resolved to the new panel of the copy, not to the one in the original
    // form.
    EXPECT_EQ(copy->GetActiveControl(), readPanel);
    EXPECT_EQ(copy->GetTextHeight(), 13);
}

TEST(Controls, WindowedChildrenTakeTheirPlaceInTheTabOrderAndKeepAnOrderSetBeforeTheyHaveAParent) {
    auto panel = MakeOwned<TWinControl>(nullptr);
    TWinControl* first = New<TWinControl>(nullptr);
    TWinControl* second = New<TWinControl>(nullptr);
    TWinControl* third = New<TWinControl>(nullptr);
    New<TControl>(nullptr)->SetParent(panel.get());  // not windowed: no place in the tab order
    first->SetParent(panel.get());
    second->SetParent(panel.get());
    EXPECT_EQ(third->GetTabOrder(), -1);
    // Without a parent there is no list to enter, so the wish is remembered and honoured by
    // SetParent, which puts third ahead of the two already there.
    third->SetTabOrder(0);
    third->SetParent(panel.get());
    EXPECT_EQ(panel->GetTabList(), (std::vector<TWinControl*>{third, first, second}));
    // An order past the end is cut to the last place, which is 2 in a list of three.
    first->SetTabOrder(99);
    EXPECT_EQ(first->GetTabOrder(), 2);
    second->SetParent(nullptr);
    EXPECT_EQ(panel->GetTabList(), (std::vector<TWinControl*>{third, first}));
    second->Free();
}
