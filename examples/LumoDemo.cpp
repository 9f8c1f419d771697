// A tour of the dataset engine on data the application keeps itself: customers and orders held in
// vectors, each shown through a TLumoData whose handlers reach the vectors; then the sample business
// classes, pick lists and the controls of a form (SampleTour.cpp). Run without arguments for the
// tour; with a packet file (or a ZIP archive and, optionally, an entry name) to show it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"

#include "DemoOutput.h"
#include "DesignTour.h"
#include "SampleTour.h"

using namespace platform;
using namespace lumo;

using namespace demo;

namespace {

// ---- The application's own data ---------------------------------------------------------------------

struct TCustomer {
    // The key that TOrder::CustomerId refers to, and the master field of the tour's link.
    Integer Id = 0;
    String Name;
    String City;
};

struct TOrder {
    Integer Id = 0;
    // Holds a TCustomer::Id; the vectors themselves do not check that such a customer exists.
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
    // The remainders keep values in range: customers 1 to 5 and days 1 to 28, valid in every
    // month. For i = 1 the order is 101, customer 1 + 7 % 5 = 3, "Slide rule", 12.5 + 37 + 0.25 =
    // 49.75, dated 12 February 2024.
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
    // The length of a string column; the other column types here pass 0.
    Integer Size;
    // Get and Set are the only access to a row, so R can be any type, as Show proves with a vector
    // of strings.
    std::function<Variant(const R&)> Get;
    std::function<void(R&, const Variant&)> Set;
};

// Answers the record events of a dataset from a vector of rows.
template <class R>
class TVectorTable {
public:
    // Rows is kept by reference, so the dataset's edits change the caller's own vector; the
    // columns are held as the table's own.
    TVectorTable(std::vector<R>& Rows, std::vector<TColumn<R>> Columns) : FRows(Rows), FColumns(std::move(Columns)) {}

    TLumoData* MakeData(const String& Name, TComponent* Owner) {
        TLumoData* data = New<TLumoData>(Owner);
        data->SetName(Name);
        // Fields are defined in the order of FColumns; Get and Set below depend on that to find
        // the column from a field number.
        for (const TColumn<R>& column : FColumns) data->GetFieldDefs()->Add(column.Name, column.Type, column.Size);
        data->SetOnCountRecords(TCountRecordsEvent::Bind<&TVectorTable::Count>(this));
        data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TVectorTable::Get>(this));
        data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TVectorTable::Set>(this));
        data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TVectorTable::Insert>(this));
        data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TVectorTable::Delete>(this));
        return data;
    }

private:
    // Asked of the vector on each call, so the answer follows rows that are added or removed.
    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(FRows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        // Field numbers start at 1 and the vector at 0: field 2 of the customers is FColumns[1],
        // Name.
        Data = FColumns[Field->GetFieldNo() - 1].Get(FRows[Index]);
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        // The members have no null state, so a null is passed over and the row keeps the value it
        // had.
        if (!VarIsNull(Data)) FColumns[Field->GetFieldNo() - 1].Set(FRows[Index], Data);
    }
    // Adds a default row that later Set calls fill. Index may equal the size, which appends; rows
    // from Index on move up by one.
    void Insert(TDataSet*, Integer Index) { FRows.insert(FRows.begin() + Index, R{}); }
    void Delete(TDataSet*, Integer Index) { FRows.erase(FRows.begin() + Index); }

    std::vector<R>& FRows;
    std::vector<TColumn<R>> FColumns;
};

// The lambdas convert between a member and a Variant. A new column needs its name, type, size and
// both directions.
std::vector<TColumn<TCustomer>> CustomerColumns() {
    return {{"Id", ftInteger, 0, [](const TCustomer& c) { return Variant(c.Id); },
             [](TCustomer& c, const Variant& v) { c.Id = v.AsInteger(); }},
            {"Name", ftString, 24, [](const TCustomer& c) { return Variant(c.Name); },
             [](TCustomer& c, const Variant& v) { c.Name = v.AsString(); }},
            {"City", ftString, 16, [](const TCustomer& c) { return Variant(c.City); },
             [](TCustomer& c, const Variant& v) { c.City = v.AsString(); }}};
}

// Date goes through VarFromDateTime because TDateTime is a floating-point number, and a plain
// Variant of it would lose the date type.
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

void PrintArchive(const String& Path) {
    auto zip = MakeOwned<TZipFile>();
    zip->Open(Path, zmRead);
    std::cout << "--- " << Path << ":";
    // Names come in the order they are stored, the order in which ArchiveEntry takes the last as
    // the newest.
    for (const String& name : zip->FileNames()) std::cout << " " << name;
    std::cout << "\n";
}

// ---- Handlers of the application --------------------------------------------------------------------

