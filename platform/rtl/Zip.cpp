#include "lumo/platform/rtl/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

constexpr std::size_t CopyChunkSize = 256 * 1024;
constexpr uLong FlagEncrypted = 0x0001;
constexpr uLong FlagLevelBits = 0x0006;      // the writer sets them from the level again
constexpr uLong FlagDataDescriptor = 0x0008; // the writer puts the sizes into the local header
constexpr uLong FlagUtf8Name = 0x0800;
constexpr Word Zip64ExtraId = 0x0001;
constexpr ZPOS64_T Zip64Threshold = 0xFFFFFFFFu;

[[noreturn]] void RaiseZip(const String& message) {
    throw EZipException(message);
}

String Quoted(const String& text) {
    return "\"" + text + "\"";
}

[[noreturn]] void RaiseWriteError(const String& zipFileName) {
    RaiseZip("Cannot write archive " + Quoted(zipFileName));
}

void WriteEntryData(zipFile target, const TBytes& data, const String& zipFileName) {
    for (std::size_t pos = 0; pos < data.size(); pos += CopyChunkSize) {
        unsigned count = static_cast<unsigned>(std::min(CopyChunkSize, data.size() - pos));
        if (zipWriteInFileInZip(target, data.data() + pos, count) != ZIP_OK) RaiseWriteError(zipFileName);
    }
}

// Drops the zip64 blocks of an extra field; the writer adds its own where the sizes need one.
TBytes WithoutZip64Extra(const TBytes& extra) {
    TBytes result;
    std::size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        Word id = static_cast<Word>(extra[pos] | extra[pos + 1] << 8);
        std::size_t size = extra[pos + 2] | extra[pos + 3] << 8;
        std::size_t end = std::min(extra.size(), pos + 4 + size);
        if (id != Zip64ExtraId) result.insert(result.end(), extra.begin() + pos, extra.begin() + end);
        pos = end;
    }
    return result;
}

// An archive without entries is only its end record (with an optional comment). The reader refuses
// it, so it is recognised here.
bool IsEmptyArchive(const String& path) {
    constexpr std::size_t EndRecordSize = 22;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    Byte record[EndRecordSize];
    bool result = std::fread(record, 1, EndRecordSize, file) == EndRecordSize && std::fgetc(file) == EOF &&
                  std::memcmp(record, "PK\x05\x06", 4) == 0 &&
                  std::all_of(record + 4, record + 20, [](Byte b) { return b == 0; });
    std::fclose(file);
    return result;
}

TStream* StreamOf(const TBytes& data) {
    TMemoryStream* stream = New<TMemoryStream>();
    try {
        stream->WriteBuffer(data.data(), static_cast<NativeInt>(data.size()));
        stream->SetPosition(0);
    } catch (...) {
        stream->Free();
        throw;
    }
    return stream;
}

// Closes a ZIP writer that an exception leaves open.
class TWriteHandle {
public:
    explicit TWriteHandle(zipFile handle) : FHandle(handle) {}
    ~TWriteHandle() {
        if (FHandle != nullptr) zipClose(FHandle, nullptr);
    }
    TWriteHandle(const TWriteHandle&) = delete;
    TWriteHandle& operator=(const TWriteHandle&) = delete;
    zipFile Get() const { return FHandle; }
    int Close() { return zipClose(std::exchange(FHandle, nullptr), nullptr); }

private:
    zipFile FHandle;
};

// A new, empty file beside Path, created with the permissions an ordinary new file gets.
String CreateTempFileBeside(const String& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        String name = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) break;
    }
    RaiseZip("Cannot create a temporary file beside " + Quoted(path) + ": " + std::strerror(errno));
}

} // namespace

struct TZipFile::TEntry {
    String Name;
    // An entry of the opened archive; written back by a raw copy.
    bool InArchive = false;
    unz64_file_pos Position{};
    unz_file_info64 Info{};
    // A new entry.
    TBytes Data;
    TZipCompression Compression = zcDeflate;
    std::tm Time{};
};

