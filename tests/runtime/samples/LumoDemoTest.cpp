// The sample business classes: the employee table's fields, the employee's child list and its
// nested dataset, the country array growing and shrinking, the typed instance events after a form
// is read, the published shape of every sample set and the Register procedures.
#include <gtest/gtest.h>

#include <algorithm>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Rtti.h"
#include "lumo/runtime/list/LumoProp.h"
#include "lumo/runtime/samples/LumoDemo.h"
#include "lumo/runtime/samples/LumoDemoCountry.h"
#include "lumo/runtime/samples/LumoDemoCustomer.h"
#include "lumo/runtime/samples/LumoDemoItems.h"
#include "lumo/runtime/samples/LumoDemoOrders.h"
#include "lumo/runtime/samples/LumoDemoParts.h"
#include "lumo/runtime/samples/LumoDemoTreeItem.h"
#include "lumo/runtime/samples/LumoDemoVendors.h"

using namespace platform;

namespace lumo {

namespace {

// Counts the objects of these classes that are freed.
class TCountedChild : public TChild {
    LUMO_CLASS(TCountedChild, TChild)
public:
    // Counts the objects of this class and its descendants. A child made by AddChild is a plain
    // TChild and does not show in the number, so a test adds a counted child where it wants to see
    // a free.
    void Destroy() override {
        ++Freed;
        inherited::Destroy();
    }
    static inline Integer Freed = 0;
};

class TCountedCountry : public TCountry {
    LUMO_CLASS(TCountedCountry, TCountry)
public:
    void Destroy() override {
        ++Freed;
        inherited::Destroy();
    }
    // Counts frees of the countries made by MakeCountry. A country that the provider makes is a
    // plain TCountry and leaves the number alone, which the country array test relies on.
    static inline Integer Freed = 0;
};

TCountedCountry* MakeCountry(const char* Name) {
    auto* country = New<TCountedCountry>();
    // The name is a wide string, so the narrow literal is converted by way of a Variant. The new
    // country belongs to the caller.
    country->SetName(Variant(Name).AsWideString());
    return country;
}

// The root of a form file, whose published methods answer the typed instance events.
class TSampleForm : public TComponent {
    LUMO_CLASS(TSampleForm, TComponent)
public:
    // Streams the components the form owns, in index order. A sample dataset must have the form as
    // its owner to be written.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponents(i));
    }
    // Sets the list and leaves the item class parameter alone, so the class in use has to come
    // from the dataset's own provider. InitCountries does the same with a pointer to an array.
    void InitChildren(TDataSet*, TChildList*& DataInstance, TClass&) { DataInstance = Children; }
    void InitCountries(TDataSet*, PCountryArray& DataInstance, TClass&) { DataInstance = Countries; }

    TChildList* Children = nullptr;
    PCountryArray Countries = nullptr;
};

// Has to run before a form is written or read: the event handlers travel as method names, and the
// form class is registered by its name. The static flag lets several tests call it while the work
// is done once.
void PublishSampleForm() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TSampleForm>()
        .Method<&TSampleForm::InitChildren>("InitChildren")
        .Method<&TSampleForm::InitCountries>("InitCountries");
    RegisterClass(TSampleForm::ClassInfo());
}

// Writes Form and reads it into a new form whose event answers are set by Prepare first.
template <class Prepare>
TOwned<TSampleForm> ReadBack(TSampleForm* Form, Prepare prepare) {
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), Form);
    stream->SetPosition(0);
    auto loaded = MakeOwned<TSampleForm>(nullptr);
    // Runs before reading, so the instances are in place when the datasets ask their events for
    // them. The handlers that answer are those of the new form, not of the form that was written.
    prepare(loaded.get());
    ReadComponent(stream.get(), loaded.get());
    return loaded;
}

std::vector<String> Column(TDataSet* DataSet, const String& Field) {
    std::vector<String> values;
    // Leaves the dataset at Eof. A caller that goes on to edit a certain row has to move there
    // first.
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) values.push_back(DataSet->FieldByName(Field)->GetAsString());
    return values;
}

}  // namespace

