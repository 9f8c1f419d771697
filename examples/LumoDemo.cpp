// A tour of the dataset engine on data the application keeps itself: customers and orders held in
// vectors, each shown through a TLumoData whose handlers reach the vectors. Run without arguments
// for the tour; with a packet file (or a ZIP archive and, optionally, an entry name) to show it.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

// ---- The application's own data ---------------------------------------------------------------------

struct TCustomer {
    Integer Id = 0;
    String Name;
    String City;
};

struct TOrder {
    Integer Id = 0;
    Integer CustomerId = 0;
    String Product;
    Double Amount = 0;
    TDateTime Date = 0;
};

std::vector<TCustomer> MakeCustomers() {
    return {{1, "Ada Lovelace", "London"}, {2, "Grace Hopper", "New York"}, {3, "Alan Turing", "Manchester"},
            {4, "Katherine Johnson", "Hampton"}, {5, "Edsger Dijkstra", "Austin"}};
}

std::vector<TOrder> MakeOrders() {
    const char* products[] = {"Notebook", "Slide rule", "Punch cards", "Vacuum tube", "Relay", "Magnetic tape"};
    std::vector<TOrder> orders;
    for (Integer i = 0; i < 12; ++i)
        orders.push_back({100 + i, 1 + (i * 7) % 5, products[i % 6], 12.5 + (i * 37) % 90 + (i % 4) * 0.25,
                          EncodeDate(2024, 1 + i % 12, 1 + (i * 11) % 28)});
    return orders;
}

// ---- A table of rows of type R behind a TLumoData ----------------------------------------------------

// One column: its field definition and how a row gives and takes its value.
template <class R>
struct TColumn {
    String Name;
    TFieldType Type;
    Integer Size;
    std::function<Variant(const R&)> Get;
    std::function<void(R&, const Variant&)> Set;
};

// Answers the record events of a dataset from a vector of rows.
template <class R>
class TVectorTable {
public:
    TVectorTable(std::vector<R>& Rows, std::vector<TColumn<R>> Columns) : FRows(Rows), FColumns(std::move(Columns)) {}

    TLumoData* MakeData(const String& Name, TComponent* Owner) {
        TLumoData* data = New<TLumoData>(Owner);
        data->SetName(Name);
        for (const TColumn<R>& column : FColumns) data->GetFieldDefs()->Add(column.Name, column.Type, column.Size);
        data->SetOnCountRecords(TCountRecordsEvent::Bind<&TVectorTable::Count>(this));
        data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TVectorTable::Get>(this));
        data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TVectorTable::Set>(this));
        data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TVectorTable::Insert>(this));
        data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TVectorTable::Delete>(this));
        return data;
    }

private:
    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(FRows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        Data = FColumns[Field->GetFieldNo() - 1].Get(FRows[Index]);
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        if (!VarIsNull(Data)) FColumns[Field->GetFieldNo() - 1].Set(FRows[Index], Data);
    }
    void Insert(TDataSet*, Integer Index) { FRows.insert(FRows.begin() + Index, R{}); }
    void Delete(TDataSet*, Integer Index) { FRows.erase(FRows.begin() + Index); }

    std::vector<R>& FRows;
    std::vector<TColumn<R>> FColumns;
};

std::vector<TColumn<TCustomer>> CustomerColumns() {
    return {{"Id", ftInteger, 0, [](const TCustomer& c) { return Variant(c.Id); },
             [](TCustomer& c, const Variant& v) { c.Id = v.AsInteger(); }},
            {"Name", ftString, 24, [](const TCustomer& c) { return Variant(c.Name); },
             [](TCustomer& c, const Variant& v) { c.Name = v.AsString(); }},
            {"City", ftString, 16, [](const TCustomer& c) { return Variant(c.City); },
             [](TCustomer& c, const Variant& v) { c.City = v.AsString(); }}};
}

