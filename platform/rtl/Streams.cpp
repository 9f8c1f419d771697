#include "lumo/platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

constexpr Integer CopyBufferSize = 0x10000;
constexpr NativeInt MemoryDelta = 0x2000;

Integer ChunkOf(NativeInt remaining) { return static_cast<Integer>(std::min<NativeInt>(remaining, INT_MAX)); }

String SystemReason(int error) { return std::system_category().message(error); }

}  // namespace

// ---- TStream ----------------------------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, NativeInt Count) {
    NativeInt done = 0;
    while (done < Count) {
        Integer n = Read(static_cast<Byte*>(Buffer) + done, ChunkOf(Count - done));
        if (n <= 0) throw EReadError("Stream read error");
        done += n;
    }
}

void TStream::WriteBuffer(const void* Buffer, NativeInt Count) {
    NativeInt done = 0;
    while (done < Count) {
        Integer n = Write(static_cast<const Byte*>(Buffer) + done, ChunkOf(Count - done));
        if (n <= 0) throw EWriteError("Stream write error");
        done += n;
    }
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    } else if (Count < 0) {
        Count = std::max<Int64>(Source->GetSize() - Source->GetPosition(), 0);  // the rest of Source
    }
    std::vector<Byte> buffer(static_cast<std::size_t>(std::min<Int64>(Count, CopyBufferSize)));
    for (Int64 left = Count; left > 0;) {
        Integer n = static_cast<Integer>(std::min<Int64>(left, CopyBufferSize));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

String ReadStreamRest(TStream* Stream) {
    constexpr std::size_t chunk = 0x10000;
    String bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<Int64>(Stream->GetSize() - Stream->GetPosition(), 0)) + chunk);
    for (Integer read = 1; read > 0;) {
        std::size_t done = bytes.size();
        bytes.resize(done + chunk);
        read = Stream->Read(bytes.data() + done, static_cast<Integer>(chunk));
        bytes.resize(done + static_cast<std::size_t>(std::max(read, 0)));
    }
    return bytes;
}

