/*
 * Reads, edits and writes ZIP archives through the minizip library. Opening an existing archive
 * loads its directory into a list of entries and keeps the reader open; adding and deleting change
 * only that list. Closing rewrites the whole archive if something changed: old entries are copied
 * still compressed, new ones are compressed from memory, and the result is built under a temporary
 * name and committed last. The reader must therefore stay open until the write is done.
 */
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
#include <functional>
#include <new>

#include "lumo/platform/rtl/FileReplace.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

constexpr std::size_t CopyChunkSize = 256 * 1024;
constexpr uLong FlagEncrypted = 0x0001;
constexpr uLong FlagLevelBits = 0x0006;      // the writer sets them from the level again
constexpr uLong FlagDataDescriptor = 0x0008; // the writer puts the sizes into the local header
constexpr uLong FlagUtf8Name = 0x0800;
constexpr Word Zip64ExtraId = 0x0001;
// A 32-bit size field holding this value refers to the zip64 extra field, so a size equal to it
// already needs zip64.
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

void WriteEntryData(zipFile target, const Byte* data, std::size_t size, const String& zipFileName) {
    // The library takes an unsigned count, which a chunk always fits: 600,000 bytes go out as
    // 262,144, 262,144 and 75,712. Size 0 makes no call and leaves the entry empty.
    for (std::size_t pos = 0; pos < size; pos += CopyChunkSize) {
        unsigned count = static_cast<unsigned>(std::min(CopyChunkSize, size - pos));
        if (zipWriteInFileInZip(target, data + pos, count) != ZIP_OK) RaiseWriteError(zipFileName);
    }
}

// Drops the zip64 blocks of an extra field; the writer adds its own where the sizes need one.
TBytes WithoutZip64Extra(const TBytes& extra) {
    TBytes result;
    std::size_t pos = 0;
    // Each block is a 2-byte id, a 2-byte length and the data, low byte first. A block starting 01
    // 00 10 00 is zip64 with 16 bytes of data, so pos moves on by 20 without copying. A length
    // that runs past the end is cut there, and a tail shorter than 4 bytes is dropped.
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
    // False sends Open on to the reader, whose constructor raises the error for a file that cannot
    // be opened.
    if (file == nullptr) return false;
    Byte record[EndRecordSize];
    // The file must be exactly 22 bytes long, with zeros in the disk numbers, entry counts,
    // directory size and directory offset.
    bool result = std::fread(record, 1, EndRecordSize, file) == EndRecordSize && std::fgetc(file) == EOF &&
                  std::memcmp(record, "PK\x05\x06", 4) == 0 &&
                  std::all_of(record + 4, record + 20, [](Byte b) { return b == 0; });
    std::fclose(file);
    return result;
}

// Where the decompressed data of an entry goes, chunk by chunk.
using TEntrySink = std::function<void(const Byte* Data, std::size_t Size)>;


// Closes a ZIP writer that an exception leaves open.
class TWriteHandle {
public:
    explicit TWriteHandle(zipFile handle) : FHandle(handle) {}
    // Reached with an open handle only when an exception is under way. The result of zipClose is
    // dropped, since the first error is already on its way to the caller.
    ~TWriteHandle() {
        if (FHandle != nullptr) zipClose(FHandle, nullptr);
    }
    TWriteHandle(const TWriteHandle&) = delete;
    TWriteHandle& operator=(const TWriteHandle&) = delete;
    zipFile Get() const { return FHandle; }
    // The handle is cleared before zipClose gets it, so the destructor cannot close it a second
    // time even when this close reports an error.
    int Close() { return zipClose(std::exchange(FHandle, nullptr), nullptr); }

private:
    zipFile FHandle;
};

void PutLittleEndian(Byte* target, std::uint64_t value, int width) {
    // Lowest byte first: 45 with width 2 is stored as 2D 00.
    for (int i = 0; i < width; ++i) target[i] = static_cast<Byte>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const Byte* source, int width) {
    std::uint64_t value = 0;
    // Starts at the highest byte, so each step shifts the earlier ones up: 10 27 gives 0x27, then
    // 0x2710, which is 10,000.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | source[i];
    return value;
}

