// Loads arbitrary bytes as the text of a data packet into a dataset over rows in memory, under
// delimiter, quote and header settings taken from the first byte. Errors are expected. Beyond
// crashes and leaks the target checks the round trip: the rows that did load are written again,
// that text read back as a file reads it loads into a fresh dataset without an error and with one
// row per non-empty row line written, and writing those rows gives the same lines.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "lumo/runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

class TFuzzData : public TLumoData {
    LUMO_CLASS(TFuzzData, TLumoData)
public:
    using TLumoData::LoadDataPacket;
    using TLumoData::SaveDataPacket;
};

// The rows of one dataset: one variant per field, by field number.
struct TRows {
    std::vector<std::vector<Variant>> Rows;

    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) { Data = Rows.at(Index).at(Slot(Field)); }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) { Rows.at(Index).at(Slot(Field)) = Data; }
    void Insert(TDataSet* DataSet, Integer Index) {
        Rows.insert(Rows.begin() + Index, std::vector<Variant>(DataSet->GetFieldDefs()->GetCount(), Null()));
    }
    void Delete(TDataSet*, Integer Index) { Rows.erase(Rows.begin() + Index); }

    static std::size_t Slot(TField* Field) { return static_cast<std::size_t>(Field->GetFieldNo() - 1); }
};

struct TSettings {
    Char Delimiter;
    Char Quote;
};

constexpr TSettings Settings[] = {{u',', u'"'}, {u';', u'\''}, {u'\t', u'"'}, {u'\u00A7', u'\u2018'}};

TOwned<TFuzzData> MakeData(TRows& Rows, const TSettings& Format, bool HeaderRow) {
    auto data = MakeOwned<TFuzzData>(nullptr);
    TFieldDefs* defs = data->GetFieldDefs();
    defs->Add("ID", ftInteger);
    defs->Add("Name", ftString, 12);
    defs->Add("Amount", ftFloat);
    defs->Add("Born", ftDate);
    defs->Add("Active", ftBoolean);
    defs->Add("Notes", ftWideMemo);
    data->SetOnCountRecords(TCountRecordsEvent::Bind<&TRows::Count>(&Rows));
    data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TRows::Get>(&Rows));
    data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TRows::Set>(&Rows));
    data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TRows::Insert>(&Rows));
    data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TRows::Delete>(&Rows));
    data->GetDataFormat()->SetDelimiter(Format.Delimiter);
    data->GetDataFormat()->SetQuoteChar(Format.Quote);
    data->GetDataFormat()->SetHeaderRow(HeaderRow);
    data->Open();
    return data;
}

// The packet's lines as written, but for the empty lines of rows whose values are all empty
// (loading skips them), and the number of rows written.
std::vector<String> Written(TFuzzData* Data, std::size_t& Rows) {
    Data->SaveDataPacket(false);
    TLumoDataPacket* packet = Data->GetDataPacket();
    Integer first = packet->GetHeaderRow() ? 1 : 0;
    std::vector<String> lines;
    if (first > 0) lines.push_back(packet->GetStrings(0));
    for (Integer i = first; i < packet->GetCount(); ++i)
        if (!packet->GetStrings(i).empty()) lines.push_back(packet->GetStrings(i));
    Rows = static_cast<std::size_t>(packet->GetCount() - first);
    return lines;
}

String Shown(const std::vector<String>& Lines) {
    String text;
    for (const String& line : Lines) text += line + "\n";
    return text;
}

[[noreturn]] void Broken(const char* What, const String& Text) {
    std::fprintf(stderr, "round trip broken: %s\n%s\n", What, Text.c_str());
    std::abort();
}

void Run(const uint8_t* Bytes, size_t Size) {
    if (Size == 0) return;
    const TSettings& format = Settings[Bytes[0] % std::size(Settings)];
    bool headerRow = (Bytes[0] & 0x80) == 0;
    TRows first;
    auto data = MakeData(first, format, headerRow);
    try {
        auto input = MakeOwned<TMemoryStream>();
        input->WriteBuffer(Bytes + 1, static_cast<NativeInt>(Size - 1));
        input->SetPosition(0);
        // As a file is read: the packet takes the dataset's format, then the text.
        data->GetDataPacket()->InitDataFormat(data->GetDataFormat());
        data->GetDataPacket()->LoadFromStream(input.get());
        data->LoadDataPacket(false);
    } catch (const Exception&) {
        // a line that does not load ends the load; the rows before it stay
    }
    std::size_t rows = 0;
    std::vector<String> lines = Written(data.get(), rows);
    if (rows != first.Rows.size()) Broken("a row line count that differs from the rows", Shown(lines));
    std::size_t filled = lines.size() - (headerRow ? 1 : 0);

    // The written text goes through a stream as through a file, which splits a value at its line
    // breaks; each written row still loads as one row.
    TRows second;
    auto copy = MakeData(second, format, headerRow);
    try {
        auto text = MakeOwned<TMemoryStream>();
        data->GetDataPacket()->SaveToStream(text.get());
        text->SetPosition(0);
        copy->GetDataPacket()->InitDataFormat(copy->GetDataFormat());
        copy->GetDataPacket()->LoadFromStream(text.get());
        copy->LoadDataPacket(false);
    } catch (const Exception& error) {
        Broken(error.Message().c_str(), Shown(lines));
    }
    if (second.Rows.size() != filled) Broken("a row count that differs", Shown(lines));
    std::vector<String> again = Written(copy.get(), rows);
    if (again != lines) Broken("a second text that differs", Shown(lines) + "\n----\n" + Shown(again));
}

void IgnoreException(TObject*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ApplicationHandleException = IgnoreException;  // the load reports each failing line there
    Run(data, size);
    return 0;
}