// Business rules in the handlers of the orders dataset: a new order gets the next number and
// today's date, and no order may be posted without a product.
struct TOrderRules {
    // Starts above the numbers 100 to 111 that MakeOrders gives out, so new orders do not collide
    // with them.
    Integer NextId = 200;

    void NewRecord(TDataSet* DataSet) {
        // The number is used up as soon as the record is begun; cancelling it does not give the
        // number back.
        DataSet->FieldByName("Id")->SetAsInteger(NextId++);
        DataSet->FieldByName("Date")->SetAsDateTime(Date());
    }
    void BeforePost(TDataSet* DataSet) {
        // Raising here stops the Post, and the record stays in editing until the caller corrects
        // or cancels it.
        if (DataSet->FieldByName("Product")->GetAsString().empty()) throw EDatabaseError("An order needs a product");
    }
    // The filter of the tour: orders of 50 or more.
    void LargeOrders(TDataSet* DataSet, bool& Accept) { Accept = DataSet->FieldByName("Amount")->GetAsFloat() >= 50; }
};

// ---- The tour ---------------------------------------------------------------------------------------

// The tour's components belong to Owner, which frees them also when a step fails.
void Tour(TComponent* Owner) {
    // The trailing slash matters: the file names below, and those in DesignTour, are appended
    // directly. The call after it accepts a folder that already exists.
    String folder = GetTempDirectory() + "lumo-demo/";
    std::filesystem::create_directories(folder);
    std::cout << "The tour writes its files to " << folder << "\n";
    std::vector<TCustomer> customerRows = MakeCustomers();
    std::vector<TOrder> orderRows = MakeOrders();
    TVectorTable<TCustomer> customerTable(customerRows, CustomerColumns());
    TVectorTable<TOrder> orderTable(orderRows, OrderColumns());
    TLumoData* customers = customerTable.MakeData("Customers", Owner);
    TLumoData* orders = orderTable.MakeData("Orders", Owner);
    TOrderRules rules;
    // Both handlers share one TOrderRules object, which carries the running order number from one
    // append to the next.
    orders->OnNewRecord = TDataSetNotifyEvent::Bind<&TOrderRules::NewRecord>(&rules);
    orders->BeforePost = TDataSetNotifyEvent::Bind<&TOrderRules::BeforePost>(&rules);

    Say("Browsing: two datasets over the application's own vectors, no rows copied");
    customers->Open();
    orders->Open();
    PrintTable(customers);
    PrintTable(orders);

    Say("Sorting: IndexFieldNames 'CustomerId;Amount' orders the view by customer, then by amount");
    // The sort changes the order of the view; the vector keeps its own.
    orders->SetIndexFieldNames("CustomerId;Amount");
    PrintTable(orders);
    orders->SetIndexFieldNames("");

    Say("A filter in OnFilterRecord: orders of 50 or more");
    orders->OnFilterRecord = TFilterRecordEvent::Bind<&TOrderRules::LargeOrders>(&rules);
    // Of the twelve orders six pass; order 101, at 49.75, just misses the limit of 50.
    orders->SetFiltered(true);
    PrintTable(orders);
    orders->SetFiltered(false);

    Say("Locate: the customer from Manchester");
    // Locate moves the cursor to the match, so the fields read next are those of the customer
    // found.
    if (customers->Locate("City", "Manchester", {}))
        std::cout << "found " << customers->FieldByName("Name")->GetAsString() << " at row " << customers->GetRecNo() << "\n";

    Say("Master and detail: the orders of the current customer follow the customer");
    TDataSource* customerSource = New<TDataSource>(Owner);
    customerSource->SetDataSet(customers);
    orders->SetDataSource(customerSource);
    // Master and detail fields pair up: an order shows when its CustomerId equals the Id of the
    // current customer.
    orders->SetMasterFields("Id");
    orders->SetDetailFields("CustomerId");
    for (const char* name : {"Ada Lovelace", "Alan Turing"}) {
        // Moving the master is enough to change what the orders show: 100, 105 and 110 for
        // customer 1, then 101, 106 and 111 for customer 3.
        customers->Locate("Name", name, {});
        std::cout << "orders of " << name << ":\n";
        PrintTable(orders);
    }

    Say("Editing: a new order for Alan Turing, posted; a second one cancelled; one without a product refused");
    // The three appends take the numbers 200, 201 and 202, and just 200 is posted. CustomerId is
    // set neither here nor in NewRecord, so it is left to the master link.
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
        // The refused record is still being edited; Cancel drops it, so that the table below is
        // printed from a browsing dataset.
        orders->Cancel();
    }
    PrintTable(orders);
    std::cout << "the application's vector now holds " << orderRows.size() << " orders; the last is "
              << orderRows.back().Product << " for customer " << orderRows.back().CustomerId << "\n";
    // Ends the link, so that the steps below work on the orders of all customers again.
    orders->SetDataSource(nullptr);

    Say("Saving to a CSV packet file: the dataset saves when it closes, because its rows changed");
    String packetFile = folder + "orders.csv";
    // Removes the file of an earlier run, which Open below would otherwise load in place of the
    // vector's rows.
    DeleteFile(packetFile);
    orders->Close();
    orders->SetFileName(packetFile);
    orders->Open();  // no file yet: the rows stay those of the vector
    orders->Edit();
    // This edit is the change that makes Close write the file; a dataset without changes would not
    // save.
    orders->FieldByName("Amount")->SetAsFloat(orders->FieldByName("Amount")->GetAsFloat() + 1);
    orders->Post();
    orders->Close();
    PrintFile(packetFile);

    Say("Saving into a ZIP archive, keeping two earlier copies");
    String archive = folder + "orders.zip";
    // Starts from no archive, so that the copies listed below come from this run.
    DeleteFile(archive);
    orders->SetZipFileName(archive);
    orders->SetZipRetention(2);
    orders->Open();
    // Saves the amounts 10, 20, 30 and 40 in turn. That is more than the newest copy and the two
    // earlier ones to be kept, so the retention limit comes into effect.
    for (Integer i = 0; i < 4; ++i) {
        orders->Edit();
        orders->FieldByName("Amount")->SetAsFloat(10.0 * (i + 1));
        orders->Post();
        orders->SaveToFile("", false);
    }
    orders->Close();
    PrintArchive(archive);

    Say("Reloading: the vector is emptied; opening loads the newest copy from the archive");
    // Cleared while the dataset is closed, so no cursor points at a row that vanishes.
    orderRows.clear();
    orders->Open();
    PrintTable(orders);
    orders->Close();
    orders->SetZipFileName("");
    orders->SetFileName("");

    Say("A form file: the customers with their rows as a compressed packet, written and read back");
    // The customers are still open from the start of the tour; their rows go into their own
    // packet, the part that the form file can hold.
    customers->SaveToDataPacket(customers);
    customers->SetDataStorage(dsCompress);
    String form = folder + "customers.dfm";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its size is read below.
    WriteComponent(MakeOwned<TFileStream>(form, fmCreate).get(), customers);
    std::cout << "written " << std::filesystem::file_size(form) << " bytes to " << form << "\n";
    customers->Free();  // a new dataset over an empty vector reads the form back
    std::vector<TCustomer> otherRows;
    TVectorTable<TCustomer> otherTable(otherRows, CustomerColumns());
    // The original was freed above, so the name read from the form file is free again under Owner.
    TLumoData* copy = otherTable.MakeData("", Owner);
    ReadComponent(MakeOwned<TFileStream>(form, fmOpenRead).get(), copy);
    copy->Open();  // without a file, opening loads the packet the form file held
    PrintTable(copy);
    std::cout << "the second vector now holds " << otherRows.size() << " customers\n";

    SampleTour(folder, LUMO_EXAMPLES_DATA_DIR);
    DesignTour(LUMO_DESIGN_PACKAGE_FILE, folder);
}