// The writer gives an archive of 65 535 entries or more only a 16-bit count (0xFFFF, the mark of a
// zip64 archive) and no zip64 end record unless the offsets need one. Adds the record and its
// locator in front of the end record, which the writer leaves last (no archive comment).
void AddZip64EndRecord(const String& path, std::uint64_t entryCount) {
    constexpr long EndSize = 22, LocatorSize = 20, Zip64EndSize = 56;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) RaiseWriteError(path);
    struct TCloser {
        std::FILE* File;
        ~TCloser() { std::fclose(File); }
    } closer{file};
    Byte end[EndSize];
    Byte locator[LocatorSize];
    // With no archive comment the end record is exactly the last 22 bytes; the signature check
    // confirms it before anything is overwritten.
    if (std::fseek(file, -EndSize, SEEK_END) != 0 || std::fread(end, 1, EndSize, file) != EndSize ||
        std::memcmp(end, "PK\x05\x06", 4) != 0)
        RaiseWriteError(path);
    // The read above stopped at the end of the file, so this is the file size less 22.
    long endPosition = std::ftell(file) - EndSize;
    if (endPosition >= LocatorSize && std::fseek(file, endPosition - LocatorSize, SEEK_SET) == 0 &&
        std::fread(locator, 1, LocatorSize, file) == LocatorSize && std::memcmp(locator, "PK\x06\x07", 4) == 0)
        return;  // the writer added one for the offsets, with the full count
    // Fields not set below stay 0, among them the disk numbers.
    Byte zip64End[Zip64EndSize] = {'P', 'K', 6, 6};
    // The record's size field leaves out the signature and itself, 12 bytes, so it holds 44.
    PutLittleEndian(zip64End + 4, Zip64EndSize - 12, 8);
    PutLittleEndian(zip64End + 12, 45, 2);  // version made by and needed: zip64
    PutLittleEndian(zip64End + 14, 45, 2);
    // The count is stored twice: entries on this disk and entries in total, equal for a
    // single-disk archive.
    PutLittleEndian(zip64End + 24, entryCount, 8);
    PutLittleEndian(zip64End + 32, entryCount, 8);
    PutLittleEndian(zip64End + 40, GetLittleEndian(end + 12, 4), 8);  // directory size
    PutLittleEndian(zip64End + 48, GetLittleEndian(end + 16, 4), 8);  // directory offset
    std::memset(locator, 0, LocatorSize);
    std::memcpy(locator, "PK\x06\x07", 4);
    // The new record takes the place where the end record stood, so the old position is the offset
    // the locator needs.
    PutLittleEndian(locator + 8, static_cast<std::uint64_t>(endPosition), 8);
    PutLittleEndian(locator + 16, 1, 4);  // one disk
    // 0xFFFF in both 16-bit counts tells a reader to take the count from the zip64 record.
    PutLittleEndian(end + 8, 0xFFFF, 2);
    PutLittleEndian(end + 10, 0xFFFF, 2);
    // Overwrites the old end record and writes it again behind the two new ones, so the file grows
    // by 76 bytes. The seek is also required by C between reading and writing the same stream. The
    // flush brings out a late write error here, because the closer ignores the result of fclose.
    if (std::fseek(file, endPosition, SEEK_SET) != 0 || std::fwrite(zip64End, 1, Zip64EndSize, file) != Zip64EndSize ||
        std::fwrite(locator, 1, LocatorSize, file) != LocatorSize || std::fwrite(end, 1, EndSize, file) != EndSize ||
        std::fflush(file) != 0)
        RaiseWriteError(path);
}

} // namespace

