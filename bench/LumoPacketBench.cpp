// Packet text of four columns (integer, string, float, date) for 100 000 and 1 000 000 rows:
// SaveDataPacket, SaveToFile, LoadFromFile into an empty dataset and a save into a ZIP archive,
// each against the floor of writing or reading the same bytes at once. Python's csv module and
// Free Pascal's TBufDataset give their figures for the same rows from bench/peers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/ZLib.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

struct TRow {
    Integer Id;
    String Name;
    Double Amount;
    TDateTime Day;
};

// The rows of the peers: Id i + 1, "Name i", (i mod 100000) / 100, 1 January 2020 plus i mod 3650 days.
std::vector<TRow> MakeRows(Integer Count) {
    std::vector<TRow> rows;
    rows.reserve(Count);
    TDateTime first = EncodeDate(2020, 1, 1);
    for (Integer i = 0; i < Count; ++i) rows.push_back({i + 1, "Name " + std::to_string(i), (i % 100000) / 100.0, first + i % 3650});
    return rows;
}

// The application's side: rows in a vector, reached through the record events.
class TRowTable {
public:
    std::vector<TRow> Rows;

    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        const TRow& row = Rows[Index];
        switch (Field->GetFieldNo()) {
        case 1: Data = row.Id; break;
        case 2: Data = row.Name; break;
        case 3: Data = row.Amount; break;
        default: Data = VarFromDateTime(row.Day); break;
        }
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        TRow& row = Rows[Index];
        switch (Field->GetFieldNo()) {
        case 1: row.Id = Data.AsInteger(); break;
        case 2: row.Name = Data.AsString(); break;
        case 3: row.Amount = Data.AsDouble(); break;
        default: row.Day = Data.AsDateTime(); break;
        }
    }
    void Insert(TDataSet*, Integer Index) { Rows.insert(Rows.begin() + Index, TRow{}); }
    void Delete(TDataSet*, Integer Index) { Rows.erase(Rows.begin() + Index); }
};

class TBenchData : public TLumoData {
    LUMO_CLASS(TBenchData, TLumoData)
public:
    using TLumoData::SaveDataPacket;
};

TBenchData* MakeData(TRowTable& Table) {
    auto* data = New<TBenchData>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->GetFieldDefs()->Add("Amount", ftFloat);
    data->GetFieldDefs()->Add("Day", ftDate);
    data->SetOnCountRecords(TCountRecordsEvent::Bind<&TRowTable::Count>(&Table));
    data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TRowTable::Get>(&Table));
    data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TRowTable::Set>(&Table));
    data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TRowTable::Insert>(&Table));
    data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TRowTable::Delete>(&Table));
    data->Open();
    return data;
}

String Folder() {
    static const String folder = [] {
        String path = GetTempDirectory() + "lumo-packet-bench-" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        return path + "/";
    }();
    return folder;
}

// The packet file of Count rows, written once.
String PacketFile(Integer Count) {
    String path = Folder() + "rows-" + std::to_string(Count) + ".csv";
    if (!FileExists(path)) {
        TRowTable table;
        table.Rows = MakeRows(Count);
        TBenchData* data = MakeData(table);
        data->SaveToFile(path, false);
        data->Free();
    }
    return path;
}

