/*
 * Checks the suggestions for the ListPropName property of a data list and the one-verb editor of
 * the data providers. Both tests build their editors directly, without a module or the DesignTest
 * fixture, so the second one has to reset the modal driver itself.
 */
#include <gtest/gtest.h>

#include "DesignFixture.h"
#include "lumo/design/IDEDataDlg.h"
#include "lumo/design/LumoListReg.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;
using namespace platform::test;
using namespace lumo;
using namespace lumo::test;

namespace {

// A data list over the string lists that Component publishes.
TOwned<TLumoDataList> StringsDataList(TComponent* Component, TLumoCustomListProvider* Provider) {
    // The data list only refers to the provider and the component, so the caller has to keep both
    // alive while it is used.
    auto dataList = MakeOwned<TLumoDataList>(nullptr);
    dataList->SetDataProvider(Provider);
    dataList->SetListComponent(Component);
    return dataList;
}

std::vector<String> PathValues(std::initializer_list<TPersistent*> Selected) {
    // The property comes from the class, not from a selected object, so a selection of the wrong
    // type can be passed in as well.
    return Values(
        PropertyEditor<TLumoListPropNameProperty>(GetPropInfo(TLumoDataList::ClassInfo(), "ListPropName"), Selected)
            .get());
}

TEST(ListPropNameProperty, OffersTheCandidatePathsOfTheFirstSelectedDataList) {
    auto provider = MakeOwned<TLumoStringListProvider>(nullptr);
    auto listBox = MakeOwned<TListBox>(nullptr);
    auto data = MakeOwned<TLumoData>(nullptr);
    auto overListBox = StringsDataList(listBox.get(), provider.get());
    auto overData = StringsDataList(data.get(), provider.get());
    // The same two data lists in both orders give different values, so only the first selected one
    // counts.
    EXPECT_EQ(PathValues({overListBox.get(), overData.get()}), std::vector<String>{"Items"});
    // "FieldList" comes before "FieldDefList", so the editor hands out the paths unsorted. Sorting
    // is left to the inspector, which paSortList asks for it.
    EXPECT_EQ(PathValues({overData.get(), overListBox.get()}), (std::vector<String>{"DataAssign", "DataPacket", "FieldList", "FieldDefList"}));

    auto attributes = MakeOwned<TLumoListPropNameProperty>(InterfacePtr<IDesigner>(), 0)->GetAttributes();
    EXPECT_EQ(attributes, (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
    // The dataset is itself no data list, so reading the paths raises the cast error.
    EXPECT_THROW(PathValues({data.get()}), EInvalidCast);
}

TEST(DataProviderEditor, ItsOneVerbAndDoubleClickShowTheAboutBox) {
    auto provider = MakeOwned<TLumoListProvider>(nullptr);
    auto editor = MakeOwned<TLumoDataProviderEditor>(provider.get(), InterfacePtr<IDesigner>());
    EXPECT_EQ(GetVerbItems(editor.get()), (std::vector<TVerbItem>{{"LumoData Components", true, true}}));
    EXPECT_EQ(editor->GetVerb(5), "LumoData Components");
    Integer shown = 0;
    ModalDriver().FormTurn = [&](TCustomForm* Form) {
        ++shown;
        return UserClick(As<TLumoAboutForm>(Form)->Button);
    };
    editor->Edit();
    // With a single verb, index 3 is out of range and still opens the about box. Together with
    // Edit this makes two showings.
    editor->ExecuteVerb(3);
    // The hook refers to the local counter, so it must be removed before the test returns.
    ModalDriver() = {};
    EXPECT_EQ(shown, 2);
}

}  // namespace