// ---- Showing a given file ---------------------------------------------------------------------------

const char* const Usage =
    "usage: lumo_demo [PACKET-FILE | ARCHIVE.zip [ENTRY]]\n"
    "  without arguments, a tour of the dataset engine and the sample datasets; with a packet\n"
    "  file, its rows; with a ZIP archive, its entries and the rows of ENTRY (by default the\n"
    "  newest copy)\n";

// Goes by the extension alone, in any letter case; the content is not examined.
bool IsArchive(const String& Path) { return SameText(ExtractFileExt(Path), ".zip"); }

// A form file, binary or text, holds components rather than a packet.
bool IsFormFile(const String& Path) {
    std::ifstream file(Path, std::ios::binary);
    // Sixteen bytes are enough for the longest signature below, which has 10.
    char head[16] = {};
    file.read(head, sizeof head);
    // Cut to the bytes really read, so a file that is empty or cannot be opened matches nothing.
    std::string_view start(head, static_cast<std::size_t>(file.gcount()));
    // TPF0 begins a binary form and the words begin a text one. Their trailing space matters: a
    // packet whose first column is called "objects" is not taken for a form.
    for (std::string_view signature : {"TPF0", "object ", "inherited ", "inline "})
        if (start.starts_with(signature)) return true;
    return false;
}

