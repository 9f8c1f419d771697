// String lists as datasets: a TLumoStringListProvider scrolled through every line reading its item
// field, against reading the lines from the list directly; and a values list loaded from a packet
// file, against TStringList.LoadFromFile of the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchRows.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;
using namespace lumo;
using namespace bench;

namespace {

// Lines "key<i>=value<i>" in a list shown by a provider of type P.
template <class P>
struct TLines {
    // For Count 2 the list holds "key0=value0" and "key1=value1". The provider and the list reach
    // the dataset as raw pointers, so this struct has to keep all three alive together.
    explicit TLines(Integer Count) {
        for (Integer i = 0; i < Count; ++i) Lines->Add("key" + std::to_string(i) + "=value" + std::to_string(i));
        DataSet->SetDataProvider(Provider.get());
        DataSet->SetDataInstance(Lines.get());
    }
    // Members are destroyed in reverse order, so the dataset goes first, while the provider and
    // the list it points to still exist. Keep it declared last.
    TOwned<TStringList> Lines = MakeOwned<TStringList>();
    TOwned<P> Provider = MakeOwned<P>(nullptr);
    TOwned<TLumoDataSet> DataSet = MakeOwned<TLumoDataSet>(nullptr);
};

template <class P>
TLines<P>& SharedLines(Integer Count) {
    // Being local to a template, this map exists once per provider type: the string-list and
    // values-list variants of the same Count are separate objects. Entries are heap-allocated and
    // live until the program ends, so a returned reference stays valid when more counts are added.
    static std::map<Integer, std::unique_ptr<TLines<P>>> lines;
    std::unique_ptr<TLines<P>>& entry = lines[Count];
    if (!entry) entry = std::make_unique<TLines<P>>(Count);
    return *entry;
}

// ---- Scrolling ------------------------------------------------------------------------------------

void FigureScrollItems(benchmark::State& state, Integer Count) {
    TLumoDataSet* data = SharedLines<TLumoStringListProvider>(Count).DataSet.get();
    for (auto _ : state) {
        // Open, the field lookup and Close are inside the timed loop, so an iteration measures a
        // whole pass over a freshly opened dataset and not the scrolling alone.
        data->Open();
        TField* item = data->FieldByName("_Item");
        std::size_t length = 0;
        // Summing the lengths gives each read a used result; "key7=value7" adds 11.
        for (; !data->GetEof(); data->Next()) length += item->GetAsString().size();
        data->Close();
        benchmark::DoNotOptimize(length);
    }
}

void BaselineScrollLines(benchmark::State& state, Integer Count) {
    // This is the very list that FigureScrollItems shows through its dataset for the same Count,
    // so both sides read identical lines.
    TStringList* lines = SharedLines<TLumoStringListProvider>(Count).Lines.get();
    for (auto _ : state) {
        std::size_t length = 0;
        for (Integer i = 0; i < lines->GetCount(); ++i) length += lines->GetStrings(i).size();
        benchmark::DoNotOptimize(length);
    }
}

// ---- Loading ---------------------------------------------------------------------------------------

// The packet file of a values list of Count lines, written once.
String PacketFile(Integer Count) {
    static std::map<Integer, String> files;
    // An empty path marks a Count whose file this run has not written yet. The reference points
    // into the map, so the assignment below is what makes later calls skip the writing.
    String& path = files[Count];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / ("lumo-values-" + std::to_string(Count) + ".csv")).string();
        TLumoDataSet* data = SharedLines<TLumoValuesListProvider>(Count).DataSet.get();
        data->Open();
        data->SaveToFile(path, false);
        data->Close();
    }
    return path;
}

void FigureLoadValuesPacket(benchmark::State& state, Integer Count) {
    String path = PacketFile(Count);
    TLumoDataSet* data = SharedLines<TLumoValuesListProvider>(Count).DataSet.get();
    // PacketFile may open and close this same shared dataset, so it has to finish before this
    // Open. The dataset then stays open through all iterations, which leaves only the loading in
    // the timed part.
    data->Open();
    for (auto _ : state) data->LoadFromFile(path, false);
    data->Close();
}

void BaselineLoadStringList(benchmark::State& state, Integer Count) {
    String path = PacketFile(Count);
    auto lines = MakeOwned<TStringList>();
    for (auto _ : state) {
        // The same list object is reused, so each load after the first replaces the content of the
        // one before.
        lines->LoadFromFile(path);
        benchmark::DoNotOptimize(lines->GetCount());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides of a comparison are registered under the same first name; the second argument
    // tells them apart.
    Register("StringListScrollItem", "Lumo", FigureScrollItems);
    Register("StringListScrollItem", "DirectLines", BaselineScrollLines);
    Register("ValuesListLoadPacketFile", "Lumo", FigureLoadValuesPacket);
    Register("ValuesListLoadPacketFile", "StringListLoadFromFile", BaselineLoadStringList);
    return RunRegistered(argc, argv);
}
