// Field values through the dataset: each field type's buffer layout, conversions, null values,
// range and conversion errors that keep the old value, validation and the text events.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/FMTBcd.h"
#include "support/MemoryDataSet.h"

namespace platform::test {
namespace {

// One open dataset with one field per definition and a single row in insert state.
class FieldValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        FData = New<TMemoryDataSet>(nullptr);
        FData->SetName("Values");
        TFieldDefs* defs = FData->GetFieldDefs();
        defs->Add("Int", ftInteger);
        defs->Add("Small", ftSmallint);
        defs->Add("Word", ftWord);
        defs->Add("Short", ftShortint);
        defs->Add("Byte", ftByte);
        defs->Add("Long", ftLongWord);
        defs->Add("Large", ftLargeint);
        defs->Add("Bool", ftBoolean);
        defs->Add("Float", ftFloat);
        defs->Add("Single", TFieldType::ftSingle);
        defs->Add("Money", ftCurrency);
        defs->Add("Bcd", ftBCD, 2);
        defs->Add("Fmt", ftFMTBcd, 4);
        defs->Add("Date", ftDate);
        defs->Add("Time", ftTime);
        defs->Add("Stamp", ftDateTime);
        defs->Add("Text", ftString, 5);
        defs->Add("Wide", ftWideString, 3);
        defs->Add("Bytes", ftVarBytes, 4);
        defs->Add("Guid", ftGuid);
        FData->Open();
        FData->Append();
    }
    void TearDown() override { FData->Free(); }

    TField* Field(const char* Name) { return FData->FieldByName(Name); }

    TMemoryDataSet* FData = nullptr;
};