class TZipFile::TReader {
public:
    TReader(const String& zipFileName) : FZipFileName(zipFileName), FHandle(unzOpen64(zipFileName.c_str())) {
        if (FHandle == nullptr)
            RaiseZip("Cannot open archive " + Quoted(zipFileName) +
                     (std::filesystem::exists(zipFileName) ? ": not a ZIP archive, or damaged"
                                                           : ": file not found"));
    }
    ~TReader() { unzClose(FHandle); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    std::vector<TEntry> ReadDirectory() {
        std::vector<TEntry> entries;
        int code = unzGoToFirstFile(FHandle);
        for (; code == UNZ_OK; code = unzGoToNextFile(FHandle)) {
            TEntry& entry = entries.emplace_back();
            entry.InArchive = true;
            if (unzGetFilePos64(FHandle, &entry.Position) != UNZ_OK ||
                unzGetCurrentFileInfo64(FHandle, &entry.Info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                RaiseDamaged();
            entry.Name.resize(entry.Info.size_filename);
            if (unzGetCurrentFileInfo64(FHandle, nullptr, entry.Name.data(), entry.Name.size(), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
                RaiseDamaged();
        }
        if (code != UNZ_END_OF_LIST_OF_FILE) RaiseDamaged();
        return entries;
    }

    TBytes ReadEntry(const TEntry& entry) {
        if (entry.Info.flag & FlagEncrypted) RaiseEntry(entry, "is encrypted");
        GoTo(entry);
        if (unzOpenCurrentFile(FHandle) != UNZ_OK)
            RaiseEntry(entry, "uses an unsupported compression method, or is damaged");
        TBytes data = ReadOpenEntry(entry, entry.Info.uncompressed_size);
        if (unzCloseCurrentFile(FHandle) == UNZ_CRCERROR) RaiseEntry(entry, "fails its checksum");
        return data;
    }

    // Copies the entry's stored bytes as they are into the archive being written.
    void CopyRawEntry(const TEntry& entry, zipFile target) {
        GoTo(entry);
        const unz_file_info64& info = entry.Info;
        TBytes centralExtra(info.size_file_extra);
        String comment(info.size_file_comment, '\0');
        if (unzGetCurrentFileInfo64(FHandle, nullptr, nullptr, 0, centralExtra.data(), centralExtra.size(),
                                    comment.data(), comment.size()) != UNZ_OK)
            RaiseDamaged();
        int method = 0;
        int level = 0;
        if (unzOpenCurrentFile2(FHandle, &method, &level, 1) != UNZ_OK) RaiseEntry(entry, "is damaged");
        int localSize = unzGetLocalExtrafield(FHandle, nullptr, 0);
        TBytes localExtra(std::max(localSize, 0));
        if (localSize < 0 ||
            unzGetLocalExtrafield(FHandle, localExtra.data(), localExtra.size()) != localSize)
            RaiseEntry(entry, "is damaged");
        localExtra = WithoutZip64Extra(localExtra);
        centralExtra = WithoutZip64Extra(centralExtra);

        zip_fileinfo fileInfo{};
        fileInfo.dosDate = info.dosDate;
        fileInfo.internal_fa = info.internal_fa;
        fileInfo.external_fa = info.external_fa;
        uLong flags = info.flag & ~(FlagLevelBits | FlagDataDescriptor);
        bool zip64 = info.uncompressed_size >= Zip64Threshold || info.compressed_size >= Zip64Threshold;
        if (zipOpenNewFileInZip4_64(target, entry.Name.c_str(), &fileInfo, localExtra.data(),
                                    localExtra.size(), centralExtra.data(), centralExtra.size(),
                                    comment.empty() ? nullptr : comment.c_str(), method, level, 1, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, info.version, flags,
                                    zip64) != ZIP_OK)
            RaiseWriteError(FZipFileName);
        TBytes raw = ReadOpenEntry(entry, info.compressed_size);
        unzCloseCurrentFile(FHandle);
        WriteEntryData(target, raw, FZipFileName);
        if (zipCloseFileInZipRaw64(target, info.uncompressed_size, info.crc) != ZIP_OK)
            RaiseWriteError(FZipFileName);
    }

private:
    [[noreturn]] void RaiseDamaged() const { RaiseZip("Archive " + Quoted(FZipFileName) + " is damaged"); }
    [[noreturn]] void RaiseEntry(const TEntry& entry, const char* problem) const {
        RaiseZip("Entry " + Quoted(entry.Name) + " of archive " + Quoted(FZipFileName) + " " + problem);
    }

    void GoTo(const TEntry& entry) {
        unz64_file_pos position = entry.Position;
        if (unzGoToFilePos64(FHandle, &position) != UNZ_OK) RaiseDamaged();
    }

    // Reads the open entry to its end, which must come after exactly Expected bytes.
    TBytes ReadOpenEntry(const TEntry& entry, ZPOS64_T expected) {
        TBytes data;
        TBytes chunk(CopyChunkSize);
        int count;
        while ((count = unzReadCurrentFile(FHandle, chunk.data(), chunk.size())) > 0)
            data.insert(data.end(), chunk.begin(), chunk.begin() + count);
        if (count < 0 || data.size() != expected) {
            unzCloseCurrentFile(FHandle);
            RaiseEntry(entry, "is damaged or truncated");
        }
        return data;
    }

    String FZipFileName;
    unzFile FHandle;
};

TZipFile::TZipFile() = default;
TZipFile::~TZipFile() = default;

void TZipFile::Destroy() {
    Close();
    inherited::Destroy();
}

void TZipFile::Open(const String& ZipFileName, TZipMode OpenMode) {
    Close();
    if (OpenMode == zmClosed) return;
    if (OpenMode != zmWrite && !IsEmptyArchive(ZipFileName)) {
        FReader = std::make_unique<TReader>(ZipFileName);
        FEntries = FReader->ReadDirectory();
    }
    FZipFileName = ZipFileName;
    FMode = OpenMode;
    FChanged = OpenMode == zmWrite;
}

void TZipFile::Close() {
    if (FMode == zmClosed) return;
    try {
        if (FChanged) WriteArchive();
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
}

void TZipFile::Reset() {
    FReader.reset();
    FEntries.clear();
    FZipFileName.clear();
    FChanged = false;
    FMode = zmClosed;
}

void TZipFile::CheckOpen() const {
    if (FMode == zmClosed) RaiseZip("The archive is not open");
}

void TZipFile::CheckWritable() const {
    CheckOpen();
    if (FMode == zmRead) RaiseZip("Archive " + Quoted(FZipFileName) + " is open for reading only");
}

const TZipFile::TEntry& TZipFile::EntryAt(Integer Index) const {
    CheckOpen();
    if (Index < 0 || static_cast<std::size_t>(Index) >= FEntries.size())
        RaiseZip("Entry index " + std::to_string(Index) + " out of range (" +
                 std::to_string(FEntries.size()) + " entries)");
    return FEntries[Index];
}

Integer TZipFile::FileCount() const {
    CheckOpen();
    return static_cast<Integer>(FEntries.size());
}

String TZipFile::FileName(Integer Index) const {
    return EntryAt(Index).Name;
}

std::vector<String> TZipFile::FileNames() const {
    CheckOpen();
    std::vector<String> names;
    for (const TEntry& entry : FEntries)
        names.push_back(entry.Name);
    return names;
}

Integer TZipFile::IndexOf(const String& FileName) const {
    CheckOpen();
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (SameText(FEntries[i].Name, FileName)) return static_cast<Integer>(i);
    return -1;
}

void TZipFile::Read(Integer Index, TBytes& Bytes) {
    const TEntry& entry = EntryAt(Index);
    Bytes = entry.InArchive ? FReader->ReadEntry(entry) : entry.Data;
}

void TZipFile::Read(const String& FileName, TBytes& Bytes) {
    Integer index = IndexOf(FileName);
    if (index < 0) RaiseZip("Archive " + Quoted(FZipFileName) + " has no entry " + Quoted(FileName));
    Read(index, Bytes);
}

void TZipFile::Read(Integer Index, TStream*& Stream) {
    TBytes data;
    Read(Index, data);
    Stream = StreamOf(data);
}

void TZipFile::Read(const String& FileName, TStream*& Stream) {
    TBytes data;
    Read(FileName, data);
    Stream = StreamOf(data);
}

void TZipFile::Add(TStream* Data, const String& ArchiveFileName, TZipCompression Compression) {
    CheckWritable();
    TBytes bytes(static_cast<std::size_t>(std::max<Int64>(0, Data->GetSize() - Data->GetPosition())));
    Data->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
    Add(bytes, ArchiveFileName, Compression);
}

void TZipFile::Add(const TBytes& Data, const String& ArchiveFileName, TZipCompression Compression) {
    CheckWritable();
    TEntry entry;
    entry.Name = ArchiveFileName;
    entry.Data = Data;
    entry.Compression = Compression;
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &entry.Time);
    FEntries.push_back(std::move(entry));
    FChanged = true;
}

void TZipFile::Delete(Integer Index) {
    CheckWritable();
    EntryAt(Index);
    FEntries.erase(FEntries.begin() + Index);
    FChanged = true;
}

void TZipFile::WriteArchive() {
    String tempName = CreateTempFileBeside(FZipFileName);
    try {
        TWriteHandle target(zipOpen64(tempName.c_str(), APPEND_STATUS_CREATE));
        if (target.Get() == nullptr) RaiseZip("Cannot create archive " + Quoted(tempName));
        for (const TEntry& entry : FEntries)
            if (entry.InArchive)
                FReader->CopyRawEntry(entry, target.Get());
            else
                WriteNewEntry(entry, target.Get());
        if (target.Close() != ZIP_OK) RaiseWriteError(FZipFileName);
        struct stat old {};
        if (stat(FZipFileName.c_str(), &old) == 0) chmod(tempName.c_str(), old.st_mode & 07777);
        if (std::rename(tempName.c_str(), FZipFileName.c_str()) != 0)
            RaiseZip("Cannot replace archive " + Quoted(FZipFileName) + ": " + std::strerror(errno));
    } catch (...) {
        std::remove(tempName.c_str());
        throw;
    }
}

void TZipFile::WriteNewEntry(const TEntry& entry, void* target) {
    zip_fileinfo fileInfo{};
    fileInfo.tmz_date = {static_cast<uInt>(entry.Time.tm_sec),  static_cast<uInt>(entry.Time.tm_min),
                         static_cast<uInt>(entry.Time.tm_hour), static_cast<uInt>(entry.Time.tm_mday),
                         static_cast<uInt>(entry.Time.tm_mon),  static_cast<uInt>(entry.Time.tm_year + 1900)};
    uLong flags = IsAscii(entry.Name) ? 0 : FlagUtf8Name;
    bool zip64 = entry.Data.size() >= Zip64Threshold;
    if (zipOpenNewFileInZip4_64(target, entry.Name.c_str(), &fileInfo, nullptr, 0, nullptr, 0, nullptr,
                                entry.Compression, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, zip64) != ZIP_OK)
        RaiseWriteError(FZipFileName);
    WriteEntryData(target, entry.Data, FZipFileName);
    if (zipCloseFileInZip(target) != ZIP_OK) RaiseWriteError(FZipFileName);
}

} // namespace platform
