// Packet files and ZIP archives: the file a dataset loads when it opens and saves when it closes.
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

bool TLumoCustomData::IsDesigning() const { return GetComponentState().Contains(csDesigning); }

bool TLumoCustomData::KeepsPacketText() {
    return (FFileName.empty() || IsDesigning()) && GetDataStored();
}

bool TLumoCustomData::BoundFileExists(const String& FileName) {
    if (FileName == FFileName && !FZipFileName.empty())
        return FDataPacket->FileExistsInZipFile(FZipFileName, ExtractFileName(FileName));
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
    FOpeningFile = true;
    try {
        FAllowSaving = false;
        String name = FileName.empty() ? FFileName : FileName;
        if (!name.empty() && BoundFileExists(name)) {
            FDataPacket->Clear();
            FDataPacket->InitDataFormat(FDataFormat);
            if (name == FFileName && !FZipFileName.empty())
                FDataPacket->LoadFromZipFile(FZipFileName, ExtractFileName(name));
            else
                FDataPacket->LoadFromFile(name);
        }
        if (FDataPacket->GetCount() > 0) LoadDataPacket(Append);
        FDataChanged = false;
        FAllowSaving = true;
        if (!KeepsPacketText()) FDataPacket->Clear();
    } catch (...) {
        FOpeningFile = false;
        throw;
    }
    FOpeningFile = false;
}

void TLumoCustomData::SaveToFile(const String& FileName, bool Sorted) {
    if (FOpeningFile) return;
    if (IsDesigning() && !GetDataReaded()) return;
    String name = FileName;
    if (name.empty() && !FFileName.empty() && (FDataChanged || !BoundFileExists(FFileName))) name = FFileName;
    if (name.empty()) return;
    if (!FAllowSaving && name == FFileName) return;
    SaveDataPacket(Sorted);
    if (name == FFileName && !FZipFileName.empty())
        FDataPacket->SaveToZipFile(FZipFileName, ExtractFileName(name), FZipRetention);
    else
        WritePacketFile(name);
    if (!KeepsPacketText()) FDataPacket->Clear();
}

// The packet goes to a file of its own first and replaces the old one only when it is complete, so
// that a failed write loses nothing.
void TLumoCustomData::WritePacketFile(const String& FileName) {
    String written = FileName + ".~tmp";
    try {
        FDataPacket->SaveToFile(written);
    } catch (...) {
        DeleteFile(written);
        throw;
    }
    if (!RenameFile(written, FileName)) {
        DeleteFile(written);
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {FileName, "The file could not be replaced"}));
    }
}

}  // namespace lumo
