// The list-provider registry: built-in entries, newest first, open keys and incomplete entries.
#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

class TChildren : public TCollection {
    LUMO_CLASS(TChildren, TCollection)
};

class TPersonal : public TPerson {
    LUMO_CLASS(TPersonal, TPerson)
};

class TFamilyProvider : public TLumoCollectionProvider {
    LUMO_CLASS(TFamilyProvider, TLumoCollectionProvider)
};

TLumoProviderClass Find(TClass Owner, const String& Name, TClass PropClass) {
    return TLumoProviderList::GetProviderClass(Owner, Name, PropClass);
}

}  // namespace

TEST(ProviderListTest, CollectionsHaveTheBuiltInProvider) {
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Anything", TChildren::ClassInfo()), TLumoCollectionProvider::ClassInfo());
    EXPECT_EQ(Find(nullptr, "", TCollection::ClassInfo()), TLumoCollectionProvider::ClassInfo());
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Children", nullptr), nullptr);
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Address", TAddress::ClassInfo()), nullptr);
}

TEST(ProviderListTest, StringListsHaveTheirBuiltInProviders) {
    struct {
        TClass PropClass;
        TClass Provider;
    } cases[] = {
        {TStringList::ClassInfo(), TLumoStringListProvider::ClassInfo()},
        {TStrings::ClassInfo(), TLumoStringListProvider::ClassInfo()},
        {TWideStringList::ClassInfo(), TLumoWideStringListProvider::ClassInfo()},
        {TChildren::ClassInfo(), TLumoCollectionProvider::ClassInfo()},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(TPerson::ClassInfo(), "Lines", c.PropClass), c.Provider);
}

TEST(ProviderListTest, TheNewestMatchingEntryWinsUntilItIsRemoved) {
    TLumoProviderList::RegisterListProvider(TPerson::ClassInfo(), "Children", nullptr, TFamilyProvider::ClassInfo(),
                                            TChild::ClassInfo());
    // Owner and name cover the property whatever its class, and a query without one.
    EXPECT_EQ(Find(TPerson::ClassInfo(), "children", TChildren::ClassInfo()), TFamilyProvider::ClassInfo());
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Children", nullptr), TFamilyProvider::ClassInfo());
    EXPECT_EQ(TLumoProviderList::GetProviderItemClass(TPerson::ClassInfo(), "Children", nullptr), TChild::ClassInfo());
    EXPECT_EQ(Find(TAddress::ClassInfo(), "Children", TChildren::ClassInfo()), TLumoCollectionProvider::ClassInfo());
    EXPECT_EQ(Find(nullptr, "Children", TChildren::ClassInfo()), TLumoCollectionProvider::ClassInfo());

    // Removal wants the exact keys: a descendant owner removes nothing.
    TLumoProviderList::UnRegisterListProvider(TPersonal::ClassInfo(), "Children", nullptr);
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Children", nullptr), TFamilyProvider::ClassInfo());
    TLumoProviderList::UnRegisterListProvider(TPerson::ClassInfo(), "children", nullptr);
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Children", nullptr), nullptr);
}

TEST(ProviderListTest, IncompleteEntriesAreIgnored) {
    TLumoProviderList::RegisterListProvider(TPerson::ClassInfo(), "", nullptr, TFamilyProvider::ClassInfo());
    TLumoProviderList::RegisterListProvider(TPerson::ClassInfo(), "Children", TChildren::ClassInfo(), nullptr);
    EXPECT_EQ(Find(TPerson::ClassInfo(), "", TAddress::ClassInfo()), nullptr);
    EXPECT_EQ(Find(TPerson::ClassInfo(), "Children", TChildren::ClassInfo()), TLumoCollectionProvider::ClassInfo());
    TLumoProviderList::UnRegisterListProvider(nullptr, "", nullptr);
    EXPECT_EQ(Find(nullptr, "", TChildren::ClassInfo()), TLumoCollectionProvider::ClassInfo());
}

}  // namespace lumo::test