// The entry of the archive to show: the one named, or else the newest.
String ArchiveEntry(const String& Path, const String& Entry) {
    auto zip = MakeOwned<TZipFile>();
    zip->Open(Path, zmRead);
    if (zip->FileCount() == 0) throw Exception(Path + " holds no entries");
    // New copies are stored after older ones, so the last entry is the newest.
    if (Entry.empty()) return zip->FileName(zip->FileCount() - 1);
    if (zip->IndexOf(Entry) < 0) throw Exception(Path + " has no entry " + Entry);
    return Entry;
}

// The field names of a packet: the fields of its header line.
std::vector<String> PacketFieldNames(const String& ZipFileName, const String& Path) {
    auto packet = MakeOwned<TLumoDataPacket>();
    // Path is a file name in the first case and the name of an archive entry in the second.
    if (ZipFileName.empty())
        packet->LoadFromFile(Path);
    else
        packet->LoadFromZipFile(ZipFileName, Path);
    if (packet->GetCount() == 0) throw Exception((ZipFileName.empty() ? Path : ZipFileName + ": " + Path) + " is empty");
    auto names = MakeOwned<TStringList>();
    // Splits at the delimiter alone. Otherwise blanks would separate too, and "Order Date,Amount"
    // would give three names in place of two.
    names->SetStrictDelimiter(true);
    names->SetDelimitedText(packet->GetStrings(0));
    std::vector<String> result;
    for (Integer i = 0; i < names->GetCount(); ++i) result.push_back(names->GetStrings(i));
    return result;
}

// A packet file, or an entry of an archive, shown as text columns named by its header.
void Show(const String& Path, const String& Entry) {
    // Tested ahead of FileExists, so that a folder gets its own message and is not reported as
    // missing.
    if (std::filesystem::is_directory(Path)) throw Exception(Path + " is a folder, not a file");
    if (!FileExists(Path)) throw Exception("there is no file " + Path);
    if (IsFormFile(Path)) throw Exception(Path + " is a form file, not a packet file");
    String zipFileName, packetName = Path;
    if (IsArchive(Path)) {
        zipFileName = Path;
        packetName = ArchiveEntry(Path, Entry);
        PrintArchive(Path);
    }
    using TTextRow = std::vector<String>;
    std::vector<TTextRow> rows;
    std::vector<TColumn<TTextRow>> columns;
    Integer i = 0;
    for (const String& name : PacketFieldNames(zipFileName, packetName)) {
        // The types of a packet are not known here, so each column is read as text of up to 255
        // characters.
        columns.push_back({name, ftString, 255,
                           [i](const TTextRow& row) { return Variant(i < Integer(row.size()) ? row[i] : String()); },
                           [i](TTextRow& row, const Variant& v) {
                               // Grows the row just far enough and never shrinks it: with one
                               // value present, setting column 2 makes it three long.
                               row.resize(std::max<std::size_t>(row.size(), i + 1));
                               row[i] = v.AsString();
                           }});
        ++i;
    }
    TVectorTable<TTextRow> table(rows, columns);
    // No component owns the dataset, so this pointer frees it. It is declared after table and
    // therefore goes first, while the object its handlers refer to still exists.
    TOwned<TLumoData> data(table.MakeData("Shown", nullptr));
    // Declared after data, so it runs before the dataset is freed, also when opening or printing
    // raises.
    TFinally neverWrite([&] { data->SetFileName(""); });  // showing never writes the file back
    data->SetZipFileName(zipFileName);
    // Both names have to be set before Open, which loads the packet through the handlers into
    // rows.
    data->SetFileName(packetName);
    data->Open();
    // Without this the 255-character columns would all be printed at the 24 that PrintTable allows
    // at most.
    for (TField* field : *data->GetFields()) field->SetDisplayWidth(20);
    PrintTable(data.get());
}

}  // namespace

// Exits with 0 on success or help, 1 when the work fails and 2 when the arguments make no sense.
int main(int argc, char** argv) {
    std::vector<String> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    // Anything with a leading dash counts as an unknown option, so a file called "-a.csv" has to
    // be given as "./-a.csv".
    bool option = std::any_of(args.begin(), args.end(), [](const String& arg) { return arg.starts_with('-'); });
    // A second argument names an entry, which makes sense for an archive alone.
    if (option || args.size() > 2 || (args.size() == 2 && !IsArchive(args[0]))) {
        std::cerr << Usage;
        return 2;
    }
    try {
        if (args.empty())
            Tour(MakeOwned<TComponent>(nullptr).get());
        else
            Show(args[0], args.size() > 1 ? args[1] : "");
    } catch (const std::exception& E) {
        std::cerr << "error: " << E.what() << "\n";
        // The usage text follows an error when a file was asked for; a failed tour had no
        // arguments to correct.
        if (!args.empty()) std::cerr << Usage;
        return 1;
    }
    return 0;
}
