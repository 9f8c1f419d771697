/*
 * Runs five console demonstrations one after another. Four bind a dataset to objects the section
 * has made itself (an employee list, an array, a string list, a form), while the vendors section
 * works on a copied packet file. Where a section edits, it does so through the dataset and then
 * prints the application's own objects, the string list or the file, so the reader sees that the
 * change arrived there. The sections share no state. Within a section the data source is declared
 * before its dataset, so the dataset is destroyed first and does not outlive what it points to.
 */
#include "SampleTour.h"

#include <filesystem>
#include <iostream>

#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"
#include "lumo/runtime/samples/LumoDemo.h"
#include "lumo/runtime/samples/LumoDemoCountry.h"
#include "lumo/runtime/samples/LumoDemoVendors.h"
#include "lumo/runtime/samples/LumoPick.h"

#include "DemoOutput.h"

using namespace platform;
using namespace lumo;

namespace demo {

namespace {

// Reads the row the dataset currently stands on, so the result changes as the caller moves the
// cursor.
String FullName(TDataSet* Employees) {
    return Employees->FieldByName("FirstName")->GetAsString() + " " + Employees->FieldByName("LastName")->GetAsString();
}

void EmployeesAndChildren() {
    Say("Employees and their children: a list dataset over the application's employees, the children nested");
    auto employees = MakeOwned<TEmployeeList>();
    employees->AddEmployee(2, "Nelson", "Roberto", 250, EncodeDate(1988, 12, 28), Currency::FromInt(40000))
        ->AddChild("Ana", EncodeDate(2015, 3, 4), TSex::Female)
        ->AddChild("Luis", EncodeDate(2018, 9, 21), TSex::Male);
    employees->AddEmployee(4, "Young", "Bruce", 233, EncodeDate(1988, 12, 28), Currency::FromInt(55500))
        ->AddChild("Mia", EncodeDate(2012, 6, 1), TSex::Female);
    employees->AddEmployee(5, "Lambert", "Kim", 22, EncodeDate(1989, 2, 6), Currency::FromDouble(25050.75));
    auto data = MakeOwned<TLumoEmployeeList>(nullptr);
    data->SetDataInstance(employees.get());
    data->Open();
    PrintTable(data.get());
    // The nested dataset comes from the field and is not freed here. It is fetched and opened
    // once, and the same pointer serves every employee below.
    TDataSet* children = As<TDataSetField>(data->FieldByName("ChildList"))->GetNestedDataSet();
    children->Open();
    // Moving the outer dataset is enough to switch the nested one: the loop neither reopens nor
    // refetches children between employees.
    for (data->First(); !data->GetEof(); data->Next()) {
        std::cout << "children of " << FullName(data.get()) << ":\n";
        PrintTable(children, {"FirstName", "BirthDate", "Sex"});
    }

    Say("Editing a child in the nested dataset, and adding one for Kim Lambert");
    // The outer cursor must be placed first, because it decides whose children the inner First,
    // Edit and Post work on.
    data->First();
    children->First();
    children->Edit();
    children->FieldByName("FirstName")->SetAsString("Anabel");
    children->Post();
    // Employee 5 was added without children, so the row appended next is the first in that list.
    data->Locate("EmpNo", 5, {});
    children->Append();
    children->FieldByName("FirstName")->SetAsString("Theo");
    children->FieldByName("BirthDate")->SetAsDateTime(EncodeDate(2020, 1, 15));
    children->FieldByName("Sex")->SetAsString("Male");
    children->Post();
    std::cout << "the employees' own child lists now hold:\n";
    // This loop goes through the objects and not the dataset, which shows that the posted rows
    // reached the lists the application holds.
    for (Integer i = 0; i < employees->GetCount(); ++i) {
        TEmployee* employee = employees->GetItem(i);
        std::cout << "    " << employee->GetFirstName() << " " << employee->GetLastName() << ":";
        TChildList* list = employee->GetChildList();
        for (Integer j = 0; j < list->GetCount(); ++j) std::cout << " " << list->GetItem(j)->GetFirstName();
        std::cout << "\n";
    }
}

// The countries of the array; the array does not free them itself.
struct TCountries {
    TCountryArray Array;
    // Frees whatever the array holds at the end, so countries appended through the dataset are
    // covered as well as those from Add.
    ~TCountries() {
        for (TObject* country : Array.Items()) country->Free();
    }
    void Add(const char* Name, const char* Capital, const char* Continent, Double Area, Double Population) {
        // The owner pointer frees the country if one of the setters throws. The release in the
        // last line hands it to the array, and from then on the destructor above is responsible
        // for it.
        TOwned<TCountry> country(New<TCountry>());
        country->SetName(Variant(Name).AsWideString());
        country->SetCapital(Variant(Capital).AsWideString());
        country->SetContinent(Variant(Continent).AsWideString());
        country->SetArea(Area);
        country->SetPopulation(Population);
        Array.Add(country.release());
    }
};

void CountriesInAnArray() {
    Say("Countries in an array dataset: each appended row grows the application's array by one country");
    TCountries countries;
    countries.Add("Argentina", "Buenos Aires", "South America", 2777815, 32300003);
    countries.Add("Chile", "Santiago", "South America", 756943, 13200000);
    auto data = MakeOwned<TLumoCountryArray>(nullptr);
    data->GetDataProvider()->SetOwnsObjects(true);  // so that it may make new countries
    // The dataset gets the address of the array's own item container, not of a copy. That is why
    // Length, asked on the array, goes from 2 to 4 after the two appends.
    data->SetDataInstance(&countries.Array.Items());
    data->Open();
    std::cout << "the array holds " << countries.Array.Length() << " countries\n";
    // Values are given by position, in the same order as the parameters of TCountries::Add.
    data->AppendRecord({"Uruguay", "Montevideo", "South America", 176215, 3400000});
    data->AppendRecord({"Peru", "Lima", "South America", 1285215, 21600000});
    std::cout << "after two appends it holds " << countries.Array.Length() << "\n";
    PrintTable(data.get());
}

// Both folder names are joined to the file name as they are, so they must end with a path
// separator. They must also differ, since copy_file reports an error when source and target are
// the same file.
void VendorsFromAPacketFile(const String& Folder, const String& DataFolder) {
    Say("A table dataset loads the vendors' packet file of the examples and saves it back");
    String shipped = DataFolder + "vendors.csv";
    if (!FileExists(shipped)) throw Exception("the examples' packet file " + shipped + " is missing");
    String file = Folder + "vendors.csv";
    // The edits below go to this copy and leave the shipped file as it was. Overwriting lets the
    // tour run again over the result of an earlier run.
    std::filesystem::copy_file(shipped, file, std::filesystem::copy_options::overwrite_existing);
    auto vendors = MakeOwned<TLumoVendorsTable>(nullptr);
    vendors->SetFileName(file);  // loaded at open, saved at close when the rows changed
    vendors->Open();
    const std::vector<String> shown{"VendorNo", "VendorName", "City", "Country", "Preferred"};
    PrintTable(vendors.get(), shown);
    std::cout << "the table made " << vendors->GetDataInstance()->GetCount() << " TVendors objects of its own\n";
    vendors->Locate("VendorName", "Underwater", {});
    vendors->Edit();
    vendors->FieldByName("City")->SetAsString("Carmel");
    vendors->Post();
    vendors->Append();
    vendors->FieldByName("VendorNo")->SetAsInteger(5312);
    vendors->FieldByName("VendorName")->SetAsString("Pacific Ocean Divers");
    vendors->FieldByName("City")->SetAsString("Honolulu");
    vendors->FieldByName("Preferred")->SetAsBoolean(true);
    vendors->Post();
    PrintTable(vendors.get(), shown);
    // The file must be closed before it is printed, because the changed rows are written at close;
    // printed earlier, it would still lack Carmel and vendor 5312.
    vendors->Close();
    PrintFile(file);
}

void PickListsOverAStringList() {
    Say("A pick list and a pick text over one string list of 'item,text' lines");
    auto lines = MakeOwned<TStringList>();  // the delimiter is ','
    // The last line has no delimiter, which gives an item without a text; green receives one
    // further down.
    for (const char* line : {"red,warm", "blue,cold", "green"}) lines->Add(line);
    auto picks = MakeOwned<TLumoPickList>(nullptr);
    picks->SetListInstance(lines.get());
    picks->Open();
    PrintTable(picks.get());
    picks->Close();
    auto texts = MakeOwned<TLumoPickText>(nullptr);
    texts->SetListInstance(lines.get());
    texts->Open();
    PrintTable(texts.get());
    std::cout << "appending grey with the text 'neutral, calm', giving green a text:\n";
    // This text contains the delimiter itself, so the raw lines printed at the end show how such a
    // value is stored.
    texts->AppendRecord({"grey", "neutral, calm"});
    texts->Locate("Item", "green", {});
    texts->Edit();
    texts->FieldByName("Text")->SetAsString("fresh");
    texts->Post();
    PrintTable(texts.get());
    std::cout << "the string list's lines:";
    for (Integer i = 0; i < lines->GetCount(); ++i) std::cout << " [" << lines->GetStrings(i) << "]";
    std::cout << "\n";
}

// Creates a control with the form as both owner and parent, then names and places it. The callers
// here drop the returned pointer and leave the control to the form. C must be constructible from a
// form and offer all the setters used.
template <class C>
C* AddControl(TForm* Form, const String& Name, const String& Caption, Integer Left, Integer Top, Integer Width,
              Integer Height) {
    C* control = New<C>(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetCaption(Caption);
    control->SetLeft(Left);
    control->SetTop(Top);
    control->SetWidth(Width);
    control->SetHeight(Height);
    return control;
}

void ControlsOfAForm() {
    Say("The controls of a form, shown through the controls provider");
    auto form = MakeOwned<TForm>(nullptr);
    form->SetName("OrderForm");
    AddControl<TLabel>(form.get(), "CustomerLabel", "Customer", 8, 8, 120, 16);
    AddControl<TListBox>(form.get(), "OrderList", "", 8, 32, 180, 120);
    AddControl<TGroupBox>(form.get(), "TotalsBox", "Totals", 200, 32, 160, 120);
    AddControl<TButton>(form.get(), "OkButton", "OK", 200, 160, 75, 25);
    auto provider = MakeOwned<TLumoControlsProvider>(nullptr);
    auto data = MakeOwned<TLumoDataSet>(nullptr);
    // The general dataset is told its provider before it receives the form, since the provider is
    // what presents the controls as rows. OkButton, for example, should show Left 200, Top 160,
    // Width 75 and Height 25.
    data->SetDataProvider(provider.get());
    data->SetDataInstance(form.get());
    data->Open();
    PrintTable(data.get(), {"Name", "Caption", "Left", "Top", "Width", "Height", "Visible"});
}

}  // namespace

// Nothing is caught here, so a missing vendors file ends the tour before the pick lists and the
// form.
void SampleTour(const String& Folder, const String& DataFolder) {
    EmployeesAndChildren();
    CountriesInAnArray();
    VendorsFromAPacketFile(Folder, DataFolder);
    PickListsOverAStringList();
    ControlsOfAForm();
}

}  // namespace demo
