// Streams: the abstract stream, file streams and memory streams.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// The platform's file modes: one open mode, or fmCreate, combined with one share mode.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
    LUMO_CLASS(TStream, TObject)
public:
    // Transfer up to Count bytes at the position and move it on; return how many moved.
    virtual Integer Read(void* Buffer, Integer Count) = 0;
    virtual Integer Write(const void* Buffer, Integer Count) = 0;
    // Returns the new position.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    // All Count bytes or EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, NativeInt Count);
    void WriteBuffer(const void* Buffer, NativeInt Count);
    // Copies Count bytes from Source's position through a bounded buffer; Count 0 copies the whole
    // of Source from its start, a negative Count the rest of Source. Returns the number of bytes
    // copied; a Source that ends early raises EReadError.
    Int64 CopyFrom(TStream* Source, Int64 Count = 0);

    Int64 GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    virtual Int64 GetSize();
    // The base cannot change its size and does nothing.
    virtual void SetSize(Int64) {}
};

// An extension for the library's own readers: every byte from Stream's position to its end. The
// size a stream tells is only a hint: the reads decide. Running out of memory is the standard
// allocation failure.
String ReadStreamRest(TStream* Stream);

using THandle = int;  // a file descriptor

// A stream over an open file handle that it does not own.
class THandleStream : public TStream {
    LUMO_CLASS(THandleStream, TStream)
protected:
    using inherited::Create;  // reintroduced
public:
    virtual void Create(THandle AHandle);

    THandle GetHandle() const { return FHandle; }
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    // Truncates or extends the file and moves the position to the new end; EStreamError on failure.
    void SetSize(Int64 NewSize) override;

protected:
    THandle FHandle = -1;
};

// A stream over a named file. fmCreate creates or empties the file for reading and writing; the open
// modes open an existing file. The share mode becomes an advisory lock that other file streams
// respect: exclusive (also fmShareCompat and fmShareDenyRead, which have no exact counterpart here)
// or shared (fmShareDenyWrite, fmShareDenyNone). Failures raise EFCreateError
// "Cannot create file "%s". %s" or EFOpenError "Cannot open file "%s". %s" with the system's reason.
class TFileStream : public THandleStream {
    LUMO_CLASS(TFileStream, THandleStream)
protected:
    using inherited::Create;  // reintroduced
public:
    virtual void Create(const String& AFileName, Word Mode);
    // Rights are the permission bits of a created file.
    virtual void Create(const String& AFileName, Word Mode, Cardinal Rights);
    void Destroy() override;  // closes the file

    const String& GetFileName() const { return FFileName; }

private:
    String FFileName;
};

// Opens FileName with Mode, hands the stream to Use and frees it afterwards, also when Use raises.
template <class F>
void WithFileStream(const String& FileName, Word Mode, F&& Use) {
    auto file = MakeOwned<TFileStream>(FileName, Mode);
    Use(file.get());
}

// Reading a block of memory that a descendant provides with SetPointer; descendants write.
class TCustomMemoryStream : public TStream {
    LUMO_CLASS(TCustomMemoryStream, TStream)
public:
    void* GetMemory() const { return FMemory; }
    Integer Read(void* Buffer, Integer Count) override;
    // Any position may be set; reading and writing outside the data transfer nothing.
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 GetSize() override { return FSize; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    void SetPointer(void* Ptr, NativeInt Size);

    void* FMemory = nullptr;
    NativeInt FSize = 0;
    NativeInt FPosition = 0;
};

// A growable stream in memory. Every change of capacity goes through the virtual Realloc, so a
// descendant can keep the bytes in storage of its own.
class TMemoryStream : public TCustomMemoryStream {
    LUMO_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    void Destroy() override;  // Clear

    // Size, position and capacity to 0.
    void Clear();
    // Replaces the content with the whole of Stream, read from its start.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    // Capacity follows the size; a position past the new end moves to the end. A negative size
    // raises EStreamError.
    void SetSize(Int64 NewSize) override;
    Integer Write(const void* Buffer, Integer Count) override;

protected:
    NativeInt GetCapacity() const { return FCapacity; }
    virtual void SetCapacity(NativeInt NewCapacity);
    // Makes the storage NewCapacity bytes, keeping the content, and returns it (null for 0). It may
    // round NewCapacity up; the base does so with RoundCapacity.
    virtual void* Realloc(NativeInt& NewCapacity);
    // The platform's growth step: whole blocks of 8 KiB, unless NewCapacity is the size.
    void RoundCapacity(NativeInt& NewCapacity) const;

private:
    NativeInt FCapacity = 0;
};

// A memory stream whose storage is a byte array. The array may be longer than the size: its length
// is the capacity.
class TBytesStream : public TMemoryStream {
    LUMO_CLASS(TBytesStream, TMemoryStream)
public:
    using TMemoryStream::Create;
    virtual void Create(const TBytes& ABytes);

    const TBytes& GetBytes() const { return FBytes; }

protected:
    void* Realloc(NativeInt& NewCapacity) override;

private:
    TBytes FBytes;
};

// A stream over the bytes of a text (UTF-8).
class TStringStream : public TBytesStream {
    LUMO_CLASS(TStringStream, TBytesStream)
public:
    using TBytesStream::Create;
    virtual void Create(const String& AString);

    String GetDataString() const;
    // Up to Count bytes from the position.
    String ReadString(Integer Count);
    void WriteString(const String& AString);
};

}  // namespace platform