TEST(EmployeeTableTest, DefinesTheEmployeeFieldsInOrderAndInsertsEmptyEmployees) {
    // Neither an instance nor an item class is passed; the table knows by itself that its items
    // are employees.
    auto table = MakeOwned<TLumoEmployeeTable>(nullptr);
    table->Open();
    struct TExpected {
        const char* Name;
        TFieldType Type;
        Integer Size;
    };
    // The order is part of the check, as the definitions are compared by index. A size is expected
    // for the two string fields, 20 and 15, and 0 for the rest.
    const std::vector<TExpected> expected{{"EmpNo", ftInteger, 0},  {"LastName", ftString, 20}, {"FirstName", ftString, 15},
                                          {"PhoneExt", ftInteger, 0}, {"HireDate", ftDate, 0},    {"Salary", ftCurrency, 0},
                                          {"ChildList", ftDataSet, 0}};
    TFieldDefs* defs = table->GetFieldDefs();
    ASSERT_EQ(defs->GetCount(), Integer(expected.size()));
    for (Integer i = 0; i < defs->GetCount(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(defs->GetItem(i)->GetName(), expected[i].Name);
        EXPECT_EQ(defs->GetItem(i)->GetDataType(), expected[i].Type);
        EXPECT_EQ(defs->GetItem(i)->GetSize(), expected[i].Size);
    }
    // Index 6 is ChildList, the last of the seven definitions. It is marked hidden in the
    // definition, and the field made from it must then be invisible.
    EXPECT_TRUE(defs->GetItem(6)->GetAttributes().Contains(faHiddenField));
    EXPECT_FALSE(table->FieldByName("ChildList")->GetVisible());

    // Posts a record without setting a field. The table must still make a real employee for it,
    // whose number, hire date and salary are zero and whose last name is empty.
    table->Append();
    table->Post();
    ASSERT_EQ(table->GetDataInstance()->GetCount(), 1);
    auto* employee = As<TEmployee>(table->GetDataInstance()->GetItems(0));
    EXPECT_EQ(employee->GetEmpNo(), 0);
    EXPECT_EQ(employee->GetLastName(), "");
    EXPECT_EQ(employee->GetHireDate(), 0);
    EXPECT_EQ(employee->GetSalary(), Currency());
    EXPECT_EQ(table->GetDataProvider()->ClassType(), TLumoEmployeeListProvider::ClassInfo());
}

TEST(EmployeeTest, OwnsTheChildListMadeOnFirstReadWithItsChildren) {
    TCountedChild::Freed = 0;
    auto* employee = New<TEmployee>();
    // The first read makes the list, and later reads must give the same one, through the getter as
    // well as through the published property. A new list per read would lose the children added to
    // an earlier one.
    TChildList* children = employee->GetChildList();
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->GetCount(), 0);
    EXPECT_TRUE(children->GetOwnsObjects());
    EXPECT_EQ(employee->GetChildList(), children);
    EXPECT_EQ(VarToObject(GetPropValue(employee, "ChildList")), children);

    // AddChild of the employee returns the employee, so that calls can be chained, while AddChild
    // of the list returns the new child. The employee has no number yet, and Ann's reads 0 as
    // well.
    EXPECT_EQ(employee->AddChild("Ann", EncodeDate(2010, 5, 1), TSex::Female), employee);
    TChild* ann = children->GetItem(0);
    EXPECT_EQ(ann->GetEmpNo(), 0);
    EXPECT_EQ(ann->GetFirstName(), "Ann");
    TChild* bob = children->AddChild(7, "Bob", EncodeDate(2012, 1, 2), TSex::Male);
    EXPECT_EQ(children->GetItem(1), bob);
    EXPECT_EQ(bob->GetEmpNo(), 7);
    EXPECT_EQ(bob->GetBirthDate(), EncodeDate(2012, 1, 2));
    EXPECT_EQ(bob->GetSex(), TSex::Male);
    // The third child, at index 2, which makes index 3 the first one out of range. It is the
    // counted one: freeing the employee must free the list and its children, and that shows as
    // exactly 1.
    children->Add(New<TCountedChild>());
    EXPECT_THROW(children->GetItem(3), EListError);

    employee->Free();
    EXPECT_EQ(TCountedChild::Freed, 1);
}

