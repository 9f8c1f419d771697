/*
 * Packs and unpacks data through the ZLib unit, both as byte arrays and between streams, and
 * checks the packed bytes against the zlib format. Round trips cover what the unit writes, a fixed
 * stream made elsewhere covers reading, and damaged copies of a good stream must raise EZLibError
 * with a fitting message.
 */
#include <gtest/gtest.h>

#include <random>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/ZLib.h"

using namespace platform;

namespace {

TBytes BytesOf(std::string_view text) {
    return TBytes(text.begin(), text.end());
}

TBytes RandomBytes(std::size_t count) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(42);
    TBytes result(count);
    for (Byte& b : result)
        b = static_cast<Byte>(random());
    return result;
}

} // namespace

TEST(ZLib, RoundTripsEmptySmallLargeAndIncompressibleData) {
    TBytes repetitive;
    for (int i = 0; i < 200000; ++i)
        repetitive.push_back(static_cast<Byte>('a' + i % 7));
    for (const TBytes& data : {TBytes{}, BytesOf("a,b\r\n1,2\r\n"), repetitive, RandomBytes(700000)}) {
        TBytes packed = ZCompress(data);
        EXPECT_EQ(ZDecompress(packed), data) << data.size() << " bytes";
    }
    // The data repeats every 7 bytes, so 200000 bytes must shrink to fewer than 2000.
    EXPECT_LT(ZCompress(repetitive).size(), repetitive.size() / 100);
}

TEST(ZLib, WritesTheZlibFormatAtTheDefaultLevel) {
    TBytes packed = ZCompress(BytesOf("a,b\r\n1,2\r\n"));
    // Two header bytes and four checksum bytes are the least the lines below need to index without
    // leaving the array.
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed[0], 0x78); // deflate, 32K window
    EXPECT_EQ(packed[1], 0x9C); // default level
    // Adler-32 of the text, big-endian, closes the stream.
    EXPECT_EQ((TBytes(packed.end() - 4, packed.end())), (TBytes{0x0B, 0x66, 0x01, 0xAD}));
}

TEST(ZLib, ReadsAStreamWrittenByAnotherZlibUser) {
    // Python's zlib.compress(b"hello hello hello")
    TBytes packed{0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                  0xc8, 0x40, 0x90, 0x00, 0x3a, 0x2e, 0x06, 0x7d};
    EXPECT_EQ(ZDecompress(packed), BytesOf("hello hello hello"));
}

TEST(ZLib, DamagedDataRaisesAClearError) {
    TBytes good = ZCompress(BytesOf("some text that is long enough to compress, some text"));
    TBytes badHeader = good;
    badHeader[0] = 0x12;
    TBytes badChecksum = good;
    badChecksum.back() ^= 0xFF;
    // Cuts off the four checksum bytes and the last byte of the compressed data.
    TBytes truncated(good.begin(), good.end() - 5);
    struct Case {
        const char* name;
        TBytes data;
        const char* message;
    };
    for (const Case& c :
         {Case{"empty", {}, "ends too early"}, Case{"header", badHeader, "header"},
          Case{"checksum", badChecksum, "check"}, Case{"truncated", truncated, "ends too early"}}) {
        try {
            ZDecompress(c.data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EZLibError& e) {
            // Looks for a part of the message only, so its other wording may change.
            EXPECT_NE(e.Message().find(c.message), String::npos) << c.name << ": " << e.Message();
        }
    }
}

TEST(ZLib, StreamsAreReadFromTheirPositionAndWrittenAtTheirs) {
    TStringStream* source = New<TStringStream>(String("skip:") + String(100000, 'x'));
    TMemoryStream* packed = New<TMemoryStream>();
    TStringStream* unpacked = New<TStringStream>(String("head:"));
    // Skips the five letters of "skip:", so they must be missing from the result.
    source->SetPosition(5);
    ZCompressStream(source, packed);
    packed->SetPosition(0);
    // Places the output behind "head:", which would be overwritten from position 0.
    unpacked->SetPosition(5);
    ZDecompressStream(packed, unpacked);
    EXPECT_EQ(unpacked->GetDataString(), "head:" + String(100000, 'x'));

    packed->SetPosition(3); // inside the header: no zlib stream starts here
    EXPECT_THROW(ZDecompressStream(packed, unpacked), EZLibError);
    source->Free();
    packed->Free();
    unpacked->Free();
}
