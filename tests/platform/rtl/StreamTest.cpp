/*
 * Checks the memory, bytes, string and file streams by the counts and positions their calls give
 * and by the errors they raise. Small TMemoryStream descendants make inner steps visible: the
 * capacities asked of Realloc, the capacity chosen and the largest single read. Text goes in
 * through WriteText at the current position and comes out through ReadAll, which rewinds first.
 * The file tests share a fixture that makes a directory before each test and removes it
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

// A memory stream that keeps its bytes in a string of exactly the asked capacity, as a descendant
// with storage of its own does, and records every capacity it is asked for.
class TRecordingMemoryStream : public TMemoryStream {
    LUMO_CLASS(TRecordingMemoryStream, TMemoryStream)
public:
    std::string Storage;
    // Belongs to the test, as the last request comes while the stream is being freed. It must be
    // set before the first capacity change, since Realloc writes through it.
    std::vector<NativeInt>* Requests = nullptr;

    NativeInt Capacity() const { return GetCapacity(); }

protected:
    // Leaves NewCapacity as asked, so the capacity is exact where the base would round it up.
    // Resizing the string keeps the bytes already written but may move them, so the returned
    // address replaces the former one. Capacity 0 gives null because a string's data pointer is
    // never null, even when it is empty.
    void* Realloc(NativeInt& NewCapacity) override {
        Requests->push_back(NewCapacity);
        Storage.resize(static_cast<std::size_t>(NewCapacity));
        return NewCapacity == 0 ? nullptr : Storage.data();
    }
};

// Exposes the capacity that the base growth step chose.
class TPlainMemoryStream : public TMemoryStream {
    LUMO_CLASS(TPlainMemoryStream, TMemoryStream)
public:
    NativeInt Capacity() const { return GetCapacity(); }
};

// Remembers the largest read asked of it.
class TWatchedStream : public TMemoryStream {
    LUMO_CLASS(TWatchedStream, TMemoryStream)
public:
    Integer LargestRead = 0;
    Integer Read(void* Buffer, Integer Count) override {
        LargestRead = std::max(LargestRead, Count);
        return inherited::Read(Buffer, Count);
    }
};

// Moves the position to 0 and leaves it at the end, so a later write appends. ReadBuffer raises on
// a short count, so a partial result can't pass as the whole.
std::string ReadAll(TStream* stream) {
    std::string bytes(static_cast<std::size_t>(stream->GetSize()), '\0');
    stream->SetPosition(0);
    stream->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
    return bytes;
}

void WriteText(TStream* stream, const std::string& text) {
    stream->WriteBuffer(text.data(), static_cast<NativeInt>(text.size()));
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        FDirectory = std::filesystem::temp_directory_path() / ("lumo-streams-" + std::to_string(::getpid()));
        std::filesystem::create_directories(FDirectory);
    }
    void TearDown() override { std::filesystem::remove_all(FDirectory); }
    String PathOf(const std::string& name) const { return (FDirectory / name).string(); }

    std::filesystem::path FDirectory;
};

}  // namespace

TEST(MemoryStream, ReadsWritesAndSeeksWithinItsData) {
    auto* stream = New<TMemoryStream>();
    WriteText(stream, "hello");
    EXPECT_EQ(stream->GetSize(), 5);
    EXPECT_EQ(stream->GetPosition(), 5);

    EXPECT_EQ(stream->Seek(-2, soEnd), 3);
    WriteText(stream, "p!!");  // overwrites two bytes and extends by one
    EXPECT_EQ(ReadAll(stream), "help!!");

    char buffer[8] = {};
    stream->SetPosition(4);
    EXPECT_EQ(stream->Read(buffer, 8), 2);
    EXPECT_EQ(stream->Read(buffer, 8), 0);  // at the end
    stream->SetPosition(-1);
    EXPECT_EQ(stream->Read(buffer, 1), 0);  // a position before the start transfers nothing
    EXPECT_EQ(stream->Write("x", 1), 0);

    // Positions outside the data are accepted, here 8 with six bytes; SetSize pulls this one back.
    stream->SetPosition(8);
    stream->SetSize(3);  // a position past the new end moves to the end
    EXPECT_EQ(stream->GetPosition(), 3);
    EXPECT_EQ(ReadAll(stream), "hel");
    EXPECT_THROW(stream->SetSize(-1), EStreamError);

    stream->Clear();
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_EQ(stream->GetPosition(), 0);
    EXPECT_EQ(stream->GetMemory(), nullptr);
    stream->Free();
}

TEST(MemoryStream, EveryCapacityChangeGoesThroughRealloc) {
    std::vector<NativeInt> requests;
    auto* stream = New<TRecordingMemoryStream>();
    stream->Requests = &requests;
    stream->SetSize(10);
    EXPECT_EQ(stream->GetPosition(), 0);
    stream->SetPosition(10);
    // Needs 10 + 3 = 13 bytes. Realloc receives 13 itself, so rounding up to a block is the work
    // of the base Realloc and not of its caller.
    WriteText(stream, "abc");  // past the capacity
    EXPECT_EQ(stream->Capacity(), 13);
    EXPECT_EQ(stream->Storage.substr(10), "abc");
    EXPECT_EQ(static_cast<char*>(stream->GetMemory()), stream->Storage.data());
    stream->Clear();
    stream->SetSize(4);
    stream->Free();
    // In order: SetSize(10), the write, Clear, SetSize(4) and Free, which releases the last
    // storage. The check has to follow Free to see that final 0.
    EXPECT_EQ(requests, (std::vector<NativeInt>{10, 13, 0, 4, 0}));

    auto* plain = New<TPlainMemoryStream>();
    WriteText(plain, "x");
    EXPECT_EQ(plain->Capacity(), 8192);  // the base grows in blocks
    plain->SetSize(1);
    EXPECT_EQ(plain->Capacity(), 1);  // but not when asked for the size itself
    plain->Free();
}

TEST(MemoryStream, BufferTransfersRaiseOnShortCounts) {
    auto* stream = New<TMemoryStream>();
    WriteText(stream, "abc");
    stream->SetPosition(1);
    char buffer[4];
    try {
        stream->ReadBuffer(buffer, 3);
        ADD_FAILURE() << "no read error";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Stream read error");
    }
    // Write transfers 0 bytes at a negative position, which WriteBuffer turns into an error.
    stream->SetPosition(-5);
    try {
        stream->WriteBuffer("abc", 3);
        ADD_FAILURE() << "no write error";
    } catch (const EWriteError& error) {
        EXPECT_EQ(error.Message(), "Stream write error");
    }
    stream->Free();
}

TEST(MemoryStream, CopyFromTakesCountBytesOrTheWholeSourceThroughABoundedBuffer) {
    auto* source = New<TWatchedStream>();
    // 200000 bytes exceed three blocks of 65536, so a bounded copy needs at least four reads. The
    // distinct first and last bytes show that neither end is lost.
    std::string big(200000, 'x');
    big[0] = 'A';
    big.back() = 'Z';
    WriteText(source, big);
    auto* target = New<TMemoryStream>();

    EXPECT_EQ(target->CopyFrom(source, 0), 200000);  // from the start, though the position is at the end
    EXPECT_EQ(ReadAll(target), big);
    EXPECT_LE(source->LargestRead, 0x10000);

    source->SetPosition(199998);
    target->Clear();
    EXPECT_EQ(target->CopyFrom(source, 2), 2);
    EXPECT_EQ(ReadAll(target), "xZ");
    source->SetPosition(199999);
    EXPECT_THROW(target->CopyFrom(source, 2), EReadError);
    source->Free();
    target->Free();
}

TEST(BytesAndStringStreams, KeepTheirBytesInTheirOwnStorage) {
    auto* bytes = New<TBytesStream>(TBytes{1, 2, 3});
    EXPECT_EQ(bytes->GetSize(), 3);
    EXPECT_EQ(bytes->GetPosition(), 0);
    // A new bytes stream stands at its start; without this seek the write would replace the 1.
    bytes->Seek(0, soEnd);
    bytes->WriteBuffer("\x04", 1);
    EXPECT_EQ(bytes->GetBytes().size(), 8192u);  // the array is as long as the capacity
    EXPECT_EQ(TBytes(bytes->GetBytes().begin(), bytes->GetBytes().begin() + 4), (TBytes{1, 2, 3, 4}));
    bytes->Free();

    auto* text = New<TStringStream>(String("héllo"));
    EXPECT_EQ(text->GetSize(), 6);  // UTF-8 bytes
    // The count is in bytes: h takes one and é two. The next call asks for 100 and gets the three
    // that remain.
    EXPECT_EQ(text->ReadString(3), "hé");
    EXPECT_EQ(text->ReadString(100), "llo");
    EXPECT_EQ(text->ReadString(100), "");
    text->WriteString(", world");
    EXPECT_EQ(text->GetDataString(), "héllo, world");
    text->Free();
}

TEST_F(FileStreamTest, CreatesWritesAndReopensFiles) {
    String name = PathOf("data.bin");
    WithFileStream(name, fmCreate, [](TStream* file) { WriteText(file, "first version"); });
    WithFileStream(name, fmOpenReadWrite, [](TStream* file) {
        EXPECT_EQ(file->GetSize(), 13);
        file->Seek(0, soEnd);
        // Makes 14 bytes and leaves the position at 14, so cutting the file to 5 has to pull the
        // position back as well.
        WriteText(file, "!");
        file->SetSize(5);
        EXPECT_EQ(file->GetPosition(), 5);
    });
    WithFileStream(name, fmOpenRead, [](TStream* file) {
        EXPECT_EQ(ReadAll(file), "first");
        EXPECT_THROW(WriteText(file, "x"), EWriteError);  // opened for reading only
    });
    WithFileStream(name, fmCreate, [](TStream* file) { EXPECT_EQ(file->GetSize(), 0); });  // emptied

    auto* memory = New<TMemoryStream>();
    WriteText(memory, "saved");
    memory->SaveToFile(name);
    memory->Clear();
    memory->LoadFromFile(name);
    EXPECT_EQ(ReadAll(memory), "saved");
    memory->Free();
}

TEST_F(FileStreamTest, FailuresNameTheFileAndTheSystemsReason) {
    String missing = PathOf("missing.txt");
    try {
        // The exception leaves the constructor, so no stream remains to be freed.
        New<TFileStream>(missing, fmOpenRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
    }
    String nowhere = PathOf("no/such/dir.txt");
    try {
        New<TFileStream>(nowhere, fmCreate);
        ADD_FAILURE() << "created a file in a missing folder";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file \"" + nowhere + "\". No such file or directory");
    }
    // POSIX lets a directory be opened for reading, so a successful system open is not enough to
    // accept it.
    EXPECT_THROW(New<TFileStream>(FDirectory.string(), fmOpenRead), EFOpenError);  // a folder
}

TEST_F(FileStreamTest, ShareModesLockOutOtherFileStreams) {
    String name = PathOf("shared.txt");
    WithFileStream(name, fmCreate, [](TStream* file) { WriteText(file, "keep me"); });
    // Held is the mode of a stream already open on the file, Wanted that of a second one. In the
    // third row the holder denies writers and the newcomer wants to write, so it is refused.
    struct TCase {
        Word Held;
        Word Wanted;
        bool Opens;
    };
    const TCase cases[] = {
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareExclusive, false},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenRead, fmOpenRead | fmShareDenyNone, false},  // compatibility mode is exclusive
        {fmOpenRead | fmShareDenyWrite, fmCreate, false},
    };
    for (const TCase& test : cases) {
        TFileStream* held = New<TFileStream>(name, test.Held);
        bool opened = false;
        try {
            New<TFileStream>(name, test.Wanted)->Free();
            opened = true;
        } catch (const EStreamError&) {
        }
        // Freed before the next row, which would otherwise meet this row's lock.
        held->Free();
        EXPECT_EQ(opened, test.Opens) << "held " << test.Held << ", wanted " << test.Wanted;
    }
    // The last row asked for fmCreate while the file was held. Had it emptied the file before
    // testing the lock, the text would be gone.
    std::ifstream file(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              "keep me");  // a refused create empties nothing
}