TEST(EmployeeTest, AddEmployeeSetsTheSixValues) {
    auto employees = MakeOwned<TEmployeeList>();
    TEmployee* added = employees->AddEmployee(4, "Nelson", "Roberto", 250, EncodeDate(1988, 12, 28), Currency::FromInt(40000));
    EXPECT_EQ(employees->GetItem(0), added);
    EXPECT_EQ(added->GetEmpNo(), 4);
    EXPECT_EQ(added->GetLastName(), "Nelson");
    EXPECT_EQ(added->GetFirstName(), "Roberto");
    EXPECT_EQ(added->GetPhoneExt(), 250);
    EXPECT_EQ(added->GetHireDate(), EncodeDate(1988, 12, 28));
    EXPECT_EQ(added->GetSalary(), Currency::FromInt(40000));
}

// The registry entry of the library's load comes before the built-in ones, so it is found first.
TEST(EmployeeTest, EveryEmployeeDataSetShowsTheChildrenAsANestedDataSet) {
    // The provider class is looked up by the class that holds the property, the property's name
    // and the property's type. The answer decides what kind of provider the nested dataset gets,
    // which is checked further down.
    EXPECT_EQ(TLumoProviderList::GetProviderClass(TEmployee::ClassInfo(), "ChildList", TChildList::ClassInfo()),
              TLumoChildListProvider::ClassInfo());
    auto employees = MakeOwned<TEmployeeList>();
    employees->AddEmployee(1, "Young", "Bruce", 233, EncodeDate(1990, 1, 1), Currency::FromInt(50000))
        ->AddChild("Amy", EncodeDate(2015, 3, 4), TSex::Female)
        ->AddChild("Ben", EncodeDate(2017, 6, 7), TSex::Male);
    // Terri Lee gets no children here, so the nested dataset has a parent row with nothing to
    // show. The pointer is kept to look at the list later; the employee belongs to the employee
    // list.
    TEmployee* lee = employees->AddEmployee(2, "Lee", "Terri", 256, EncodeDate(1991, 2, 2), Currency::FromInt(60000));
    auto data = MakeOwned<TLumoEmployeeList>(nullptr);
    data->SetDataInstance(employees.get());
    data->Open();
    // The nested dataset is reached through the dataset field of the current row, which is Bruce
    // Young's after Open, so it shows Amy and Ben.
    auto* nested = As<TLumoCustomDataSet>(As<TDataSetField>(data->FieldByName("ChildList"))->GetNestedDataSet());
    ASSERT_NE(nested, nullptr);
    nested->Open();
    EXPECT_EQ(nested->GetDataProvider()->ClassType(), TLumoChildListProvider::ClassInfo());
    EXPECT_EQ(nested->GetDataProvider()->GetItemClassInUse(), TChild::ClassInfo());
    EXPECT_EQ(Column(nested, "FirstName"), (std::vector<String>{"Amy", "Ben"}));

    // Reading the column left the nested dataset at Eof, so it goes back to Amy before editing.
    // The new name must arrive in the child object itself.
    nested->First();
    nested->Edit();
    nested->FieldByName("FirstName")->SetAsString("Amelia");
    nested->Post();
    EXPECT_EQ(employees->GetItem(0)->GetChildList()->GetItem(0)->GetFirstName(), "Amelia");

    // Moving the outer dataset to Lee makes the nested one show Lee's list, with 0 records. A
    // child appended now must go into that list and not into Young's, which was shown before.
    data->Next();
    EXPECT_EQ(nested->GetRecordCount(), 0);
    nested->Append();
    nested->FieldByName("FirstName")->SetAsString("Cleo");
    nested->Post();
    ASSERT_EQ(lee->GetChildList()->GetCount(), 1);
    EXPECT_EQ(lee->GetChildList()->GetItem(0)->GetFirstName(), "Cleo");
}