std::vector<TColumn<TOrder>> OrderColumns() {
    return {{"Id", ftInteger, 0, [](const TOrder& o) { return Variant(o.Id); },
             [](TOrder& o, const Variant& v) { o.Id = v.AsInteger(); }},
            {"CustomerId", ftInteger, 0, [](const TOrder& o) { return Variant(o.CustomerId); },
             [](TOrder& o, const Variant& v) { o.CustomerId = v.AsInteger(); }},
            {"Product", ftString, 16, [](const TOrder& o) { return Variant(o.Product); },
             [](TOrder& o, const Variant& v) { o.Product = v.AsString(); }},
            {"Amount", ftFloat, 0, [](const TOrder& o) { return Variant(o.Amount); },
             [](TOrder& o, const Variant& v) { o.Amount = v.AsDouble(); }},
            {"Date", ftDate, 0, [](const TOrder& o) { return VarFromDateTime(o.Date); },
             [](TOrder& o, const Variant& v) { o.Date = v.AsDateTime(); }}};
}

// ---- Showing ----------------------------------------------------------------------------------------

void Say(const String& Text) { std::cout << "\n== " << Text << "\n"; }

String Padded(const String& Text, std::size_t Width) {
    return Text.size() >= Width ? Text.substr(0, Width) : Text + String(Width - Text.size(), ' ');
}

// Every visible row of the dataset as a table, from the first row; the cursor comes back to where
// it was.
void PrintTable(TDataSet* DataSet) {
    TBookmark position = DataSet->GetBookmark();
    std::vector<std::size_t> widths;
    String header, rule;
    for (TField* field : *DataSet->GetFields()) {
        widths.push_back(std::max<std::size_t>(field->GetDisplayName().size(), std::min(field->GetDisplayWidth(), 24)));
        header += Padded(field->GetDisplayName(), widths.back()) + "  ";
        rule += String(widths.back(), '-') + "  ";
    }
    std::cout << header << "\n" << rule << "\n";
    Integer rows = 0;
    DataSet->DisableControls();
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next(), ++rows) {
        std::size_t column = 0;
        for (TField* field : *DataSet->GetFields()) std::cout << Padded(field->GetDisplayText(), widths[column++]) << "  ";
        std::cout << "\n";
    }
    if (!position.empty() && DataSet->BookmarkValid(position)) DataSet->GotoBookmark(position);
    DataSet->EnableControls();
    std::cout << "(" << rows << " rows)\n";
}

// The first lines of a text file, as the reader would see them in an editor.
void PrintFile(const String& Path, Integer MaxLines = 6) {
    TStringList* lines = New<TStringList>();
    lines->LoadFromFile(Path);
    std::cout << "--- " << Path << " (" << lines->GetCount() << " lines)\n";
    for (Integer i = 0; i < lines->GetCount() && i < MaxLines; ++i) std::cout << "    " << lines->GetStrings(i) << "\n";
    if (lines->GetCount() > MaxLines) std::cout << "    ...\n";
    lines->Free();
}

void PrintArchive(const String& Path) {
    TZipFile* zip = New<TZipFile>();
    zip->Open(Path, zmRead);
    std::cout << "--- " << Path << ":";
    for (const String& name : zip->FileNames()) std::cout << " " << name;
    std::cout << "\n";
    zip->Free();
}

// ---- Handlers of the application --------------------------------------------------------------------

// Business rules in the handlers of the orders dataset: a new order gets the next number and
// today's date, and no order may be posted without a product.
struct TOrderRules {
    Integer NextId = 200;

    void NewRecord(TDataSet* DataSet) {
        DataSet->FieldByName("Id")->SetAsInteger(NextId++);
        DataSet->FieldByName("Date")->SetAsDateTime(Date());
    }
    void BeforePost(TDataSet* DataSet) {
        if (DataSet->FieldByName("Product")->GetAsString().empty()) throw EDatabaseError("An order needs a product");
    }
    // The filter of the tour: orders of 50 or more.
    void LargeOrders(TDataSet* DataSet, bool& Accept) { Accept = DataSet->FieldByName("Amount")->GetAsFloat() >= 50; }
};

