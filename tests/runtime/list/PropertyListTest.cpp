// The list-property registry: built-in getters, newest first, name lists and removal rules.
#include <gtest/gtest.h>

#include "lumo/platform/vcl/Controls.h"
#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

class TTallDataSet : public TLumoDataSet {
    LUMO_CLASS(TTallDataSet, TLumoDataSet)
};

TObject* FirstValue = nullptr;
TObject* SecondValue = nullptr;

TObject* FirstGetter(TObject*) { return FirstValue; }
TObject* SecondGetter(TObject*) { return SecondValue; }
TObject* RaisingGetter(TObject*) { throw EListError("broken getter"); }

std::vector<String> Names(TClass Owner, TClass PropClass, std::initializer_list<String> Present = {}) {
    auto list = MakeOwned<TStringList>();
    for (const String& name : Present) list->Add(name);
    TLumoPropertyList::GetPropertyNames(list.get(), Owner, PropClass);
    std::vector<String> names;
    for (Integer i = 0; i < list->GetCount(); ++i) names.push_back(list->GetStrings(i));
    return names;
}

}  // namespace

TEST(PropertyListTest, BuiltInGettersReadTheListsOfDataSetsControlsAndComponents) {
    auto data = MakeOwned<TLumoDataSet>(nullptr);
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "fields", nullptr), data->GetFields());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "FIELDDEFS", nullptr), data->GetFieldDefs());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "FieldList", nullptr), data->GetFieldList());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "FieldDefList", nullptr), data->GetFieldDefList());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Fields", TFieldDefs::ClassInfo()), nullptr);
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Parent", nullptr), nullptr);
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Nothing", nullptr), nullptr);
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(nullptr, "Fields", nullptr), nullptr);

    auto panel = MakeOwned<TWinControl>(nullptr);
    auto* button = New<TControl>(panel.get());
    button->SetParent(panel.get());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(button, "Parent", TWinControl::ClassInfo()), panel.get());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(button, "Owner", nullptr), panel.get());
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(panel.get(), "Parent", TWinControl::ClassInfo()), nullptr);
}

TEST(PropertyListTest, NamesComeNewestFirstFilteredByClassesAndWithoutRepeats) {
    EXPECT_EQ(Names(TTallDataSet::ClassInfo(), nullptr),
              (std::vector<String>{"Owner", "Fields", "FieldList", "FieldDefs", "FieldDefList"}));
    EXPECT_EQ(Names(TTallDataSet::ClassInfo(), TFields::ClassInfo()), (std::vector<String>{"Fields"}));
    EXPECT_EQ(Names(TTallDataSet::ClassInfo(), TStringList::ClassInfo(), {"FieldList"}),
              (std::vector<String>{"FieldList", "FieldDefList"}));
    EXPECT_EQ(Names(TControl::ClassInfo(), nullptr), (std::vector<String>{"Owner", "Parent"}));
    // Both classes open: every entry, the built-in ones last (other tests may have registered more).
    std::vector<String> all = Names(nullptr, nullptr);
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(std::vector<String>(all.end() - 6, all.end()),
              (std::vector<String>{"Owner", "Parent", "Fields", "FieldList", "FieldDefs", "FieldDefList"}));
}

TEST(PropertyListTest, ALaterRegistrationHidesTheOlderUntilRemoved) {
    auto data = MakeOwned<TTallDataSet>(nullptr);
    auto first = MakeOwned<TStringList>();
    auto second = MakeOwned<TStringList>();
    FirstValue = first.get();
    SecondValue = second.get();
    TLumoPropertyList::RegisterListProperty(TLumoDataSet::ClassInfo(), "Lines", TStringList::ClassInfo(), &FirstGetter);
    TLumoPropertyList::RegisterListProperty(TLumoDataSet::ClassInfo(), "Lines", TStringList::ClassInfo(), &SecondGetter);
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "lines", TStrings::ClassInfo()), second.get());
    EXPECT_EQ(Names(TTallDataSet::ClassInfo(), TStringList::ClassInfo()),
              (std::vector<String>{"Lines", "FieldList", "FieldDefList"}));

    // Incomplete registrations and removals by another owner class change nothing.
    TLumoPropertyList::RegisterListProperty(TLumoDataSet::ClassInfo(), "", TStringList::ClassInfo(), &FirstGetter);
    TLumoPropertyList::RegisterListProperty(TLumoDataSet::ClassInfo(), "Lines", TStringList::ClassInfo(), nullptr);
    TLumoPropertyList::RegisterListProperty(TLumoDataSet::ClassInfo(), "Lines", nullptr, &FirstGetter);
    TLumoPropertyList::UnRegisterListProperty(TTallDataSet::ClassInfo(), "Lines");
    TLumoPropertyList::UnRegisterListProperty(TDataSet::ClassInfo(), "Lines");
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Lines", nullptr), second.get());

    TLumoPropertyList::UnRegisterListProperty(TLumoDataSet::ClassInfo(), "LINES");
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Lines", nullptr), first.get());
    TLumoPropertyList::UnRegisterListProperty(TLumoDataSet::ClassInfo(), "Lines");
    EXPECT_EQ(TLumoPropertyList::GetPropertyValue(data.get(), "Lines", nullptr), nullptr);
}

TEST(PropertyListTest, AGetterThatRaisesPassesItsErrorOut) {
    TLumoPropertyList::RegisterListProperty(TTallDataSet::ClassInfo(), "Broken", TStrings::ClassInfo(), &RaisingGetter);
    TFinally remove([] { TLumoPropertyList::UnRegisterListProperty(TTallDataSet::ClassInfo(), "Broken"); });
    auto data = MakeOwned<TTallDataSet>(nullptr);
    EXPECT_THROW(TLumoPropertyList::GetPropertyValue(data.get(), "Broken", nullptr), EListError);
}

}  // namespace lumo::test