TEST_F(FieldValueTest, EachTypeKeepsWhatIsWrittenAndReadsItBackAsVariantOfItsType) {
    struct Case {
        const char* Field;
        Variant Written;
        TVarType ReadType;
        const char* Text;
    };
    const Case cases[] = {
        {"Int", Variant(-123456), varInteger, "-123456"},
        {"Small", Variant(-32768), varInteger, "-32768"},
        {"Word", Variant(65535), varInteger, "65535"},
        {"Short", Variant(-128), varInteger, "-128"},
        {"Byte", Variant(255), varInteger, "255"},
        {"Long", Variant(4294967295LL), varLongWord, "4294967295"},
        {"Large", Variant(-9000000000LL), varInt64, "-9000000000"},
        {"Bool", Variant(true), varBoolean, "True"},
        {"Float", Variant(2.5), varDouble, "2.5"},
        {"Single", Variant(0.25), varDouble, "0.25"},
        {"Money", Variant(12.75), varDouble, "12.75"},
        // Size is the number of decimals the BCD buffer keeps.
        {"Bcd", Variant(Currency::FromScaled(123456)), varCurrency, "12.35"},
        {"Text", Variant(String("abc")), varString, "abc"},
        {"Wide", Variant(String("xyz")), varUString, "xyz"},
        {"Guid", Variant(String("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")), varString,
         "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        Field(c.Field)->SetAsVariant(c.Written);
        Variant read = Field(c.Field)->GetAsVariant();
        EXPECT_EQ(VarType(read), c.ReadType);
        EXPECT_EQ(Field(c.Field)->GetAsString(), c.Text);
        EXPECT_FALSE(Field(c.Field)->GetIsNull());
    }
}

TEST_F(FieldValueTest, DatesAndTimesTravelAsDateTimeNumbers) {
    TDateTime stamp = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
    Field("Date")->SetAsDateTime(stamp);
    Field("Time")->SetAsDateTime(stamp);
    Field("Stamp")->SetAsDateTime(stamp);
    EXPECT_DOUBLE_EQ(Field("Date")->GetAsDateTime(), EncodeDate(2024, 2, 29));
    EXPECT_NEAR(Field("Time")->GetAsDateTime(), EncodeTime(13, 45, 30, 250), 1e-9);
    EXPECT_NEAR(Field("Stamp")->GetAsDateTime(), stamp, 1e-9);
    EXPECT_EQ(VarType(Field("Stamp")->GetAsVariant()), varDate);
    EXPECT_EQ(Field("Date")->GetAsString(), DateToStr(stamp));
}

TEST_F(FieldValueTest, TextLongerThanSizeIsCut) {
    Field("Text")->SetAsString("abcdefgh");
    Field("Wide")->SetAsWideString(u"\u00e4bcdef");
    EXPECT_EQ(Field("Text")->GetAsString(), "abcde");
    EXPECT_EQ(Field("Wide")->GetAsWideString(), u"\u00e4bc");
}

TEST_F(FieldValueTest, TrueIsAWordWithAllBitsSet) {
    Field("Bool")->SetAsBoolean(true);
    TValueBuffer raw(2);
    ASSERT_TRUE(Field("Bool")->GetData(raw));
    Word word;
    std::memcpy(&word, raw.data(), sizeof word);
    EXPECT_EQ(word, 0xFFFF);

    Word one = 1;
    TValueBuffer written(2);
    std::memcpy(written.data(), &one, sizeof one);
    Field("Bool")->SetData(written);
    EXPECT_TRUE(Field("Bool")->GetAsBoolean());
}

TEST_F(FieldValueTest, BooleanTextFollowsDisplayValuesAndAcceptsLeadingParts) {
    auto* flag = static_cast<TBooleanField*>(Field("Bool"));
    flag->SetDisplayValues("Yes;No");
    flag->SetAsString("n");
    EXPECT_FALSE(flag->GetAsBoolean());
    flag->SetAsString("YE");
    EXPECT_EQ(flag->GetAsString(), "Yes");
    flag->SetAsString("");
    EXPECT_TRUE(flag->GetIsNull());
    EXPECT_THROW(flag->SetAsString("maybe"), EDatabaseError);
}

TEST_F(FieldValueTest, BytesTravelAsVariantByteArrays) {
    Field("Bytes")->SetAsBytes({1, 2, 3});
    EXPECT_EQ(Field("Bytes")->GetAsBytes(), (TBytes{1, 2, 3}));
    EXPECT_EQ(VarType(Field("Bytes")->GetAsVariant()), varArray | varByte);
    EXPECT_THROW(Field("Bytes")->SetAsBytes({1, 2, 3, 4, 5}), EDatabaseError);
    EXPECT_THROW(Field("Bytes")->SetAsVariant(Variant(3.5)), EDatabaseError);
    EXPECT_EQ(Field("Bytes")->GetAsBytes(), (TBytes{1, 2, 3}));
}

TEST_F(FieldValueTest, FmtBcdKeepsItsDigits) {
    Field("Fmt")->SetAsString("12345678901234.5678");
    EXPECT_EQ(Field("Fmt")->GetAsString(), "12345678901234.5678");
    EXPECT_TRUE(VarIsFMTBcd(Field("Fmt")->GetAsVariant()));
}

TEST_F(FieldValueTest, ValuesThatDoNotFitRaiseAndKeepTheOldValue) {
    struct Case {
        const char* Field;
        const char* Good;
        const char* Bad;
    };
    const Case cases[] = {
        {"Int", "7", "seven"},   {"Small", "7", "40000"},  {"Word", "7", "-1"},
        {"Short", "7", "128"},   {"Byte", "7", "256"},     {"Long", "7", "-1"},
        {"Large", "7", "1e400"}, {"Float", "7", "x1"},     {"Bcd", "7", "seven"},
        {"Float", "7", "1e309"}, {"Single", "7", "1e39"},  {"Single", "7", "-3.5e38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        Field(c.Field)->SetAsString(c.Good);
        EXPECT_THROW(Field(c.Field)->SetAsString(c.Bad), EDatabaseError);
        EXPECT_EQ(Field(c.Field)->GetAsInteger(), 7);
    }
}

TEST_F(FieldValueTest, EditTextOfTheLargestDoublesReadsBack) {
    for (Double value : {DBL_MAX, -DBL_MAX, 1.7976931348623e308, 9.99999999999999e307, -1e308, 0.1}) {
        SCOPED_TRACE(value);
        Field("Float")->SetAsFloat(value);
        String text = Field("Float")->GetEditText();
        Field("Float")->SetEditText(text);
        EXPECT_EQ(Field("Float")->GetAsFloat(), value) << text;
    }
    Field("Float")->SetAsFloat(0.1);
    EXPECT_EQ(Field("Float")->GetEditText(), "0.1");  // 15 digits wherever they read back
}

TEST_F(FieldValueTest, RangeErrorNamesTheFieldAndTheAllowedRange) {
    try {
        Field("Small")->SetAsInteger(40000);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767");
    }
    auto* number = static_cast<TIntegerField*>(Field("Int"));
    number->SetMinValue(1);
    number->SetMaxValue(10);
    EXPECT_THROW(number->SetAsInteger(11), EDatabaseError);
    number->SetAsInteger(10);
    EXPECT_EQ(number->GetAsInteger(), 10);
}

TEST_F(FieldValueTest, NullValuesReadAsEmptyAndNull) {
    const std::pair<const char*, const char*> values[] = {{"Int", "1"},  {"Bool", "True"}, {"Float", "1"},
                                                          {"Bcd", "1"},  {"Date", "2024-01-02"},
                                                          {"Text", "1"}, {"Bytes", "1"},   {"Fmt", "1"}};
    for (auto [name, text] : values) {
        SCOPED_TRACE(name);
        Field(name)->SetAsString(text);
        Field(name)->Clear();
        EXPECT_TRUE(Field(name)->GetIsNull());
        EXPECT_TRUE(VarIsNull(Field(name)->GetAsVariant()));
        EXPECT_EQ(Field(name)->GetAsString(), "");
    }
    Field("Int")->SetAsInteger(3);
    Field("Int")->SetAsVariant(Null());
    EXPECT_TRUE(Field("Int")->GetIsNull());
}

TEST_F(FieldValueTest, AccessOfAnUnsupportedKindNamesFieldAndType) {
    try {
        Field("Bool")->GetAsDateTime();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot access field 'Bool' as type TDateTime");
    }
}

TEST_F(FieldValueTest, DisplayTextUsesTheFormatsAndEditTextTheEditFormat) {
    auto* price = static_cast<TFloatField*>(Field("Float"));
    price->SetAsFloat(1234.5);
    price->SetDisplayFormat("#,##0.00");
    EXPECT_EQ(price->GetDisplayText(), "1,234.50");
    EXPECT_EQ(price->GetEditText(), "1,234.50");
    price->SetEditFormat("0.0");
    EXPECT_EQ(price->GetEditText(), "1234.5");

    auto* money = static_cast<TFloatField*>(Field("Money"));
    money->SetAsFloat(2);
    EXPECT_EQ(money->GetEditText(), "2.00");
}

// The handlers of the text and validation events.
struct TFieldEvents {
    std::vector<String> Seen;
    bool Refuse = false;
    TField* Other = nullptr;
    std::vector<Double> Numbers;

    void GetText(TField* Sender, String& Text, bool DisplayText) {
        Text = (DisplayText ? "show " : "edit ") + Sender->GetAsString();
    }
    void SetText(TField* Sender, const String& Text) { Sender->SetAsString(Text + "0"); }
    void Validate(TField* Sender) {
        Seen.push_back(Sender->GetAsString());
        if (Refuse) throw EDatabaseError("refused");
    }
    void ValidateReadingOther(TField* Sender) {
        Numbers.push_back(Sender->GetAsFloat());
        Numbers.push_back(Other->GetAsFloat());
    }
};

TEST_F(FieldValueTest, TextEventsReplaceTheFieldsOwnText) {
    TFieldEvents events;
    TField* number = Field("Int");
    number->OnGetText = TFieldGetTextEvent::Bind<&TFieldEvents::GetText>(&events);
    number->OnSetText = TFieldSetTextEvent::Bind<&TFieldEvents::SetText>(&events);
    number->SetEditText("4");
    EXPECT_EQ(number->GetAsInteger(), 40);
    EXPECT_EQ(number->GetDisplayText(), "show 40");
    EXPECT_EQ(number->GetEditText(), "edit 40");
}

TEST_F(FieldValueTest, OnValidateSeesTheNewValueAndMayRefuseIt) {
    TFieldEvents events;
    TField* text = Field("Text");
    text->SetAsString("old");
    text->OnValidate = TFieldNotifyEvent::Bind<&TFieldEvents::Validate>(&events);
    text->SetAsString("new");
    events.Refuse = true;
    EXPECT_THROW(text->SetAsString("bad"), EDatabaseError);
    EXPECT_EQ(events.Seen, (std::vector<String>{"new", "bad"}));
    EXPECT_EQ(text->GetAsString(), "new");
}

// Dates are converted to their native layout on the way in and back on the way out; a handler
// that reads another converted field meanwhile must not disturb the value being stored.
TEST_F(FieldValueTest, AHandlerReadingAnotherConvertedFieldLeavesTheValueBeingWrittenWhole) {
    TFieldEvents events;
    events.Other = Field("Date");
    Field("Date")->SetAsDateTime(45000);
    TField* stamp = Field("Stamp");
    stamp->OnValidate = TFieldNotifyEvent::Bind<&TFieldEvents::ValidateReadingOther>(&events);
    stamp->SetAsDateTime(45123.5);
    EXPECT_EQ(events.Numbers, (std::vector<Double>{45123.5, 45000}));
    EXPECT_EQ(stamp->GetAsDateTime(), 45123.5);
    EXPECT_EQ(Field("Date")->GetAsDateTime(), 45000);
}

TEST_F(FieldValueTest, AssignCopiesAnotherFieldsValue) {
    Field("Int")->SetAsInteger(42);
    Field("Large")->Assign(Field("Int"));
    EXPECT_EQ(Field("Large")->GetAsLargeInt(), 42);
    Field("Large")->Assign(nullptr);
    EXPECT_TRUE(Field("Large")->GetIsNull());
}

TEST_F(FieldValueTest, WritingOutsideEditStatesIsRefused) {
    FData->Post();
    EXPECT_THROW(Field("Int")->SetAsInteger(1), EDatabaseError);
}

}  // namespace
}  // namespace platform::test