// ---- The tour ---------------------------------------------------------------------------------------

// The tour's components belong to Owner, which frees them also when a step fails.
void Tour(TComponent* Owner) {
    String folder = GetTempDirectory() + "lumo-demo/";
    std::filesystem::create_directories(folder);
    std::vector<TCustomer> customerRows = MakeCustomers();
    std::vector<TOrder> orderRows = MakeOrders();
    TVectorTable<TCustomer> customerTable(customerRows, CustomerColumns());
    TVectorTable<TOrder> orderTable(orderRows, OrderColumns());
    TLumoData* customers = customerTable.MakeData("Customers", Owner);
    TLumoData* orders = orderTable.MakeData("Orders", Owner);
    TOrderRules rules;
    orders->OnNewRecord = TDataSetNotifyEvent::Bind<&TOrderRules::NewRecord>(&rules);
    orders->BeforePost = TDataSetNotifyEvent::Bind<&TOrderRules::BeforePost>(&rules);

    Say("Browsing: two datasets over the application's own vectors, no rows copied");
    customers->Open();
    orders->Open();
    PrintTable(customers);
    PrintTable(orders);

    Say("Sorting: IndexFieldNames 'CustomerId;Amount' orders the view by customer, then by amount");
    orders->SetIndexFieldNames("CustomerId;Amount");
    PrintTable(orders);
    orders->SetIndexFieldNames("");

    Say("A filter in OnFilterRecord: orders of 50 or more");
    orders->OnFilterRecord = TFilterRecordEvent::Bind<&TOrderRules::LargeOrders>(&rules);
    orders->SetFiltered(true);
    PrintTable(orders);
    orders->SetFiltered(false);

    Say("Locate: the customer from Manchester");
    if (customers->Locate("City", "Manchester", {}))
        std::cout << "found " << customers->FieldByName("Name")->GetAsString() << " at row " << customers->GetRecNo() << "\n";

    Say("Master and detail: the orders of the current customer follow the customer");
    TDataSource* customerSource = New<TDataSource>(Owner);
    customerSource->SetDataSet(customers);
    orders->SetDataSource(customerSource);
    orders->SetMasterFields("Id");
    orders->SetDetailFields("CustomerId");
    for (const char* name : {"Ada Lovelace", "Alan Turing"}) {
        customers->Locate("Name", name, {});
        std::cout << "orders of " << name << ":\n";
        PrintTable(orders);
    }

    Say("Editing: a new order for Alan Turing, posted; a second one cancelled; one without a product refused");
    orders->Append();
    orders->FieldByName("Product")->SetAsString("Bombe");
    orders->FieldByName("Amount")->SetAsFloat(99.5);
    orders->Post();
    orders->Append();
    orders->FieldByName("Product")->SetAsString("Enigma");
    orders->Cancel();
    orders->Append();
    try {
        orders->Post();
    } catch (const EDatabaseError& E) {
        std::cout << "refused: " << E.Message() << "\n";
        orders->Cancel();
    }
    PrintTable(orders);
    std::cout << "the application's vector now holds " << orderRows.size() << " orders; the last is "
              << orderRows.back().Product << " for customer " << orderRows.back().CustomerId << "\n";
    orders->SetDataSource(nullptr);

    Say("Saving to a CSV packet file: the dataset saves when it closes, because its rows changed");
    String packetFile = folder + "orders.csv";
    DeleteFile(packetFile);
    orders->Close();
    orders->SetFileName(packetFile);
    orders->Open();  // no file yet: the rows stay those of the vector
    orders->Edit();
    orders->FieldByName("Amount")->SetAsFloat(orders->FieldByName("Amount")->GetAsFloat() + 1);
    orders->Post();
    orders->Close();
    PrintFile(packetFile);

    Say("Saving into a ZIP archive, keeping two earlier copies");
    String archive = folder + "orders.zip";
    DeleteFile(archive);
    orders->SetZipFileName(archive);
    orders->SetZipRetention(2);
    orders->Open();
    for (Integer i = 0; i < 4; ++i) {
        orders->Edit();
        orders->FieldByName("Amount")->SetAsFloat(10.0 * (i + 1));
        orders->Post();
        orders->SaveToFile("", false);
    }
    orders->Close();
    PrintArchive(archive);

    Say("Reloading: the vector is emptied; opening loads the newest copy from the archive");
    orderRows.clear();
    orders->Open();
    PrintTable(orders);
    orders->Close();
    orders->SetZipFileName("");
    orders->SetFileName("");

    Say("A form file: the customers with their rows as a compressed packet, written and read back");
    customers->SaveToDataPacket(customers);
    customers->SetDataStorage(dsCompress);
    String form = folder + "customers.dfm";
    TFileStream* out = New<TFileStream>(form, fmCreate);
    WriteComponent(out, customers);
    out->Free();
    std::cout << "written " << std::filesystem::file_size(form) << " bytes to " << form << "\n";
    customers->Free();  // a new dataset over an empty vector reads the form back
    std::vector<TCustomer> otherRows;
    TVectorTable<TCustomer> otherTable(otherRows, CustomerColumns());
    TLumoData* copy = otherTable.MakeData("", Owner);
    TFileStream* in = New<TFileStream>(form, fmOpenRead);
    ReadComponent(in, copy);
    in->Free();
    copy->Open();  // without a file, opening loads the packet the form file held
    PrintTable(copy);
    std::cout << "the second vector now holds " << otherRows.size() << " customers\n";
}

