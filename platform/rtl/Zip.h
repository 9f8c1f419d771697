// ZIP archives: read entries, append entries, delete entries.
#pragma once

#include <memory>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/System.h"

namespace platform {

enum TZipMode { zmClosed, zmRead, zmReadWrite, zmWrite };
// The values are the archive's method numbers.
enum TZipCompression { zcStored = 0, zcDeflate = 8 };

// An archive opened from a file. Several entries may carry the same name; they stay in the
// directory's order, newest last. Changes are collected while the archive is open and written by
// Close into a temporary file that then replaces the archive, so a failed write leaves the old
// archive as it was. Kept entries are copied without recompression. Every failure raises
// EZipException.
class TZipFile : public TObject {
    LUMO_CLASS(TZipFile, TObject)
public:
    TZipFile();
    ~TZipFile() override;
    void Destroy() override; // closes the archive

    // zmRead and zmReadWrite open an existing archive; zmWrite starts a new, empty one that
    // replaces any file of that name when closed. An open archive is closed first.
    void Open(const String& ZipFileName, TZipMode OpenMode);
    // Writes the changes, if any, and closes. The archive counts as closed also when writing fails.
    void Close();

    TZipMode Mode() const { return FMode; }
    Integer FileCount() const;
    String FileName(Integer Index) const;
    std::vector<String> FileNames() const;
    // The first entry whose name equals FileName ignoring the case of ASCII letters; -1 if none.
    Integer IndexOf(const String& FileName) const;

    // The entry's decompressed data; a damaged entry, a checksum mismatch or data that does not fit
    // into memory raises EZipException.
    void Read(Integer Index, TBytes& Bytes);
    void Read(const String& FileName, TBytes& Bytes);
    // A new memory stream with the data, at position 0; the caller frees it.
    void Read(Integer Index, TStream*& Stream);
    void Read(const String& FileName, TStream*& Stream);

    // Appends a new last entry without file attributes, never replacing one of the same name.
    void Add(const TBytes& Data, const String& ArchiveFileName, TZipCompression Compression = zcDeflate);
    // The stream's data from its position to its end.
    void Add(TStream* Data, const String& ArchiveFileName, TZipCompression Compression = zcDeflate);
    void Delete(Integer Index);

private:
    struct TEntry;
    class TReader;

    void CheckOpen() const;
    void CheckWritable() const;
    const TEntry& EntryAt(Integer Index) const;
    // IndexOf, raising when there is no entry of that name.
    Integer IndexOfEntry(const String& FileName) const;
    void WriteArchive();
    void WriteNewEntry(const TEntry& Entry, void* Target);
    void Reset();

    TZipMode FMode = zmClosed;
    String FZipFileName;
    bool FChanged = false;
    std::unique_ptr<TReader> FReader;
    std::vector<TEntry> FEntries;
};

} // namespace platform