TEST(CountryArrayTest, GrowsAndShrinksTheArrayOfItsInstanceEvent) {
    PublishSampleForm();
    TCountedCountry::Freed = 0;
    // This array does not free its objects by itself: the test frees Peru and the last country by
    // hand. It also outlives the form read back, which is declared later and so destroyed first.
    TCountryArray countries;
    countries.Add(MakeCountry("Peru"));
    countries.Add(MakeCountry("Chile"));
    auto form = MakeOwned<TSampleForm>(nullptr);
    auto* array = New<TLumoCountryArray>(form.get());
    array->SetName("Countries");
    array->SetOnInitInstance(TInitCountryArrayInstanceEvent::Bind<&TSampleForm::InitCountries>(form.get()));
    auto loaded = ReadBack(form.get(), [&](TSampleForm* Form) { Form->Countries = &countries; });
    auto* data = As<TLumoCountryArray>(loaded->FindComponent("Countries"));
    // The dataset works on the array inside countries and not on a copy. That is why the length of
    // countries can be checked after each append and delete.
    EXPECT_EQ(data->GetDataInstance(), &countries.Items());
    EXPECT_EQ(data->GetDataProvider()->GetItemClassInUse(), TCountry::ClassInfo());
    data->Open();
    EXPECT_EQ(Column(data, "Name"), (std::vector<String>{"Peru", "Chile"}));
    EXPECT_EQ(data->FieldByName("Name")->GetDataType(), ftWideString);

    // Without owning its objects the provider cannot make a new one: the silent abort.
    EXPECT_THROW(data->AppendRecord({"Bolivia"}), EAbort);
    // The aborted append leaves the dataset with an unfinished record, so it is cancelled before
    // moving on. The array still holds its 2 countries.
    data->Cancel();
    EXPECT_EQ(countries.Length(), 2);
    data->First();
    // Kept before the delete, because the provider does not own its objects yet: the country
    // leaves the array but is not freed. Freed stays 0, and the test then frees Peru itself, which
    // makes it 1.
    TCountry* peru = countries[0];
    data->Delete();
    ASSERT_EQ(countries.Length(), 1);
    EXPECT_EQ(TCountedCountry::Freed, 0);
    peru->Free();

    // With ownership on, the provider may both make and free countries. The array goes from Chile
    // alone to Chile and Bolivia, and deleting the first row frees Chile. Freed is then 2, Peru by
    // hand and Chile by the provider.
    data->GetDataProvider()->SetOwnsObjects(true);
    data->AppendRecord({"Bolivia"});
    ASSERT_EQ(countries.Length(), 2);
    EXPECT_EQ(countries[1]->ClassType(), TCountry::ClassInfo());
    EXPECT_EQ(countries[1]->GetName(), u"Bolivia");
    data->First();
    data->Delete();
    EXPECT_EQ(countries.Length(), 1);
    EXPECT_EQ(TCountedCountry::Freed, 2);
    // Closed before the last country is freed, so that the dataset has no open row on an object
    // that is gone. What is left is Bolivia, a plain TCountry that would not be counted.
    data->Close();
    countries[0]->Free();
}

TEST(ChildListTest, TheInstanceEventSuppliesTheListAndTheProviderTheItemClass) {
    PublishSampleForm();
    // Declared before the form that is read back, so the list is still alive when that form and
    // its dataset are destroyed.
    auto children = MakeOwned<TChildList>();
    children->AddChild(3, "Dora", EncodeDate(2011, 8, 9), TSex::Female);
    auto form = MakeOwned<TSampleForm>(nullptr);
    auto* list = New<TLumoChildList>(form.get());
    list->SetName("Children");
    list->SetOnInitInstance(TInitChildListInstanceEvent::Bind<&TSampleForm::InitChildren>(form.get()));
    auto loaded = ReadBack(form.get(), [&](TSampleForm* Form) { Form->Children = children.get(); });
    auto* data = As<TLumoChildList>(loaded->FindComponent("Children"));
    EXPECT_EQ(data->GetDataInstance(), children.get());
    // The handler did not touch the item class, so TChild can only have come from the provider of
    // the sample dataset.
    EXPECT_EQ(data->GetDataProvider()->GetItemClassInUse(), TChild::ClassInfo());
    data->Open();
    std::vector<String> names;
    // The comparison covers the number of fields and their order as well as the names. The values
    // below are read from Dora's row, the current one after Open.
    for (TField* field : *data->GetFields()) names.push_back(field->GetFieldName());
    EXPECT_EQ(names, (std::vector<String>{"EmpNo", "FirstName", "BirthDate", "Sex"}));
    EXPECT_EQ(data->FieldByName("FirstName")->GetSize(), 15);
    EXPECT_EQ(data->FieldByName("FirstName")->GetAsString(), "Dora");
    EXPECT_EQ(data->FieldByName("Sex")->GetAsString(), "Female");
}

