// Packet files and ZIP archives: the file a dataset loads when it opens and saves when it closes.
#include "lumo/platform/rtl/FileReplace.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

// The lines and every setting of one packet into another (the string list's assignment leaves out
// the header flag, the separators and the formats).
void CopyPacket(TLumoDataPacket* From, TLumoDataPacket* To) {
    To->Assign(From);
    To->SetHeaderRow(From->GetHeaderRow());
    To->SetDecimalSeparator(From->GetDecimalSeparator());
    To->SetDateSeparator(From->GetDateSeparator());
    To->SetTimeSeparator(From->GetTimeSeparator());
    To->SetDateFormat(From->GetDateFormat());
    To->SetTimeFormat(From->GetTimeFormat());
}

// Runs Change on Packet with its change handlers off: what a failed step puts back is never
// refused by a handler.
template <class F>
void Unheard(TLumoDataPacket* Packet, F&& Change) {
    TNotifyEvent changing = Packet->GetOnChanging();
    TNotifyEvent change = Packet->GetOnChange();
    Packet->SetOnChanging(TNotifyEvent());
    Packet->SetOnChange(TNotifyEvent());
    TFinally heard([&] {
        Packet->SetOnChanging(changing);
        Packet->SetOnChange(change);
    });
    Change();
}

// CopyPacket for putting a packet back: a change handler of To that raises stops nothing.
void RestorePacket(TLumoDataPacket* From, TLumoDataPacket* To) {
    TOnFailure refused([&] { Unheard(To, [&] { CopyPacket(From, To); }); });
    CopyPacket(From, To);
}

// The lines and settings of a packet that a load replaces, set aside without copying the lines, so
// that a failed load puts them back.
class TPacketBefore {
public:
    // Takes the lines out of Packet, which is then empty as after Clear, and remembers its settings.
    void SetAside(TLumoDataPacket* Packet) {
        FPacket = Packet;
        FLines = MakeOwned<TLumoDataPacket>();
        FLines->SetOwnsObjects(Packet->GetOwnsObjects());  // freed with the lines, as Clear frees them
        FLines->SetOnChange(TNotifyEvent::Bind<&TPacketBefore::LinesMoved>(this));
        Packet->ExchangeLines(FLines.get());
        auto settings = MakeOwned<TLumoDataPacket>();
        CopyPacket(Packet, settings.get());
        FSettings = std::move(settings);
    }

    // Puts back what was set aside, also when setting aside stopped half-way. A change handler of
    // the packet that raises while it goes back stops nothing: what it refused is done again
    // without the packet's handlers, so that no line or setting is lost.
    void PutBack() {
        TFinally lines([&] {
            if (FSettings || (FLines && FLines->GetCount() > 0)) TakeBackLines();
        });
        if (FSettings) RestorePacket(FSettings.get(), FPacket);  // also drops the lines read
    }

private:
    // Each change of the lines set aside is an exchange of the packet's: one away, one back.
    void LinesMoved(TObject*) { ++FMoves; }

    void TakeBackLines() {
        const Integer moves = FMoves;
        TFinally refused([&] {
            if (FMoves == moves) Unheard(FPacket, [&] { FPacket->ExchangeLines(FLines.get()); });
        });
        FPacket->ExchangeLines(FLines.get());
    }

    TLumoDataPacket* FPacket = nullptr;
    Integer FMoves = 0;
    TOwned<TLumoDataPacket> FLines;
    TOwned<TLumoDataPacket> FSettings;  // only once they are complete
};

}  // namespace

bool TLumoCustomData::IsDesigning() const { return GetComponentState().Contains(csDesigning); }

bool TLumoCustomData::KeepsPacketText() {
    return (FFileName.empty() || IsDesigning()) && GetDataStored();
}

// The file part of a path with either separator: an archive entry never carries a folder.
String TLumoCustomData::EntryNameOf(const String& FileName) {
    std::size_t separator = FileName.find_last_of("/\\");
    String name = separator == String::npos ? FileName : FileName.substr(separator + 1);
    if (name.empty() || name == "." || name == "..")
        DatabaseErrorFmt("File name '%s' names no file for an archive entry", {FileName}, this);
    return name;
}

