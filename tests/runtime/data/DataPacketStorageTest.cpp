/*
 * Checks the binary block that holds a packet's text: a signed 32-bit length, low byte first, then
 * as many bytes as its magnitude says, plain if it is positive and zlib data if it is negative.
 * The tests build blocks with Block, pass them to the packet through Read, and compare its lines
 * or the bytes that Written returns. Every test starts with a packet of two lines, which shows
 * whether a read replaced or kept them.
 */
#include <gtest/gtest.h>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/ZLib.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::TPacketTest;

namespace {

TBytes LengthBytes(std::int32_t N) {
    // The unsigned form keeps the two's complement bits: -3 becomes FD FF FF FF.
    auto value = static_cast<std::uint32_t>(N);
    return {Byte(value), Byte(value >> 8), Byte(value >> 16), Byte(value >> 24)};
}

TBytes Block(std::int32_t N, const TBytes& Data) {
    TBytes block = LengthBytes(N);
    block.insert(block.end(), Data.begin(), Data.end());
    return block;
}

TBytes BytesOf(std::string_view Text) { return TBytes(Text.begin(), Text.end()); }

class DataPacketStorage : public TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FPacket = New<TLumoDataPacket>();
        FPacket->SetText("a,b\r\n1,2\r\n");
    }
    void TearDown() override {
        FPacket->Free();
        TPacketTest::TearDown();
    }

    TBytes Written() {
        TBytesStream* stream = New<TBytesStream>();
        FPacket->WriteStreamData(stream);
        // The stream's buffer may be longer than its content, so the copy stops at GetSize.
        TBytes bytes(stream->GetBytes().begin(), stream->GetBytes().begin() + stream->GetSize());
        stream->Free();
        return bytes;
    }

    void Read(const TBytes& Block) {
        auto stream = MakeOwned<TBytesStream>(Block);
        FPacket->ReadStreamData(stream.get());
    }

    TLumoDataPacket* FPacket = nullptr;
};

}  // namespace

TEST_F(DataPacketStorage, TwoLinesOfThreeCharactersMakeTheFourteenByteBlock) {
    // Two lines of three characters with CR LF make 10 bytes, hence 0x0A, and the length's own
    // four bytes are not counted in it.
    EXPECT_EQ(Written(), (TBytes{0x0A, 0x00, 0x00, 0x00, 0x61, 0x2C, 0x62, 0x0D, 0x0A, 0x31, 0x2C, 0x32, 0x0D, 0x0A}));
}

TEST_F(DataPacketStorage, PlainAndCompressedBlocksReadBackTheSameLines) {
    TBytes text = BytesOf("x;y\r\nsecond line\r\n");
    TBytes compressed = ZCompress(text);
    for (const TBytes& block : {Block(std::int32_t(text.size()), text),
                                Block(-std::int32_t(compressed.size()), compressed)}) {
        // Without this the second block could pass on the text left by the first.
        FPacket->Clear();
        Read(block);
        EXPECT_EQ(FPacket->GetText(), "x;y\r\nsecond line\r\n");
    }
}

TEST_F(DataPacketStorage, ALengthOfZeroKeepsTheLines) {
    Read(LengthBytes(0));
    EXPECT_EQ(FPacket->GetCount(), 2);
}

TEST_F(DataPacketStorage, DamagedBlocksRaiseAndKeepTheLines) {
    TBytes compressed = ZCompress(BytesOf("x\r\n"));
    TBytes corrupt = compressed;
    corrupt[corrupt.size() / 2] ^= 0xFF;
    struct TCase {
        const char* Name;
        TBytes Block;
        // True where the block has all the bytes its length promises, so that inflating is what
        // fails. The others are read errors, among them INT32_MIN, whose magnitude does not fit in
        // 32 signed bits.
        bool ZLib;
    } cases[] = {
        {"shorter than its length", Block(20, BytesOf("abc")), false},
        {"compressed, shorter than its length", Block(-100, compressed), false},
        {"no room for the length", TBytes{0x05, 0x00}, false},
        {"the most negative length", Block(INT32_MIN, BytesOf("abc")), false},
        {"corrupt zlib data", Block(-std::int32_t(corrupt.size()), corrupt), true},
        {"plain text marked compressed", Block(-3, BytesOf("abc")), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.ZLib)
            EXPECT_THROW(Read(c.Block), EZLibError);
        else
            EXPECT_THROW(Read(c.Block), EReadError);
        EXPECT_EQ(FPacket->GetText(), "a,b\r\n1,2\r\n");
    }
}

TEST_F(DataPacketStorage, TextWithAByteOrderMarkKeepsItsEncodingThroughTheBlock) {
    // The mark is no part of the first line's text, yet it must be there again when the packet is
    // written.
    TBytes marked = BytesOf("\xEF\xBB\xBFna\xC3\xAFve\r\n");
    Read(Block(std::int32_t(marked.size()), marked));
    EXPECT_EQ(FPacket->GetStrings(0), "na\xC3\xAFve");
    EXPECT_EQ(Written(), Block(std::int32_t(marked.size()), marked));
}