// ---- Every sample set ------------------------------------------------------------------------------

template <class T>
class SampleSetTest : public ::testing::Test {};

using BusinessClasses = ::testing::Types<TChild, TEmployee, TCountry, TCustomer, TItems, TOrders, TParts, TVendors, TTreeItem>;
// Each typed test below is built and run once for each of the nine classes, with TypeParam as the
// class. A new sample class joins the checks by being added to the list of types.
TYPED_TEST_SUITE(SampleSetTest, BusinessClasses);

std::vector<String> PropertyNames(TClass Class) {
    std::vector<String> names;
    // Keeps the order in which GetPropList returns the properties, so comparing two of these
    // vectors compares places as well as names.
    for (PPropInfo info : GetPropList(Class)) names.push_back(info->Name);
    return names;
}

TYPED_TEST(SampleSetTest, ProvidersAndDataSetsAnswerTheBusinessClass) {
    using S = TSampleSet<TypeParam>;
    // None of the three is given an item class, so the answer must come from the provider that the
    // dataset makes for itself. A table shares the list provider, because it too works on a list.
    auto array = MakeOwned<typename S::ArrayDataSet>(nullptr);
    auto list = MakeOwned<typename S::ListDataSet>(nullptr);
    auto table = MakeOwned<typename S::TableDataSet>(nullptr);
    EXPECT_EQ(array->GetDataProvider()->ClassType(), S::ArrayProvider::ClassInfo());
    EXPECT_EQ(list->GetDataProvider()->ClassType(), S::ListProvider::ClassInfo());
    EXPECT_EQ(table->GetDataProvider()->ClassType(), S::ListProvider::ClassInfo());
    for (TLumoCustomDataSet* data : std::initializer_list<TLumoCustomDataSet*>{array.get(), list.get(), table.get()})
        EXPECT_EQ(data->GetDataProvider()->GetItemClassInUse(), TypeParam::ClassInfo());
    EXPECT_EQ(S::ArrayDataSet::ClassInfo()->Parent(), TLumoArray::ClassInfo());
    EXPECT_EQ(S::ListDataSet::ClassInfo()->Parent(), TLumoList::ClassInfo());
    EXPECT_EQ(S::TableDataSet::ClassInfo()->Parent(), TLumoTable::ClassInfo());
    EXPECT_EQ(S::ArrayProvider::ClassInfo()->Parent(), TLumoArrayProvider::ClassInfo());
    EXPECT_EQ(S::ListProvider::ClassInfo()->Parent(), TLumoListProvider::ClassInfo());
    EXPECT_EQ(S::List::ClassInfo()->Parent(), TObjectList::ClassInfo());
    EXPECT_EQ(TypeParam::ClassInfo()->Parent(), TPersistent::ClassInfo());
    // Made without Create, as a provider makes a new item, every property reads empty or zero.
    TOwned<TObject> item(TypeParam::ClassInfo()->Allocate());
    for (PPropInfo info : GetPropList(TypeParam::ClassInfo())) {
        // Properties of a class type are skipped, since an object reference may well be empty. For
        // the others a Null would mean that the unset value has no proper empty or zero form.
        if (info->PropType->Kind != tkClass) {
            EXPECT_FALSE(VarIsNull(GetPropValue(item.get(), info))) << info->Name;
        }
    }
}