String FileBytes(const String& Path) {
    String bytes;
    FILE* file = std::fopen(Path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

void WriteBytes(const String& Path, const void* Data, std::size_t Size) {
    FILE* file = std::fopen(Path.c_str(), "wb");
    std::fwrite(Data, 1, Size, file);
    std::fclose(file);
}

// ---- Figures --------------------------------------------------------------------------------------

void FigureSaveDataPacket(benchmark::State& state, Integer Count) {
    TRowTable table;
    table.Rows = MakeRows(Count);
    TBenchData* data = MakeData(table);
    for (auto _ : state) data->SaveDataPacket(false);
    state.SetItemsProcessed(state.iterations() * Count);
    data->Free();
}

void FigureSaveToFile(benchmark::State& state, Integer Count) {
    TRowTable table;
    table.Rows = MakeRows(Count);
    TBenchData* data = MakeData(table);
    String path = Folder() + "save.csv";
    for (auto _ : state) data->SaveToFile(path, false);
    state.SetItemsProcessed(state.iterations() * Count);
    data->Free();
}

void FigureSaveToZipFile(benchmark::State& state, Integer Count) {
    TRowTable table;
    table.Rows = MakeRows(Count);
    TBenchData* data = MakeData(table);
    data->SetFileName(Folder() + "rows.csv");
    data->SetZipFileName(Folder() + "rows.zip");
    data->SetZipRetention(0);
    for (auto _ : state) data->SaveToFile(data->GetFileName(), false);
    state.SetItemsProcessed(state.iterations() * Count);
    data->SetFileName("");
    data->Free();
}

void FigureLoadFromFile(benchmark::State& state, Integer Count) {
    String path = PacketFile(Count);
    TRowTable table;
    TBenchData* data = MakeData(table);
    for (auto _ : state) {
        state.PauseTiming();
        data->Close();
        data->GetDataPacket()->Clear();  // else opening loads the rows the last load left in the packet
        table.Rows.clear();
        data->Open();
        state.ResumeTiming();
        data->LoadFromFile(path, false);
    }
    if (static_cast<Integer>(table.Rows.size()) != Count) state.SkipWithError("rows missing");
    state.SetItemsProcessed(state.iterations() * Count);
    data->Free();
}

// ---- Floors: the same bytes in one call -------------------------------------------------------------

void BaselineWriteBytes(benchmark::State& state, Integer Count) {
    String bytes = FileBytes(PacketFile(Count));
    String path = Folder() + "floor.csv";
    for (auto _ : state) WriteBytes(path, bytes.data(), bytes.size());
    state.SetItemsProcessed(state.iterations() * Count);
}

void BaselineReadBytes(benchmark::State& state, Integer Count) {
    String path = PacketFile(Count);
    for (auto _ : state) benchmark::DoNotOptimize(FileBytes(path));
    state.SetItemsProcessed(state.iterations() * Count);
}

void BaselineCompressBytes(benchmark::State& state, Integer Count) {
    String bytes = FileBytes(PacketFile(Count));
    String path = Folder() + "floor.z";
    for (auto _ : state) {
        TBytes compressed = ZCompress(std::span(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
        WriteBytes(path, compressed.data(), compressed.size());
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

// Names are Kind/Figure/rows/Peer, as the peers print theirs.
void Register(const char* Kind, const char* Figure, const char* Peer, void (*Function)(benchmark::State&, Integer)) {
    for (Integer rows : {100000, 1000000}) {
        String name = String(Kind) + "/" + Figure + "/" + std::to_string(rows) + "/" + Peer;
        benchmark::RegisterBenchmark(name.c_str(), Function, rows);
    }
}

// A figure once per baseline it is compared with.
void RegisterFigure(const char* Figure, void (*Function)(benchmark::State&, Integer),
                    std::initializer_list<const char*> Peers) {
    for (const char* peer : Peers) Register("Figure", Figure, peer, Function);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterFigure("SaveDataPacket", FigureSaveDataPacket, {"Python"});
    RegisterFigure("SaveToFile", FigureSaveToFile, {"Python", "BufDataset", "Floor"});
    RegisterFigure("LoadFromFile", FigureLoadFromFile, {"Python", "BufDataset", "Floor"});
    RegisterFigure("SaveToZipFile", FigureSaveToZipFile, {"Python", "Floor"});
    Register("Baseline", "SaveToFile", "Floor", BaselineWriteBytes);
    Register("Baseline", "LoadFromFile", "Floor", BaselineReadBytes);
    Register("Baseline", "SaveToZipFile", "Floor", BaselineCompressBytes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
