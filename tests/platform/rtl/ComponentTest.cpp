#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/platform/rtl/Components.h"

using namespace platform;

namespace {

std::vector<std::string> trace;

// A component that keeps a reference to another and writes down what it is told.
class TWatcher : public TComponent {
    LUMO_CLASS(TWatcher, TComponent)
public:
    void Destroy() override {
        trace.push_back("destroy " + GetName());
        inherited::Destroy();
    }

    // Keeps a reference to target and asks to be told when it goes.
    void Watch(TComponent* target) {
        FTarget = target;
        target->FreeNotification(this);
    }
    TComponent* Target() const { return FTarget; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        // Touching the component shows under AddressSanitizer that it is still alive.
        trace.push_back(GetName() + (Operation == opInsert ? " +" : " -") + AComponent->GetName() +
                        (AComponent->GetComponentState().Contains(csDestroying) ? "!" : ""));
        if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
        inherited::Notification(AComponent, Operation);
    }

private:
    TComponent* FTarget = nullptr;
};

TWatcher* Make(const char* name, TComponent* owner = nullptr) {
    auto* watcher = New<TWatcher>(owner);
    watcher->SetName(name);
    return watcher;
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
};

}  // namespace

TEST_F(ComponentTest, OwnerHoldsItsComponentsAndFreesThemLastFirst) {
    TWatcher* form = Make("Form");
    TWatcher* a = Make("A", form);
    TWatcher* b = Make("B", form);
    EXPECT_EQ(form->GetComponentCount(), 2);
    EXPECT_EQ(form->GetComponents(1), b);
    EXPECT_EQ(b->GetOwner(), form);
    EXPECT_EQ(a->GetComponentIndex(), 0);
    EXPECT_EQ(form->GetComponentIndex(), -1);
    try {
        form->GetComponents(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(form->GetComponents(-1), EListError);

    b->SetComponentIndex(-5);
    EXPECT_EQ(form->GetComponents(0), b);
    b->SetComponentIndex(99);
    EXPECT_EQ(form->GetComponents(1), b);

    trace.clear();
    form->Free();
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy Form", "destroy B", "destroy A"}));
}

TEST_F(ComponentTest, InsertAndRemoveTellTheOwnerAndItsComponents) {
    TWatcher* form = Make("Form");
    TWatcher* a = Make("A", form);
    TWatcher* stray = Make("Stray");
    trace.clear();
    form->InsertComponent(stray);
    EXPECT_EQ(trace, (std::vector<std::string>{"Form +Stray", "Stray +Stray", "A +Stray"}));

    // Moving to another owner leaves the first one.
    TWatcher* other = Make("Other");
    trace.clear();
    other->InsertComponent(stray);
    EXPECT_EQ(trace, (std::vector<std::string>{"Form -Stray", "Stray -Stray", "A -Stray", "Other +Stray",
                                               "Stray +Stray"}));
    EXPECT_EQ(form->GetComponentCount(), 1);
    EXPECT_EQ(stray->GetOwner(), other);

    form->RemoveComponent(stray);  // not form's: nothing happens
    EXPECT_EQ(stray->GetOwner(), other);
    other->RemoveComponent(stray);
    EXPECT_EQ(stray->GetOwner(), nullptr);
    EXPECT_EQ(other->GetComponentCount(), 0);

    EXPECT_THROW(a->InsertComponent(form), EComponentError);
    EXPECT_THROW(a->InsertComponent(a), EComponentError);
    for (TComponent* c : std::vector<TComponent*>{form, stray, other}) c->Free();
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueAmongSiblings) {
    TWatcher* form = Make("Form");
    TWatcher* a = Make("Button1", form);
    TWatcher* b = Make("", form);
    struct Case {
        const char* Name;
        const char* Error;
    };
    for (const Case& c : std::vector<Case>{{"Label_2", nullptr},
                                           {"", nullptr},
                                           {"button1", "A component named button1 already exists"},
                                           {"2nd", "'2nd' is not a valid component name"},
                                           {"a b", "'a b' is not a valid component name"},
                                           {"a.b", "'a.b' is not a valid component name"}}) {
        SCOPED_TRACE(c.Name);
        String before = b->GetName();
        try {
            b->SetName(c.Name);
            EXPECT_EQ(c.Error, nullptr);
            EXPECT_EQ(b->GetName(), c.Name);
        } catch (const EComponentError& e) {
            ASSERT_NE(c.Error, nullptr);
            EXPECT_EQ(e.Message(), c.Error);
            EXPECT_EQ(b->GetName(), before);
        }
    }
    a->SetName("BUTTON1");  // its own name in another case
    EXPECT_EQ(form->FindComponent("button1"), a);
    EXPECT_EQ(form->FindComponent(""), nullptr);
    EXPECT_EQ(a->GetNamePath(), "BUTTON1");
    TWatcher* loose = Make("Button1");  // the same name without an owner is fine
    loose->Free();
    form->Free();
}

TEST_F(ComponentTest, FreeNotificationClearsEveryReferenceExactlyOnce) {
    TWatcher* target = Make("Target");
    TWatcher* loose = Make("Loose");
    TWatcher* form = Make("Form");
    TWatcher* owned = Make("Owned", form);
    loose->Watch(target);
    owned->Watch(target);
    owned->Watch(target);  // asking twice is one request
    trace.clear();
    target->Free();
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy Target", "Owned -Target!", "Loose -Target!"}));
    EXPECT_EQ(loose->Target(), nullptr);
    EXPECT_EQ(owned->Target(), nullptr);

    // A watcher that goes first is taken off the target's list: freeing the target later does not
    // reach the freed watcher.
    TWatcher* second = Make("Second");
    loose->Watch(second);
    loose->Free();
    trace.clear();
    second->Free();
    EXPECT_EQ(trace, std::vector<std::string>{"destroy Second"});

    TWatcher* third = Make("Third");
    owned->Watch(third);
    owned->RemoveFreeNotification(third);
    trace.clear();
    third->Free();
    EXPECT_EQ(trace, std::vector<std::string>{"destroy Third"});
    form->Free();
}

TEST_F(ComponentTest, SiblingsAreToldThroughTheirOwnerAlsoWhileItIsDestroyed) {
    TWatcher* form = Make("Form");
    TWatcher* first = Make("First", form);
    TWatcher* second = Make("Second", form);
    TWatcher* third = Make("Third", form);
    third->Watch(first);
    first->Watch(third);
    trace.clear();
    second->Free();  // nobody asked about it: the owner tells every component it owns anyway
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy Second", "Form -Second!", "Third -Second!",
                                               "Second -Second!", "First -Second!"}));

    // The owner frees Third first: First is told and drops its reference before Third is gone.
    trace.clear();
    form->Free();
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy Form", "Form -Third!", "Third -Third!", "First -Third!",
                                               "destroy Third", "Form -First!", "First -First!", "destroy First"}));
}