TYPED_TEST(SampleSetTest, DataSetsPublishTheirTypesInTheInheritedPlaces) {
    using S = TSampleSet<TypeParam>;
    // Drops the leading T, because the event type names are built around the bare name: TChild
    // gives \"Child\" and so \"TInitChildArrayInstanceEvent\". Tables share one event type that
    // does not carry the class name.
    String name(TypeParam::ClassInfo()->ClassName().substr(1));
    struct TCase {
        TClass DataSet;
        TClass Twin;
        TClass Provider;
        String InitEvent;
    };
    for (const TCase& check : {TCase{S::ArrayDataSet::ClassInfo(), TLumoArray::ClassInfo(), S::ArrayProvider::ClassInfo(),
                                     "TInit" + name + "ArrayInstanceEvent"},
                               TCase{S::ListDataSet::ClassInfo(), TLumoList::ClassInfo(), S::ListProvider::ClassInfo(),
                                     "TInit" + name + "ListInstanceEvent"},
                               TCase{S::TableDataSet::ClassInfo(), TLumoTable::ClassInfo(), S::ListProvider::ClassInfo(),
                                     "TInitTableInstanceEvent"}}) {
        SCOPED_TRACE(String(check.DataSet->ClassName()));
        // A sample dataset publishes DataProvider and OnInitInstance with types of its own. They
        // must take the places of the inherited ones; if they came in as additions, the list of
        // names would grow or change its order.
        EXPECT_EQ(PropertyNames(check.DataSet), PropertyNames(check.Twin));
        PPropInfo provider = GetPropInfo(check.DataSet, "DataProvider");
        EXPECT_FALSE(provider->IsWritable());
        EXPECT_EQ(provider->PropType->TypeData.ClassType, check.Provider);
        EXPECT_EQ(GetPropInfo(check.DataSet, "OnInitInstance")->PropType->Name, check.InitEvent);
        // Looks the class up by its name, which works only for a registered class. Reading a form
        // file needs this to create the component.
        EXPECT_EQ(GetClass(check.DataSet->ClassName()), check.DataSet);
    }
    TRttiContext context;
    for (TClass marked : {S::ArrayProvider::ClassInfo(), S::ListProvider::ClassInfo(), S::TableDataSet::ClassInfo()})
        EXPECT_NE(context.GetType(marked).template GetAttribute<ComponentPlatformsAttribute>(), nullptr);
}

TEST(SampleRegisterTest, EachPutsItsFiveComponentsOnTheDemoPageInOrder) {
    // Pairs a registration function with the first component it puts on the page. That one class
    // is enough to find where the group begins.
    struct TCase {
        void (*Register)();
        TClass First;
    };
    const std::vector<TCase> cases{{RegisterLumoDemoCountry, TLumoCountryList::ClassInfo()},
                                   {RegisterLumoDemoCustomer, TLumoCustomerList::ClassInfo()},
                                   {RegisterLumoDemoItems, TLumoItemsList::ClassInfo()},
                                   {RegisterLumoDemoOrders, TLumoOrdersList::ClassInfo()},
                                   {RegisterLumoDemoParts, TLumoPartsList::ClassInfo()},
                                   {RegisterLumoDemoVendors, TLumoVendorsList::ClassInfo()},
                                   {RegisterLumoDemoTreeItem, TLumoTreeItemList::ClassInfo()}};
    for (const TCase& check : cases) {
        // A call puts its components at the end of the page, so the page is fetched anew after
        // each one. The first class of the group must then stand exactly 5 places before the end;
        // a class not found gives a distance of 0 and fails as well.
        check.Register();
        std::vector<TComponentClass> page = GetPaletteClasses("LumoDemo");
        auto first = std::find(page.begin(), page.end(), check.First);
        ASSERT_LE(std::distance(first, page.end()), 5);
        EXPECT_EQ(page.end() - first, 5) << check.First->ClassName();
    }
    // The tree item functions ran last, so their five components close the page. For this group
    // the full order is compared: list, array, table, list provider, array provider.
    std::vector<TComponentClass> page = GetPaletteClasses("LumoDemo");
    EXPECT_EQ(std::vector<TComponentClass>(page.end() - 5, page.end()),
              (std::vector<TComponentClass>{TLumoTreeItemList::ClassInfo(), TLumoTreeItemArray::ClassInfo(),
                                            TLumoTreeItemTable::ClassInfo(), TLumoTreeItemListProvider::ClassInfo(),
                                            TLumoTreeItemArrayProvider::ClassInfo()}));
}

}  // namespace lumo
