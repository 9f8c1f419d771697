/*
 * Tests the conversion between binary form streams and form text, with no components involved.
 * Convert runs either direction through a pair of memory streams; ToText and ToBinary wrap it, so
 * most tests compare a whole text or byte array. Fixture files supply the reference streams, while
 * the error tests use truncated or hand-made input and expect EReadError from the binary side and
 * EParserError from the text side.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lumo/platform/rtl/Filer.h"

using namespace platform;

namespace {

TBytes FixtureBytes(const char* name) {
    std::ifstream in(String(LUMO_TEST_DATA_DIR) + "/forms/" + name, std::ios::binary);
    // Reports a missing fixture by name; the caller then gets an empty array.
    EXPECT_TRUE(in.good()) << name;
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

TBytes BytesOf(std::string_view text) {
    return TBytes(text.begin(), text.end());
}
String TextOf(const TBytes& bytes) {
    return String(bytes.begin(), bytes.end());
}

// Runs a conversion from Input's bytes and returns what it wrote.
TBytes Convert(void (*conversion)(TStream*, TStream*), const TBytes& input) {
    // Owning handles free both streams when the conversion throws, as the damaged-input tests make
    // it do.
    auto source = MakeOwned<TMemoryStream>();
    auto target = MakeOwned<TMemoryStream>();
    source->WriteBuffer(input.data(), static_cast<Integer>(input.size()));
    source->SetPosition(0);
    conversion(source.get(), target.get());
    TBytes result(static_cast<std::size_t>(target->GetSize()));
    target->SetPosition(0);
    target->ReadBuffer(result.data(), static_cast<Integer>(result.size()));
    return result;
}

String ToText(const TBytes& binary) {
    return TextOf(Convert(ObjectBinaryToText, binary));
}
TBytes ToBinary(const String& text) {
    return Convert(ObjectTextToBinary, BytesOf(text));
}

} // namespace

TEST(FormText, FreePascalStreamsComeBackByteForByteThroughTheText) {
    for (const char* fixture : {"components.bin", "defaults.bin", "syntax.bin"}) {
        TBytes binary = FixtureBytes(fixture);
        String text = ToText(binary);
        EXPECT_EQ(ToBinary(text), binary) << fixture << ":\n" << text;
    }
}

TEST(FormText, ReadsTextAsFreePascalConvertsIt) {
    std::ifstream in(String(LUMO_TEST_DATA_DIR) + "/forms/syntax.txt", std::ios::binary);
    String text(std::istreambuf_iterator<char>(in), {});
    // Compares with the reference bytes instead of converting back, so an error made alike in both
    // directions would still show.
    EXPECT_EQ(ToBinary(text), FixtureBytes("syntax.bin"));
}

TEST(FormText, WritesThePlatformLayout) {
    // The integers sit at the edges of the storage sizes, such as 127 and -128 for one byte, or
    // 2147483647 and 2147483648 on either side of the signed 32-bit limit.
    EXPECT_EQ(ToText(FixtureBytes("syntax.bin")), R"(inherited Derived: TFixtureComponent
  Count = 127
  Small = -128
  Word16 = 32767
  Wider = -32769
  Int32 = 2147483647
  Int64 = 2147483648
  Negative64 = -5000000000
  Ratio = 1.5
  Tiny = 1.25E-30
  Title = 'It''s'#13#10'next'
  Empty = ''
  Accents = 'Gr'#252'n'
  Wide = 'x'#1046
  Flags = [foRead, foShare]
  NoFlags = []
  Enabled = True
  Visible = False
  Nothing = nil
  Link = Other.Inner
  Part.Width = 10
  Lines.Strings = (
    'a'
    'b'
    1
    (
      2
      3))
  Items = <
    item
      Title = 'x'
    end
    item
    end>
  Data = {
    0A000000612C620D0A312C320D0A}
  inline Frame: TFixtureComponent
    Count = 1
  end
  object Child: TFixtureComponent [2]
  end
end
)");
}

TEST(FormText, NumbersOfEveryKindRoundTripExactly) {
    // The suffixes s, c and d mark single, currency and date values, which must keep their kind.
    // Currency counts ten-thousandths in 64 bits, so Max is the largest amount:
    // 9223372036854775807 divided by 10000.
    String text = R"(object Root: TThing
  Ratio = 0.1
  Big = 1.5E300
  Small = -2.5E-300
  Zero = -0.0
  Whole = 100.0
  Weight = 1.5s
  Price = -12.3456c
  Cents = 0.01c
  Max = 922337203685477.5807c
  Stamp = 45000.25d
  Empty = {}
  NoItems = <>
  NoList = ()
  Ordered = <
    item [3]
      Value = 7
    end>
end
)";
    TBytes binary = ToBinary(text);
    EXPECT_EQ(ToText(binary), text);
    EXPECT_EQ(ToBinary(ToText(binary)), binary);
}

TEST(FormText, DamagedBinaryStreamsRaiseTheReadError) {
    TBytes good = FixtureBytes("components.bin");
    // Every truncation of a good stream fails cleanly.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(ToText(TBytes(good.begin(), good.begin() + length)), EReadError) << length;

    // The bytes before the names are their lengths: 6 for TThing, 4 for Root and 5 for Value. The
    // stream stops where the value should begin.
    TBytes header = BytesOf("TPF0\x06TThing\x04Root\x05Value");
    auto withValue = [&](std::initializer_list<Byte> value) {
        TBytes bytes = header;
        bytes.insert(bytes.end(), value);
        // The two zeros end the property list and the child list, so a valid value gives a
        // complete stream.
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    };
    // Shows that the frame itself is sound, so the failures below come from the value put into it.
    EXPECT_NO_THROW(ToText(withValue({vaInt8, 1})));
    TBytes deepList(300, vaList);
    struct Case {
        const char* name;
        TBytes bytes;
    };
    for (const Case& c :
         {Case{"signature", BytesOf("TPF1\x06TThing\x04Root\0\0")}, Case{"unknown tag", withValue({0x30})},
          Case{"binary past the end", withValue({vaBinary, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2})},
          Case{"string past the end", withValue({vaLString, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
          Case{"nesting", withValue(std::initializer_list<Byte>{})}}) {
        TBytes bytes = c.bytes;
        if (std::string_view(c.name) == "nesting")
            bytes.insert(bytes.end() - 2, deepList.begin(), deepList.end());
        try {
            ToText(bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EReadError& e) {
            EXPECT_FALSE(e.Message().empty()) << c.name;
        }
    }
}

TEST(FormText, BadTextRaisesTheParserErrorWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c :
         {Case{"thing Root: TThing\nend\n", "'object' expected on line 1"},
          Case{"object Root: TThing\n  Value 1\nend\n", "'=' expected on line 2"},
          Case{"object Root: TThing\n  Value = 'open\nend\n", "Unterminated string on line 2"},
          Case{"object Root: TThing\n\n  Data = {0A0}\nend\n", "Invalid binary value on line 3"},
          Case{"object Root: TThing\n  Value = 99999999999999999999\nend\n", "Invalid integer"},
          Case{"object Root: TThing\n  Value = 1.23456c\nend\n", "Invalid currency value"},
          Case{"object Root: TThing\n  Value = 'a' +\nend\n", "String expected on line 3"},
          Case{"object Root: TThing\n  Value = (1 2\n", "Value expected on line 3"},
          Case{"object Root: TThing\n  Items = <\n    thing\n  end>\nend\n", "'item' expected"}}) {
        try {
            ToBinary(c.text);
            ADD_FAILURE() << c.text << ": no error";
        } catch (const EParserError& e) {
            EXPECT_NE(e.Message().find(c.message), String::npos) << c.text << e.Message();
        }
    }
}
