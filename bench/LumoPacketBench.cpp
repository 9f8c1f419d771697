// Packet text of the four columns: SaveDataPacket, SaveToFile, LoadFromFile into an empty dataset
// and a save into a ZIP archive, each against the floor of writing, reading or compressing the
// same bytes at once. Python's csv module and Free Pascal's TBufDataset give their figures for the
// same rows and the same text through bench/peers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRows.h"
#include "lumo/platform/rtl/ZLib.h"

using namespace platform;
using namespace lumo;
using namespace bench;

namespace {

class TBenchData : public TLumoData {
    LUMO_CLASS(TBenchData, TLumoData)
public:
    using TLumoData::SaveDataPacket;
};

struct TTableRows {
    explicit TTableRows(Integer Count) { Table.Rows = MakeBenchRows(Count); }
    TBenchTable Table;
};

TBenchData* OpenTable(Integer Count) {
    auto* data = MakeBenchData<TBenchData>(Shared<TTableRows>(Count).Table);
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
        TBenchData* data = OpenTable(Count);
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

// Written and flushed to the disk, as the engine writes a packet file.
void WriteBytes(const String& Path, const void* Data, std::size_t Size) {
    FILE* file = std::fopen(Path.c_str(), "wb");
    std::fwrite(Data, 1, Size, file);
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
}

// ---- Figures --------------------------------------------------------------------------------------

void LumoSaveDataPacket(benchmark::State& state, Integer Count) {
    TBenchData* data = OpenTable(Count);
    for (auto _ : state) data->SaveDataPacket(false);
    data->Free();
}

void LumoSaveToFile(benchmark::State& state, Integer Count) {
    TBenchData* data = OpenTable(Count);
    String path = Folder() + "save.csv";
    for (auto _ : state) data->SaveToFile(path, false);
    data->Free();
}

void LumoSaveToZipFile(benchmark::State& state, Integer Count) {
    TBenchData* data = OpenTable(Count);
    data->SetFileName(Folder() + "rows.csv");
    data->SetZipFileName(Folder() + "rows.zip");
    data->SetZipRetention(0);
    for (auto _ : state) data->SaveToFile(data->GetFileName(), false);
    data->SetFileName("");
    data->Free();
}

void LoadRows(benchmark::State& state, Integer Count, const String& Path) {
    TBenchTable table;
    TBenchData* data = MakeBenchData<TBenchData>(table);
    data->Open();
    for (auto _ : state) data->LoadFromFile(Path, false);
    if (static_cast<Integer>(table.Rows.size()) != Count) state.SkipWithError("rows missing");
    data->Free();
}

void LumoLoadFromFile(benchmark::State& state, Integer Count) { LoadRows(state, Count, PacketFile(Count)); }

// The rows of PacketFile(Count) with each line rewritten by Edit, written once as Name.
template <class F>
String EditedPacketFile(Integer Count, const char* Name, F&& Edit) {
    String path = Folder() + Name + "-" + std::to_string(Count) + ".csv";
    if (!FileExists(path)) {
        String text, line;
        for (char c : FileBytes(PacketFile(Count)))
            if (c != '\n') line += c;
            else text += Edit(line.substr(0, line.size() - 1)) + "\r\n", line.clear();
        WriteBytes(path, text.data(), text.size());
    }
    return path;
}

// Every name split over two lines: "Name" and its number.
void LumoLoadSplitValues(benchmark::State& state, Integer Count) {
    LoadRows(state, Count, EditedPacketFile(Count, "split", [](const String& Line) {
        if (Line.starts_with("Id")) return Line;  // the header
        std::size_t name = Line.find(",Name");
        std::size_t end = Line.find(',', name + 1);
        return Line.substr(0, name + 1) + "\"Name\r\n" + Line.substr(name + 5, end - name - 5) + "\"" + Line.substr(end);
    }));
}

// Every line opens a quote in a column past the fields that no later line closes: each line is
// still its own row, and no line is scanned twice.
void LumoLoadOpenQuotes(benchmark::State& state, Integer Count) {
    LoadRows(state, Count, EditedPacketFile(Count, "open", [](const String& Line) { return Line + ",\"x"; }));
}

// ---- Floors: the same bytes in one call -------------------------------------------------------------

void FloorWriteBytes(benchmark::State& state, Integer Count) {
    String bytes = FileBytes(PacketFile(Count));
    String path = Folder() + "floor.csv";
    for (auto _ : state) WriteBytes(path, bytes.data(), bytes.size());
}

void FloorReadBytes(benchmark::State& state, Integer Count) {
    String path = PacketFile(Count);
    for (auto _ : state) benchmark::DoNotOptimize(FileBytes(path));
}

void FloorCompressBytes(benchmark::State& state, Integer Count) {
    String bytes = FileBytes(PacketFile(Count));
    String path = Folder() + "floor.z";
    for (auto _ : state) {
        TBytes compressed = ZCompress(std::span(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
        WriteBytes(path, compressed.data(), compressed.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register("SaveDataPacket", "Lumo", LumoSaveDataPacket);
    Register("SaveToFile", "Lumo", LumoSaveToFile);
    Register("SaveToFile", "Floor", FloorWriteBytes);
    Register("LoadFromFile", "Lumo", LumoLoadFromFile);
    Register("LoadFromFile", "Floor", FloorReadBytes);
    Register("LoadSplitValues", "Lumo", LumoLoadSplitValues);
    Register("LoadSplitValues", "OneLine", LumoLoadFromFile);
    Register("LoadOpenQuotes", "Lumo", LumoLoadOpenQuotes);
    Register("LoadOpenQuotes", "OneLine", LumoLoadFromFile);
    Register("SaveToZipFile", "Lumo", LumoSaveToZipFile);
    Register("SaveToZipFile", "Floor", FloorCompressBytes);
    int result = RunRegistered(argc, argv);
    std::filesystem::remove_all(Folder());
    return result;
}