TEST_F(ComponentTest, DestroyTellsWatchersThenFreesOwnedComponentsThenLeavesTheOwner) {
    TWatcher* form = Make("Form");
    TWatcher* panel = Make("Panel", form);
    Make("Edit", panel);
    TWatcher* watcher = Make("Watcher");
    watcher->Watch(panel);
    trace.clear();
    panel->Free();
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy Panel", "Watcher -Panel!", "destroy Edit", "Form -Panel!",
                                               "Panel -Panel!"}));
    EXPECT_EQ(watcher->Target(), nullptr);
    EXPECT_EQ(form->GetComponentCount(), 0);
    watcher->Free();
    form->Free();
}

TEST_F(ComponentTest, StatesOfATree) {
    TWatcher* form = Make("Form");
    TWatcher* panel = Make("Panel", form);
    TWatcher* edit = Make("Edit", panel);
    form->SetDesigning(true, false);
    EXPECT_TRUE(form->GetComponentState().Contains(csDesigning));
    EXPECT_FALSE(panel->GetComponentState().Contains(csDesigning));
    form->SetDesigning(true);
    EXPECT_TRUE(edit->GetComponentState().Contains(csDesigning));
    // A component inserted into a designed one is designed too.
    TWatcher* late = Make("Late", panel);
    EXPECT_TRUE(late->GetComponentState().Contains(csDesigning));
    form->SetDesigning(false);
    EXPECT_TRUE(late->GetComponentState().Empty());

    EXPECT_EQ(edit->GetComponentStyle(), TComponentStyle{csInheritable});
    edit->SetSubComponent(true);
    EXPECT_TRUE(edit->GetComponentStyle().Contains(csSubComponent));

    panel->Destroying();
    EXPECT_TRUE(edit->GetComponentState().Contains(csDestroying));
    EXPECT_FALSE(form->GetComponentState().Contains(csDestroying));
    form->Free();
}

TEST_F(ComponentTest, NameAndTagArePublished) {
    TWatcher* form = Make("Form");
    TPropList props = GetPropList(form);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0]->Name, "Name");
    EXPECT_EQ(props[1]->Name, "Tag");
    EXPECT_FALSE(IsStoredProp(form, "Name"));
    EXPECT_EQ(props[1]->Default, 0);
    SetPropValue(form, "Tag", "12");
    EXPECT_EQ(form->GetTag(), 12);
    EXPECT_THROW(SetStrProp(form, "Name", "no good"), EComponentError);
    EXPECT_EQ(GetStrProp(form, "Name"), "Form");
    form->Free();
}

TEST(ClassRegistry, RegistersClassesWithTheirAncestorsByName) {
    RegisterClass(TWatcher::ClassInfo());
    EXPECT_EQ(GetClass("twatcher"), TWatcher::ClassInfo());
    EXPECT_EQ(FindClass("TComponent"), TComponent::ClassInfo());
    EXPECT_EQ(GetClass("TPersistent"), TPersistent::ClassInfo());
    EXPECT_EQ(GetClass("TObject"), nullptr);
    RegisterClass(TWatcher::ClassInfo());  // again: nothing happens

    UnRegisterClass(TWatcher::ClassInfo());
    EXPECT_EQ(GetClass("TWatcher"), nullptr);
    try {
        FindClass("TWatcher");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TWatcher not found");
    }
}

namespace other {
// A class of the same name as a registered one.
class TWatcher : public TComponent {
    LUMO_CLASS(TWatcher, TComponent)
};
}  // namespace other

TEST(ClassRegistry, RefusesASecondClassOfTheSameName) {
    RegisterClasses({TWatcher::ClassInfo()});
    EXPECT_THROW(RegisterClass(other::TWatcher::ClassInfo()), EFilerError);
    UnRegisterClass(TWatcher::ClassInfo());
}