// ---- Showing a given file ---------------------------------------------------------------------------

// A packet file, or the newest entry of an archive, shown as text columns named by its header.
void Show(const String& Path, String Entry) {
    String zipFileName;
    if (SameText(ExtractFileExt(Path), ".zip")) {
        zipFileName = Path;
        if (Entry.empty()) {
            TZipFile* zip = New<TZipFile>();
            zip->Open(Path, zmRead);
            Entry = zip->FileCount() > 0 ? zip->FileName(zip->FileCount() - 1) : String();
            zip->Free();
        }
        PrintArchive(Path);
    }
    TLumoDataPacket* packet = New<TLumoDataPacket>();
    if (zipFileName.empty())
        packet->LoadFromFile(Path);
    else
        packet->LoadFromZipFile(zipFileName, Entry);
    TStringList* names = New<TStringList>();
    names->SetStrictDelimiter(true);
    names->SetDelimitedText(packet->GetCount() > 0 ? packet->GetStrings(0) : String());
    packet->Free();

    using TTextRow = std::vector<String>;
    std::vector<TTextRow> rows;
    std::vector<TColumn<TTextRow>> columns;
    for (Integer i = 0; i < names->GetCount(); ++i)
        columns.push_back({names->GetStrings(i), ftString, 255,
                           [i](const TTextRow& row) { return Variant(i < Integer(row.size()) ? row[i] : String()); },
                           [i](TTextRow& row, const Variant& v) {
                               row.resize(std::max<std::size_t>(row.size(), i + 1));
                               row[i] = v.AsString();
                           }});
    names->Free();
    TVectorTable<TTextRow> table(rows, columns);
    TLumoData* data = table.MakeData("Shown", nullptr);
    data->SetZipFileName(zipFileName);
    data->SetFileName(zipFileName.empty() ? Path : Entry);
    data->Open();
    for (TField* field : *data->GetFields()) field->SetDisplayWidth(20);
    PrintTable(data);
    data->SetFileName("");  // showing never writes the file back
    data->Free();
}

}  // namespace

int main(int argc, char** argv) {
    TComponent* owner = New<TComponent>(nullptr);
    try {
        if (argc > 1)
            Show(argv[1], argc > 2 ? argv[2] : "");
        else
            Tour(owner);
    } catch (const std::exception& E) {
        std::cerr << "error: " << E.what() << "\n";
        owner->Free();
        return 1;
    }
    owner->Free();
    return 0;
}