bool TLumoCustomData::BoundFileExists(const String& FileName) {
    if (FileName == FFileName && !FZipFileName.empty())
        return FDataPacket->FileExistsInZipFile(FZipFileName, EntryNameOf(FileName));
    return FileExists(FileName);
}

void TLumoCustomData::SetFileName(const String& Value) {
    if (Value == FFileName) return;
    if (GetActive() && FDataChanged) Close();
    FFileName = Value;
    FDataFormat->SetFileNameStored(!Value.empty());
}

void TLumoCustomData::SetZipFileName(const String& Value) {
    if (Value == FZipFileName) return;
    if (GetActive() && FDataChanged) Close();
    FZipFileName = Value;
}

void TLumoCustomData::SetZipRetention(Integer Value) { FZipRetention = Value < 0 ? -1 : Value; }

void TLumoCustomData::DoAfterOpen() {
    try {
        LoadFromFile("", false);
    } catch (...) {
        InternalHandleException();
    }
    inherited::DoAfterOpen();
}

void TLumoCustomData::SetActive(bool Value) {
    if (Value != GetActive()) CheckNoRecordOperation();
    if (!GetComponentState().Contains(csReading) && !Value && GetActive() && !FFileName.empty() && !IsDesigning()) {
        if (GetState() == dsEdit || GetState() == dsInsert || GetState() == dsSetKey) Cancel();
        try {
            SaveToFile("", false);
        } catch (...) {
            InternalHandleException();
        }
    }
    inherited::SetActive(Value);
    if (!GetActive()) {
        FDataChanged = false;
        FAllowSaving = true;
    }
}

void TLumoCustomData::LoadFromFile(const String& FileName, bool Append) {
    if (FOpeningFile) return;
    if (IsDesigning() && !GetDataStored()) return;
    String name = FileName.empty() ? FFileName : FileName;
    bool fromArchive = !name.empty() && name == FFileName && !FZipFileName.empty();
    String entryName = fromArchive ? EntryNameOf(name) : String();  // a refused name changes nothing
    FOpeningFile = true;
    TFinally opened([this] { FOpeningFile = false; });
    FAllowSaving = false;
    TPacketBefore before;
    TOnFailure putBack([&] { before.PutBack(); });
    if (!name.empty() && BoundFileExists(name)) {
        before.SetAside(FDataPacket);
        FDataPacket->InitDataFormat(FDataFormat);
        if (fromArchive)
            FDataPacket->LoadFromZipFile(FZipFileName, entryName);
        else
            FDataPacket->LoadFromFile(name);
    }
    if (FDataPacket->GetCount() > 0) LoadDataPacket(Append);
    FDataChanged = false;
    FAllowSaving = true;
    if (!KeepsPacketText()) FDataPacket->Clear();
}

void TLumoCustomData::SaveToFile(const String& FileName, bool Sorted) {
    if (FOpeningFile) return;
    if (IsDesigning() && !GetDataReaded()) return;
    String name = FileName;
    if (name.empty() && !FFileName.empty() && (FDataChanged || !BoundFileExists(FFileName))) name = FFileName;
    if (name.empty()) return;
    if (!FAllowSaving && name == FFileName) return;
    bool toArchive = name == FFileName && !FZipFileName.empty();
    String entryName = toArchive ? EntryNameOf(name) : String();
    {
        // A save that fails leaves the packet as it was, so that no later open loads its rows.
        auto before = MakeOwned<TLumoDataPacket>();
        CopyPacket(FDataPacket, before.get());
        TOnFailure restore([&] { RestorePacket(before.get(), FDataPacket); });
        SaveDataPacket(Sorted);
        if (toArchive)
            FDataPacket->SaveToZipFile(FZipFileName, entryName, FZipRetention);
        else
            WritePacketFile(name);
    }
    if (!KeepsPacketText()) FDataPacket->Clear();
}

// The packet goes to a file of its own first and replaces the old one only when it is complete, so
// that a failed write loses nothing.
void TLumoCustomData::WritePacketFile(const String& FileName) {
    TFileReplacement file(FileName);
    FDataPacket->SaveToFile(file.GetTempName());
    file.Commit();
}

}  // namespace lumo
