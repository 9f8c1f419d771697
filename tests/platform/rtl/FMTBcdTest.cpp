#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lumo/platform/rtl/FMTBcd.h"

using namespace platform;

namespace {

class FMTBcdSettings : public ::testing::Test {
protected:
    void TearDown() override {
        FormatSettings = TFormatSettings::Invariant();
        NullStrictConvert = true;
    }
};

std::string Layout(const TBcd& bcd) {
    char text[64];
    std::snprintf(text, sizeof text, "%u %02X %02X%02X%02X", bcd.Precision, bcd.SignSpecialPlaces,
                  bcd.Fraction[0], bcd.Fraction[1], bcd.Fraction[2]);
    return text;
}

} // namespace

// Layouts as Free Pascal's fmtbcd unit gives them: precision, sign and places, the first digit bytes.
TEST_F(FMTBcdSettings, TextPacksIntoTheNibbleLayout) {
    struct Case {
        const char* Text;
        std::string Layout;
        const char* Back;
    };
    std::vector<Case> cases{
        {"123.45", "5 02 123450", "123.45"}, {"-0.05", "2 82 050000", "-0.05"},
        {"1.500", "2 01 150000", "1.5"},     {"0100", "3 00 100000", "100"},
        {"1e3", "4 00 100000", "1000"},      {"0", "0 00 000000", "0"},
        {"-0.000", "0 00 000000", "0"},      {" +7 ", "1 00 700000", "7"},
        {"2.5E-2", "3 03 025000", "0.025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TBcd bcd = StrToBcd(c.Text);
        EXPECT_EQ(Layout(bcd), c.Layout);
        EXPECT_EQ(BcdToStr(bcd), c.Back);
    }
    TBcd bcd;
    EXPECT_EQ(BcdPrecision(StrToBcd("-12.345")), 5);
    EXPECT_EQ(BcdScale(StrToBcd("-12.345")), 3);
    EXPECT_TRUE(IsBcdNegative(StrToBcd("-12.345")));

    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ(BcdToStr(StrToBcd("3,25")), "3,25");
    EXPECT_FALSE(TryStrToBcd("3.25", bcd));
}

TEST(FMTBcd, BadTextAndTooManyDigitsAreRefused) {
    TBcd bcd = StrToBcd("5");
    for (const char* text : {"", "abc", "1.2.3", "--1", "1e", "1e5000", ".", "1 2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToBcd(text, bcd));
        EXPECT_THROW(StrToBcd(text), EBcdException);
    }
    EXPECT_EQ(BcdToStr(bcd), "5"); // a failed try leaves the value
    try {
        StrToBcd("x1");
        FAIL();
    } catch (const EBcdException& e) {
        EXPECT_EQ(e.Message(), "'x1' is not a valid BCD value");
    }

    std::string sixtyFive(65, '9');
    EXPECT_THROW(StrToBcd(sixtyFive), EBcdOverflowException);
    EXPECT_FALSE(TryStrToBcd(sixtyFive, bcd));
    // Past 64 digits the last decimals round away.
    TBcd rounded = StrToBcd("1." + std::string(62, '0') + "19");
    EXPECT_EQ(BcdPrecision(rounded), 64);
    EXPECT_EQ(BcdToStr(rounded), "1." + std::string(62, '0') + "2");
    EXPECT_THROW(StrToBcd(std::string(64, '9') + ".9"), EBcdOverflowException); // the carry makes 65 digits

    TBcd broken = StrToBcd("12");
    broken.Fraction[0] = 0x1A;
    EXPECT_THROW(BcdToStr(broken), EBcdException);
    broken.Precision = 65;
    EXPECT_THROW(BcdToDouble(broken), EBcdException);
}

TEST(FMTBcd, NumbersConvertBothWays) {
    EXPECT_EQ(BcdToStr(DoubleToBcd(0.1)), "0.1");
    EXPECT_EQ(BcdToStr(DoubleToBcd(-1234.5)), "-1234.5");
    EXPECT_EQ(BcdToStr(DoubleToBcd(1e20)), "100000000000000000000");
    EXPECT_EQ(BcdToDouble(DoubleToBcd(1.0 / 3)), 1.0 / 3);
    EXPECT_EQ(BcdToDouble(StrToBcd("-2.5e-3")), -0.0025);
    EXPECT_EQ(BcdToDouble(TBcd{}), 0);
    EXPECT_THROW(DoubleToBcd(1.0 / 0.0), EBcdException);
    EXPECT_EQ(BcdToStr(IntegerToBcd(INT64_MIN)), "-9223372036854775808");

    TBcd bcd;
    ASSERT_TRUE(CurrToBCD(Currency::FromScaled(15000), bcd));
    EXPECT_EQ(Layout(bcd), "5 04 150000"); // four places, as the platform keeps them
    ASSERT_TRUE(CurrToBCD(Currency::FromScaled(-12345), bcd, 32, 2));
    EXPECT_EQ(BcdToStr(bcd), "-1.23");
    EXPECT_FALSE(CurrToBCD(Currency::FromInt(123456), bcd, 5, 4));

    Currency value;
    ASSERT_TRUE(BCDToCurr(StrToBcd("1.23456"), value));
    EXPECT_EQ(value, Currency::FromScaled(12346));
    ASSERT_TRUE(BCDToCurr(StrToBcd("-922337203685477.5808"), value));
    EXPECT_EQ(value.Value, INT64_MIN);
    EXPECT_FALSE(BCDToCurr(StrToBcd("922337203685477.5808"), value));
}

TEST(FMTBcd, CompareOrdersByValue) {
    struct Case {
        const char* A;
        const char* B;
        Integer Expected;
    };
    std::vector<Case> cases{{"1.5", "1.50", 0},  {"-2", "1", -1}, {"10", "9.99", 1}, {"-10", "-9.99", -1},
                            {"0.05", "0.5", -1}, {"0", "-0", 0},  {"-0.1", "0", -1}, {"123", "123.0001", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(BcdCompare(StrToBcd(c.A), StrToBcd(c.B)), c.Expected) << c.A << " vs " << c.B;
        EXPECT_EQ(BcdCompare(StrToBcd(c.B), StrToBcd(c.A)), -c.Expected) << c.B << " vs " << c.A;
    }
    TBcd unnormalised;
    CurrToBCD(Currency::FromScaled(15000), unnormalised);
    EXPECT_EQ(BcdCompare(unnormalised, StrToBcd("1.5")), 0);
}

TEST_F(FMTBcdSettings, VariantsHoldBcdValues) {
    Variant v = VarFMTBcdCreate(std::string_view("12.5"));
    EXPECT_EQ(VarType(v), VarFMTBcd());
    EXPECT_EQ(VarFMTBcd(), 0x010F);
    EXPECT_TRUE(VarIsFMTBcd(v));
    EXPECT_EQ(VarTypeAsText(VarFMTBcd()), "FMTBcdVariantType");
    EXPECT_EQ(VarToStr(v), "12.5");
    EXPECT_EQ(v.AsDouble(), 12.5);
    EXPECT_EQ(v.AsInteger(), 13); // half away from zero
    EXPECT_EQ(v.AsCurrency(), Currency::FromScaled(125000));
    EXPECT_EQ(VarType(VarAsType(v, varOleStr)), varOleStr);
    EXPECT_TRUE(v.AsBoolean());

    EXPECT_TRUE(v == 12.5);
    EXPECT_TRUE(v > 12);
    EXPECT_TRUE(Variant("13") > v);
    EXPECT_FALSE(v == Null());
    EXPECT_TRUE(v > Unassigned());
    Variant copy = v;
    EXPECT_TRUE(VarSameValue(copy, v));

    EXPECT_EQ(BcdToStr(VarToBcd(Variant("-3.75"))), "-3.75");
    EXPECT_EQ(BcdToStr(VarToBcd(Int64{-42})), "-42");
    EXPECT_EQ(BcdToStr(VarToBcd(UInt64{18446744073709551615u})), "18446744073709551615");
    EXPECT_EQ(BcdToStr(VarToBcd(Currency::FromScaled(-5))), "-0.0005");
    EXPECT_EQ(BcdToStr(VarToBcd(0.25)), "0.25");
    EXPECT_EQ(BcdToStr(VarToBcd(true)), "-1");
    EXPECT_EQ(VarToBcd(Unassigned()), TBcd{});
    EXPECT_THROW(VarToBcd(Null()), EVariantTypeCastError);
    NullStrictConvert = false;
    EXPECT_EQ(VarToBcd(Null()), TBcd{});
    try {
        VarToBcd(Variant("abc"));
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(),
                  "Could not convert variant of type (UnicodeString) into type (FMTBcdVariantType)");
    }

    Variant huge = VarFMTBcdCreate(std::string_view("1e30"));
    EXPECT_THROW(huge.AsInt64(), EVariantOverflowError);
    EXPECT_THROW(huge.AsCurrency(), EVariantOverflowError);
    EXPECT_EQ(huge.AsDouble(), 1e30);
}