// One type for two kinds of entry: InArchive tells whether Position and Info are filled, or Data,
// Compression and Time. Data is held uncompressed until the archive is written.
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
        // Raising from the constructor means the destructor does not run, so unzClose never gets
        // this null handle.
        if (FHandle == nullptr)
            RaiseZip("Cannot open archive " + Quoted(zipFileName) +
                     (std::filesystem::exists(zipFileName) ? ": not a ZIP archive, or damaged"
                                                           : ": file not found"));
    }
    ~TReader() { unzClose(FHandle); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // As many entries as the end record counts (its zip64 form where there is one): with exactly
    // 65 535 entries the 16-bit count is the mark of a zip64 archive, which the library then reads
    // as a count it does not know.
    std::vector<TEntry> ReadDirectory() {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(FHandle, &global) != UNZ_OK) RaiseDamaged();
        std::vector<TEntry> entries;
        // The count comes from the file and may be wrong, so at most 1,048,576 entries are
        // reserved ahead; beyond that the list grows as entries are really found.
        entries.reserve(static_cast<std::size_t>(std::min<ZPOS64_T>(global.number_entry, 1u << 20)));
        int code = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(FHandle);
        for (; code == UNZ_OK;
             code = entries.size() == global.number_entry ? UNZ_END_OF_LIST_OF_FILE : unzGoToNextFile(FHandle)) {
            TEntry& entry = entries.emplace_back();
            entry.InArchive = true;
            if (unzGetFilePos64(FHandle, &entry.Position) != UNZ_OK ||
                unzGetCurrentFileInfo64(FHandle, &entry.Info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                RaiseDamaged();
            // The name's length is known only after the first call, so a second call fetches the
            // text into a string of that size.
            entry.Name.resize(entry.Info.size_filename);
            if (unzGetCurrentFileInfo64(FHandle, nullptr, entry.Name.data(), entry.Name.size(), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
                RaiseDamaged();
        }
        // Leaving the loop with another code means the directory broke off before the promised
        // number of entries.
        if (code != UNZ_END_OF_LIST_OF_FILE) RaiseDamaged();
        return entries;
    }

    // Inflates the entry into Sink while reading; a damaged entry or a checksum mismatch raises.
    void ReadEntry(const TEntry& entry, const TEntrySink& sink) {
        if (entry.Info.flag & FlagEncrypted) RaiseEntry(entry, "is encrypted");
        GoTo(entry);
        if (unzOpenCurrentFile(FHandle) != UNZ_OK)
            RaiseEntry(entry, "uses an unsupported compression method, or is damaged");
        // The sink receives the data before the checksum is known, so callers must not hand it on
        // until this method has returned.
        ReadOpenEntry(entry, entry.Info.uncompressed_size, sink);
        if (unzCloseCurrentFile(FHandle) == UNZ_CRCERROR) RaiseEntry(entry, "fails its checksum");
    }

    [[noreturn]] void RaiseOutOfMemory(const TEntry& entry) const {
        RaiseEntry(entry, "does not fit into memory");
    }

    // Copies the entry's stored bytes as they are into the archive being written.
    void CopyRawEntry(const TEntry& entry, zipFile target) {
        // The library's info and open calls act on its current entry, so the move has to come
        // first.
        GoTo(entry);
        const unz_file_info64& info = entry.Info;
        TBytes centralExtra(info.size_file_extra);
        String comment(info.size_file_comment, '\0');
        if (unzGetCurrentFileInfo64(FHandle, nullptr, nullptr, 0, centralExtra.data(), centralExtra.size(),
                                    comment.data(), comment.size()) != UNZ_OK)
            RaiseDamaged();
        int method = 0;
        int level = 0;
        // The last argument asks for a raw open: reads then give the stored bytes without
        // inflating them, and method and level are returned for the new header.
        if (unzOpenCurrentFile2(FHandle, &method, &level, 1) != UNZ_OK) RaiseEntry(entry, "is damaged");
        // A null buffer asks for the length alone; the second call must then deliver exactly that
        // many bytes.
        int localSize = unzGetLocalExtrafield(FHandle, nullptr, 0);
        TBytes localExtra(std::max(localSize, 0));
        if (localSize < 0 ||
            unzGetLocalExtrafield(FHandle, localExtra.data(), localExtra.size()) != localSize)
            RaiseEntry(entry, "is damaged");
        localExtra = WithoutZip64Extra(localExtra);
        centralExtra = WithoutZip64Extra(centralExtra);

        zip_fileinfo fileInfo{};
        // The DOS date is passed through as it is; the writer uses tmz_date only when dosDate is
        // 0.
        fileInfo.dosDate = info.dosDate;
        fileInfo.internal_fa = info.internal_fa;
        fileInfo.external_fa = info.external_fa;
        // The other bits are kept, including those for encryption and UTF-8 names. An encrypted
        // entry that ReadEntry refuses can thus still be carried over.
        uLong flags = info.flag & ~(FlagLevelBits | FlagDataDescriptor);
        bool zip64 = info.uncompressed_size >= Zip64Threshold || info.compressed_size >= Zip64Threshold;
        // The 1 after level selects raw writing, so the bytes are taken as already compressed. The
        // negative window size stands for deflate data without a zlib header, the form ZIP stores.
        if (zipOpenNewFileInZip4_64(target, entry.Name.c_str(), &fileInfo, localExtra.data(),
                                    localExtra.size(), centralExtra.data(), centralExtra.size(),
                                    comment.empty() ? nullptr : comment.c_str(), method, level, 1, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, info.version, flags,
                                    zip64) != ZIP_OK)
            RaiseWriteError(FZipFileName);
        // A raw read delivers compressed bytes, so the length to expect is the compressed size,
        // unlike in ReadEntry.
        ReadOpenEntry(entry, info.compressed_size,
                      [&](const Byte* data, std::size_t size) { WriteEntryData(target, data, size, FZipFileName); });
        unzCloseCurrentFile(FHandle);
        // In raw mode the writer never sees the uncompressed data, so its size and checksum are
        // supplied from the old directory.
        if (zipCloseFileInZipRaw64(target, info.uncompressed_size, info.crc) != ZIP_OK)
            RaiseWriteError(FZipFileName);
    }

private:
    [[noreturn]] void RaiseDamaged() const { RaiseZip("Archive " + Quoted(FZipFileName) + " is damaged"); }
    [[noreturn]] void RaiseEntry(const TEntry& entry, const char* problem) const {
        RaiseZip("Entry " + Quoted(entry.Name) + " of archive " + Quoted(FZipFileName) + " " + problem);
    }

    void GoTo(const TEntry& entry) {
        // The library takes a pointer to a non-const position, hence the copy. A position is
        // meaningful only for the archive this reader has open.
        unz64_file_pos position = entry.Position;
        if (unzGoToFilePos64(FHandle, &position) != UNZ_OK) RaiseDamaged();
    }

    // Reads the open entry to its end, which must come after exactly Expected bytes.
    void ReadOpenEntry(const TEntry& entry, ZPOS64_T expected, const TEntrySink& sink) {
        TBytes chunk(CopyChunkSize);
        ZPOS64_T total = 0;
        int count;
        while ((count = unzReadCurrentFile(FHandle, chunk.data(), chunk.size())) > 0) {
            total += static_cast<ZPOS64_T>(count);
            sink(chunk.data(), static_cast<std::size_t>(count));
        }
        // A negative count is a read error, 0 the end. The total catches data that ends cleanly
        // but with the wrong length.
        if (count < 0 || total != expected) {
            unzCloseCurrentFile(FHandle);
            RaiseEntry(entry, "is damaged or truncated");
        }
    }

    String FZipFileName;
    unzFile FHandle;
};

TZipFile::TZipFile() = default;
// Defaulted here, where TReader and TEntry are complete types, as destroying them requires. It
// does not write the archive; Destroy does that through Close.
TZipFile::~TZipFile() = default;

void TZipFile::Destroy() {
    Close();
    inherited::Destroy();
}

void TZipFile::Open(const String& ZipFileName, TZipMode OpenMode) {
    // Changes pending in an archive that is still open are written before the object turns to the
    // new one.
    Close();
    if (OpenMode == zmClosed) return;
    // zmWrite ignores what the file holds now. For it, and for an empty archive, there is no
    // reader and the list starts empty.
    if (OpenMode != zmWrite && !IsEmptyArchive(ZipFileName)) {
        FReader = std::make_unique<TReader>(ZipFileName);
        FEntries = FReader->ReadDirectory();
    }
    FZipFileName = ZipFileName;
    // Set only after the reader and the directory have succeeded, so a failed open leaves the
    // object in zmClosed.
    FMode = OpenMode;
    // Counts as changed from the start, so closing writes an archive even if nothing was added.
    FChanged = OpenMode == zmWrite;
}

void TZipFile::Close() {
    if (FMode == zmClosed) return;
    // Reset must not run before WriteArchive, which still needs the reader for the raw copies, the
    // entry list and the file name.
    TFinally restore([&] { Reset(); });
    if (FChanged) WriteArchive();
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
    // The sign is tested first because the cast would turn a negative index into a huge one. The
    // returned reference holds only until an entry is added or deleted.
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
    // A linear search in which the first match wins. Add does not look for an existing name, so a
    // later duplicate can be reached by index only.
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (SameText(FEntries[i].Name, FileName)) return static_cast<Integer>(i);
    return -1;
}

void TZipFile::Read(Integer Index, TBytes& Bytes) {
    const TEntry& entry = EntryAt(Index);
    // An entry added since opening is not in any file yet and is served from memory.
    if (!entry.InArchive) {
        Bytes = entry.Data;
        return;
    }
    try {
        TBytes data;
        // The size in the directory is only a claim, so no more than one chunk is reserved ahead
        // and the rest grows with data that really arrives.
        data.reserve(static_cast<std::size_t>(std::min<ZPOS64_T>(entry.Info.uncompressed_size, CopyChunkSize)));
        FReader->ReadEntry(entry, [&](const Byte* chunk, std::size_t size) { data.insert(data.end(), chunk, chunk + size); });
        // Moved only after ReadEntry has checked length and checksum, so a failed read leaves
        // Bytes as it was.
        Bytes = std::move(data);
    } catch (const std::bad_alloc&) {
        FReader->RaiseOutOfMemory(entry);
    }
}

void TZipFile::Read(const String& FileName, TBytes& Bytes) {
    Read(IndexOfEntry(FileName), Bytes);
}

// Inflated straight into the stream: the data is held once.
void TZipFile::Read(Integer Index, TStream*& Stream) {
    const TEntry& entry = EntryAt(Index);
    TOwned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    auto write = [&](const Byte* chunk, std::size_t size) {
        stream->WriteBuffer(chunk, static_cast<NativeInt>(size));
    };
    try {
        if (entry.InArchive)
            FReader->ReadEntry(entry, write);
        else
            write(entry.Data.data(), entry.Data.size());
    } catch (const std::bad_alloc&) {
        // With zmWrite there is no reader to raise the error through, so for an entry held in
        // memory the exception goes on unchanged.
        if (!entry.InArchive) throw;
        FReader->RaiseOutOfMemory(entry);
    }
    // Writing left the position at the end; the caller is to read from the start.
    stream->SetPosition(0);
    // Ownership passes to the caller. On failure this line is not reached, and Stream keeps its
    // old value.
    Stream = stream.release();
}

void TZipFile::Read(const String& FileName, TStream*& Stream) {
    Read(IndexOfEntry(FileName), Stream);
}

Integer TZipFile::IndexOfEntry(const String& FileName) const {
    Integer index = IndexOf(FileName);
    if (index < 0) RaiseZip("Archive " + Quoted(FZipFileName) + " has no entry " + Quoted(FileName));
    return index;
}

void TZipFile::Add(TStream* Data, const String& ArchiveFileName, TZipCompression Compression) {
    // Checked before the stream is touched, so a refused call does not move its position.
    CheckWritable();
    // Takes what lies between the position and the end: size 100 at position 40 gives 60 bytes. A
    // position past the end gives an empty entry.
    TBytes bytes(static_cast<std::size_t>(std::max<Int64>(0, Data->GetSize() - Data->GetPosition())));
    Data->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
    Add(bytes, ArchiveFileName, Compression);
}

void TZipFile::Add(const TBytes& Data, const String& ArchiveFileName, TZipCompression Compression) {
    CheckWritable();
    TEntry entry;
    entry.Name = ArchiveFileName;
    // A copy, so the caller may change or free its data at once, though it stays in memory until
    // the archive is closed.
    entry.Data = Data;
    entry.Compression = Compression;
    std::time_t now = std::time(nullptr);
    // Local time, as ZIP timestamps carry no time zone. It is the moment of adding, not of
    // writing.
    localtime_r(&now, &entry.Time);
    FEntries.push_back(std::move(entry));
    FChanged = true;
}

void TZipFile::Delete(Integer Index) {
    CheckWritable();
    // Called only for its range check. Entries behind the deleted one move down by one index.
    EntryAt(Index);
    FEntries.erase(FEntries.begin() + Index);
    FChanged = true;
}

void TZipFile::WriteArchive() {
    try {
        TFileReplacement archive(FZipFileName);
        // Declared after archive and so destroyed before it: on an exception the file is closed
        // before the replacement object goes away.
        TWriteHandle target(zipOpen64(archive.GetTempName().c_str(), APPEND_STATUS_CREATE));
        if (target.Get() == nullptr) RaiseZip("Cannot create archive " + Quoted(archive.GetTempName()));
        for (const TEntry& entry : FEntries)
            if (entry.InArchive)
                FReader->CopyRawEntry(entry, target.Get());
            else
                WriteNewEntry(entry, target.Get());
        // Closing writes the central directory and the end record, so it must succeed before the
        // record is patched below and before the commit.
        if (target.Close() != ZIP_OK) RaiseWriteError(FZipFileName);
        if (FEntries.size() >= 0xFFFF) AddZip64EndRecord(archive.GetTempName(), FEntries.size());
        archive.Commit();
    } catch (const EFCreateError& error) {
        // Turned into EZipException, so callers see the same type as for the other write errors
        // here.
        RaiseZip("Cannot write archive " + Quoted(FZipFileName) + ": " + error.Message());
    }
}

void TZipFile::WriteNewEntry(const TEntry& entry, void* target) {
    zip_fileinfo fileInfo{};
    // The writer wants the full year, while tm_year counts from 1900: 124 becomes 2024. Months
    // count from 0 on both sides.
    fileInfo.tmz_date = {static_cast<uInt>(entry.Time.tm_sec),  static_cast<uInt>(entry.Time.tm_min),
                         static_cast<uInt>(entry.Time.tm_hour), static_cast<uInt>(entry.Time.tm_mday),
                         static_cast<uInt>(entry.Time.tm_mon),  static_cast<uInt>(entry.Time.tm_year + 1900)};
    // A plain ASCII name reads the same in either encoding, so only other names need the UTF-8
    // mark.
    uLong flags = IsAscii(entry.Name) ? 0 : FlagUtf8Name;
    bool zip64 = entry.Data.size() >= Zip64Threshold;
    // Here the raw argument is 0, so the library compresses the data itself. Compression is passed
    // on as the ZIP method number, so the values of TZipCompression must match those numbers.
    if (zipOpenNewFileInZip4_64(target, entry.Name.c_str(), &fileInfo, nullptr, 0, nullptr, 0, nullptr,
                                entry.Compression, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, zip64) != ZIP_OK)
        RaiseWriteError(FZipFileName);
    WriteEntryData(target, entry.Data.data(), entry.Data.size(), FZipFileName);
    // Closing the entry flushes the compressor and fills in checksum and sizes, so write errors
    // can still appear at this point.
    if (zipCloseFileInZip(target) != ZIP_OK) RaiseWriteError(FZipFileName);
}

} // namespace platform