Int64 TStream::GetSize() {
    Int64 position = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// ---- THandleStream ----------------------------------------------------------------------------

void THandleStream::Create(THandle AHandle) {
    inherited::Create();
    FHandle = AHandle;
}

Integer THandleStream::Read(void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    ssize_t n;
    do n = ::read(FHandle, Buffer, static_cast<std::size_t>(Count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<Integer>(n);
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    ssize_t n;
    do n = ::write(FHandle, Buffer, static_cast<std::size_t>(Count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<Integer>(n);
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(FHandle, static_cast<off_t>(Offset), whence);
}

void THandleStream::SetSize(Int64 NewSize) {
    if (NewSize < 0 || ::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EStreamError("Cannot set the size of the stream. " +
                           SystemReason(NewSize < 0 ? EINVAL : errno));
    SetPosition(NewSize);
}

// ---- TFileStream ------------------------------------------------------------------------------

namespace {

// Opens the file as the mode asks and takes the share mode's lock; -1 with errno set on failure.
int OpenFile(const String& fileName, Word mode, Cardinal rights) {
    bool create = (mode & fmCreate) == fmCreate;
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT;
    else
        switch (mode & 0x3) {
            case fmOpenRead: flags |= O_RDONLY; break;
            case fmOpenWrite: flags |= O_WRONLY; break;
            case fmOpenReadWrite: flags |= O_RDWR; break;
            default: errno = EINVAL; return -1;
        }
    int lock = (mode & 0xF0) == fmShareDenyWrite || (mode & 0xF0) == fmShareDenyNone ? LOCK_SH : LOCK_EX;

    int fd;
    do fd = ::open(fileName.c_str(), flags, static_cast<mode_t>(rights));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;

    auto fail = [fd](int error) {
        ::close(fd);
        errno = error;
        return -1;
    };
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return fail(EISDIR);
    int locked;
    do locked = ::flock(fd, lock | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    // Where locks are not supported at all, the file opens unlocked.
    if (locked != 0 && errno == EWOULDBLOCK) return fail(errno);
    // A created file is emptied only once the lock is held, so a locked file keeps its content.
    if (create && ::ftruncate(fd, 0) != 0) return fail(errno);
    return fd;
}

}  // namespace

void TFileStream::Create(const String& AFileName, Word Mode) { Create(AFileName, Mode, 0666); }

void TFileStream::Create(const String& AFileName, Word Mode, Cardinal Rights) {
    int fd = OpenFile(AFileName, Mode, Rights);
    if (fd < 0) {
        String reason = SystemReason(errno);
        if ((Mode & fmCreate) == fmCreate)
            throw EFCreateError("Cannot create file \"" + AFileName + "\". " + reason);
        throw EFOpenError("Cannot open file \"" + AFileName + "\". " + reason);
    }
    inherited::Create(fd);
    FFileName = AFileName;
}

void TFileStream::Destroy() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    inherited::Destroy();
}

// ---- TCustomMemoryStream ----------------------------------------------------------------------

void TCustomMemoryStream::SetPointer(void* Ptr, NativeInt Size) {
    FMemory = Ptr;
    FSize = Size;
}

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
    if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
    auto n = static_cast<Integer>(std::min<NativeInt>(FSize - FPosition, Count));
    std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    switch (Origin) {
        case soBeginning: FPosition = Offset; break;
        case soCurrent: FPosition += Offset; break;
        case soEnd: FPosition = FSize + Offset; break;
    }
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (FSize > 0) Stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    WithFileStream(FileName, fmCreate, [this](TStream* file) { SaveToStream(file); });
}

// ---- TMemoryStream ----------------------------------------------------------------------------

void TMemoryStream::Destroy() {
    Clear();
    inherited::Destroy();
}

void TMemoryStream::Clear() {
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    Int64 count = Stream->GetSize();
    SetSize(count);
    if (count > 0) Stream->ReadBuffer(FMemory, count);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* file) { LoadFromStream(file); });
}

void TMemoryStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) throw EStreamError("Invalid stream size (" + std::to_string(NewSize) + ")");
    NativeInt oldPosition = FPosition;
    SetCapacity(NewSize);
    FSize = NewSize;
    if (oldPosition > NewSize) Seek(0, soEnd);
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
    if (FPosition < 0 || Count < 0) return 0;
    NativeInt end = FPosition + Count;
    if (end <= 0) return 0;
    if (end > FSize) {
        if (end > FCapacity) SetCapacity(end);
        FSize = end;
    }
    if (Count > 0)
        std::memmove(static_cast<Byte*>(FMemory) + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetCapacity(NativeInt NewCapacity) {
    SetPointer(Realloc(NewCapacity), FSize);
    FCapacity = NewCapacity;
}

void TMemoryStream::RoundCapacity(NativeInt& NewCapacity) const {
    if (NewCapacity > PTRDIFF_MAX - MemoryDelta)
        throw EStreamError("Out of memory while expanding memory stream");
    if (NewCapacity > 0 && NewCapacity != FSize)
        NewCapacity = (NewCapacity + MemoryDelta - 1) & ~(MemoryDelta - 1);
}

void* TMemoryStream::Realloc(NativeInt& NewCapacity) {
    RoundCapacity(NewCapacity);
    if (NewCapacity == FCapacity) return FMemory;
    if (NewCapacity == 0) {
        std::free(FMemory);
        return nullptr;
    }
    void* memory = std::realloc(FMemory, static_cast<std::size_t>(NewCapacity));
    if (memory == nullptr) throw EStreamError("Out of memory while expanding memory stream");
    if (NewCapacity > FCapacity)
        std::memset(static_cast<Byte*>(memory) + FCapacity, 0,
                    static_cast<std::size_t>(NewCapacity - FCapacity));
    return memory;
}

// ---- TBytesStream -----------------------------------------------------------------------------

void TBytesStream::Create(const TBytes& ABytes) {
    inherited::Create();
    FBytes = ABytes;
    SetPointer(FBytes.empty() ? nullptr : FBytes.data(), static_cast<NativeInt>(FBytes.size()));
    SetCapacity(static_cast<NativeInt>(FBytes.size()));
}

void* TBytesStream::Realloc(NativeInt& NewCapacity) {
    RoundCapacity(NewCapacity);
    if (NewCapacity != GetCapacity()) {
        FBytes.resize(static_cast<std::size_t>(NewCapacity));
        if (NewCapacity == 0) FBytes.shrink_to_fit();
    }
    return FBytes.empty() ? nullptr : FBytes.data();
}

// ---- TStringStream ----------------------------------------------------------------------------

void TStringStream::Create(const String& AString) {
    inherited::Create(TBytes(AString.begin(), AString.end()));
}

String TStringStream::GetDataString() const {
    return FSize > 0 ? String(static_cast<const char*>(FMemory), static_cast<std::size_t>(FSize)) : String();
}

String TStringStream::ReadString(Integer Count) {
    String result(static_cast<std::size_t>(std::clamp<NativeInt>(FSize - FPosition, 0, std::max(Count, 0))),
                  '\0');
    result.resize(static_cast<std::size_t>(Read(result.data(), static_cast<Integer>(result.size()))));
    return result;
}

void TStringStream::WriteString(const String& AString) {
    WriteBuffer(AString.data(), static_cast<NativeInt>(AString.size()));
}

}  // namespace platform
