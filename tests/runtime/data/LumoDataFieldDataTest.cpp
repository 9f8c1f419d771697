// Field values: the variant a source gives, the bytes a field buffer receives, and the variant that
// a written buffer becomes again on its way to the source.
#include "LumoDataFixture.h"

#include <cstring>

#include "lumo/platform/rtl/FMTBcd.h"
#include "lumo/platform/rtl/SqlTimSt.h"

namespace lumo::test {
namespace {

// One field "F" over one source row.
class TOneField {
public:
    TOneField(TFieldType Type, Integer Size, const Variant& Value, TLumoData* Data = New<TLumoData>(nullptr))
        : FSource({"F"}) {
        FSource.AddRow({Value});
        FData = Data;
        FData->SetName("Data1");
        FData->GetFieldDefs()->Add("F", Type, Size);
        FSource.Attach(FData);
        FData->Open();
    }
    ~TOneField() { FData->Free(); }
    TLumoData* Data() const { return FData; }
    TField* Field() const { return FData->FieldByName("F"); }
    const Variant& Stored() const { return FSource.Rows[0][0]; }
    TRowSource& Source() { return FSource; }

    // Writes Buffer through the byte-array form and posts it.
    void WriteBack(const TValueBuffer& Buffer, bool NativeFormat) {
        FData->Edit();
        FData->SetFieldData(Field(), Buffer, NativeFormat);
        FData->Post();
    }

private:
    TRowSource FSource;
    TLumoData* FData;
};

template <class T> TBytes BytesOf(const T& Value) {
    TBytes bytes(sizeof Value);
    std::memcpy(bytes.data(), &Value, sizeof Value);
    return bytes;
}

TBytes Text(const std::string& Text) {
    return TBytes(Text.begin(), Text.end());
}

TBytes Wide(const std::u16string& Text) {
    TBytes bytes(Text.size() * sizeof(Char));
    std::memcpy(bytes.data(), Text.data(), bytes.size());
    return bytes;
}

// Equal values, byte arrays element by element.
bool SameValue(const Variant& A, const Variant& B) {
    if (!VarIsArray(A) || !VarIsArray(B)) return VarType(A) == VarType(B) && VarSameValue(A, B);
    if (VarArrayHighBound(A, 1) != VarArrayHighBound(B, 1)) return false;
    for (Integer i = VarArrayLowBound(A, 1); i <= VarArrayHighBound(A, 1); ++i)
        if (!VarSameValue(VarArrayGet(A, i), VarArrayGet(B, i))) return false;
    return true;
}

Variant ByteArray(std::initializer_list<Byte> Bytes) {
    Variant array = VarArrayCreate({0, static_cast<Integer>(Bytes.size()) - 1}, varByte);
    Integer i = 0;
    for (Byte b : Bytes)
        VarArrayPut(array, Variant(b), i++);
    return array;
}

struct TLayoutCase {
    const char* Name;
    TFieldType Type;
    Integer Size;
    Variant Source;
    TBytes Bytes;  // the non-native buffer's first bytes; empty where they are not compared
    TVarType WrittenType;
    Variant Written;
};

// The case's name, in place of a dump of its bytes.
void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }

class LumoDataLayout : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(LumoDataLayout, ReadsIntoTheBufferAndWritesBackAsTheFieldsVariant) {
    const TLayoutCase& c = GetParam();
    TOneField one(c.Type, c.Size, c.Source);
    TValueBuffer buffer(64, 0);
    ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), buffer, false));
    if (!c.Bytes.empty()) {
        EXPECT_EQ(TBytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(c.Bytes.size())),
                  c.Bytes);
    }
    one.WriteBack(buffer, false);
    bool holdsVariant = c.Type == ftBytes || c.Type == ftVariant || c.Type == ftMemo;
    if (holdsVariant) TDBBitConverter::UnsafeTakeVariant(buffer);  // the buffer's own copy
    EXPECT_EQ(VarType(one.Stored()), c.WrittenType);
    EXPECT_TRUE(SameValue(one.Stored(), c.Written));
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, LumoDataLayout,
    ::testing::Values(
        TLayoutCase{"LongText", ftString, 5, "abcdefg", Text(std::string("abcde\0", 6)), varString,
                    AnsiString("abcde")},
        TLayoutCase{"ShortText", ftFixedChar, 10, "ab", Text(std::string("ab\0", 3)), varString,
                    AnsiString("ab")},
        TLayoutCase{"WideText", ftWideString, 3, "h\xC3\xA9llo", Wide(std::u16string(u"h\u00e9l\0", 4)),
                    varUString, "h\xC3\xA9l"},
        TLayoutCase{"Guid", ftGuid, 0, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",
                    Text(std::string("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\0", 39)), varString,
                    AnsiString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")},
        TLayoutCase{"Smallint", ftSmallint, 0, 70000, BytesOf(SmallInt{4464}), varSmallint, SmallInt{4464}},
        TLayoutCase{"Word", ftWord, 0, -1, BytesOf(Word{65535}), varWord, Word{65535}},
        TLayoutCase{"IntegerFromText", ftInteger, 0, "42", BytesOf(Integer{42}), varInteger, 42},
        TLayoutCase{"AutoInc", ftAutoInc, 0, 7, BytesOf(Integer{7}), varInteger, 7},
        TLayoutCase{"LongWord", ftLongWord, 0, -1, BytesOf(LongWord{4294967295u}), varLongWord,
                    LongWord{4294967295u}},
        TLayoutCase{"Shortint", ftShortint, 0, 200, BytesOf(ShortInt{-56}), varShortInt, ShortInt{-56}},
        TLayoutCase{"Byte", ftByte, 0, 300, BytesOf(Byte{44}), varByte, Byte{44}},
        TLayoutCase{"Largeint", ftLargeint, 0, Int64{1} << 40, BytesOf(Int64{1} << 40), varInt64,
                    Int64{1} << 40},
        TLayoutCase{"BooleanTrue", ftBoolean, 0, true, BytesOf(SmallInt{-1}), varBoolean, true},
        TLayoutCase{"BooleanFalse", ftBoolean, 0, false, BytesOf(SmallInt{0}), varBoolean, false},
        TLayoutCase{"Float", ftFloat, 0, 1.5, BytesOf(1.5), varDouble, 1.5},
        TLayoutCase{"CurrencyField", ftCurrency, 0, Currency::FromScaled(25000), BytesOf(2.5), varDouble,
                    2.5},
        TLayoutCase{"Single", TFieldType::ftSingle, 0, 0.1, BytesOf(0.1f), varDouble,
                    static_cast<Double>(0.1f)},
        TLayoutCase{"BCD", ftBCD, 4, 12.3456, BytesOf(Int64{123456}), varCurrency,
                    Currency::FromScaled(123456)},
        TLayoutCase{"Date", ftDate, 0, VarFromDateTime(45000.0), BytesOf(45000.0), varDouble, 45000.0},
        TLayoutCase{"DateTime", ftDateTime, 0, 45000.25, BytesOf(45000.25), varDouble, 45000.25},
        TLayoutCase{"Bytes", ftBytes, 3, ByteArray({1, 2, 3}), {}, varArray | varByte, ByteArray({1, 2, 3})},
        TLayoutCase{"Variant", ftVariant, 0, "any", {}, varUString, "any"},
        TLayoutCase{"Memo", ftMemo, 0, AnsiString("memo"), {}, varString, AnsiString("memo")},
        TLayoutCase{"TimeStamp",
                    ftTimeStamp,
                    0,
                    VarSQLTimeStampCreate(45000.5),
                    {},
                    VarSQLTimeStamp(),
                    VarSQLTimeStampCreate(45000.5)},
        TLayoutCase{"FMTBcd", ftFMTBcd, 8, VarFMTBcdCreate("12.5"), BytesOf(StrToBcd("12.5")), VarFMTBcd(),
                    VarFMTBcdCreate("12.5")}),
    [](const ::testing::TestParamInfo<TLayoutCase>& Info) { return String(Info.param.Name); });

// Answers its fields through the field buffer only, as a dataset that holds no variants does.
class TBufferedData : public TLumoData {
public:
    const Variant* GetHeldValue(TField*) override { return nullptr; }
};

// What a getter gives, or the class of what it raised.
template <class F>
String Outcome(F Read) {
    try {
        Variant value = Read();
        return VarTypeAsText(VarType(value)) + ":" + VarToStr(value);
    } catch (const Exception& e) {
        return "raised " + String(e.ClassName());
    }
}

// Fields of plain types convert the variant the dataset holds themselves; they must read what
// their buffer would have held, in every ANSI code page.
TEST(LumoDataFieldData, FieldsReadTheHeldValueAsTheirBufferHoldsIt) {
    struct Case {
        TFieldType Type;
        Integer Size;
        Variant Source;
    };
    const Case cases[] = {
        {ftString, 5, "abcdefg"},
        {ftString, 8, String("ab\0cd", 5)},
        {ftString, 3, "h\xC3\xA9llo"},  // the size cuts the text inside its second character
        {ftString, 10, "h\xC3\xA9llo"},
        {ftString, 10, WideString(u"\u00e9t\u00e9")},
        {ftString, 10, AnsiString("plain")},
        {ftString, 10, 12.5},
        {ftFixedChar, 4, "abcdef"},
        {ftString, 10, Null()},
        {ftSmallint, 0, 70000},
        {ftWord, 0, -1},
        {ftInteger, 0, "42"},
        {ftInteger, 0, 2.5},
        {ftInteger, 0, "abc"},
        {ftInteger, 0, Null()},
        {ftLongWord, 0, -1},
        {ftShortint, 0, 200},
        {ftByte, 0, 300},
        {ftAutoInc, 0, Variant(Int64{7})},
        {ftInteger, 0, Variant(Int64{1} << 40)},
        {ftFloat, 0, "1.25"},
        {ftCurrency, 0, Currency::FromScaled(25000)},
        {TFieldType::ftSingle, 0, 0.1},
        {ftFloat, 0, Null()},
        {ftDate, 0, VarFromDateTime(45000.75)},
        {ftTime, 0, 0.5},
        {ftDateTime, 0, "x"},
    };
    TFinally restore([] { SetAnsiCodePage("UTF-8"); });
    for (const char* codePage : {"UTF-8", "windows-1252"}) {
        SetAnsiCodePage(codePage);
        for (const Case& c : cases) {
            TOneField held(c.Type, c.Size, c.Source);
            TOneField buffered(c.Type, c.Size, c.Source, New<TBufferedData>(nullptr));
            SCOPED_TRACE(std::string(codePage) + " " + FieldTypeName(c.Type) + " " + VarToStr(c.Source));
            EXPECT_EQ(Outcome([&] { return held.Field()->GetAsVariant(); }),
                      Outcome([&] { return buffered.Field()->GetAsVariant(); }));
            EXPECT_EQ(Outcome([&] { return Variant(held.Field()->GetAsString()); }),
                      Outcome([&] { return Variant(buffered.Field()->GetAsString()); }));
        }
    }
}

TEST(LumoDataFieldData, FieldsReadTheirTypedValues) {
    TOneField flag(ftBoolean, 0, true);
    EXPECT_TRUE(flag.Field()->GetAsBoolean());
    TOneField text(ftString, 4, "abcdef");
    EXPECT_EQ(text.Field()->GetAsString(), "abcd");
    TOneField day(ftDate, 0, VarFromDateTime(45000.0));
    EXPECT_EQ(day.Field()->GetAsDateTime(), 45000.0);
    TOneField price(ftBCD, 4, 1.25);
    EXPECT_EQ(price.Field()->GetAsCurrency(), Currency::FromScaled(12500));
}

TEST(LumoDataFieldData, AnyNonZeroWordReadsBackAsTrue) {
    TOneField one(ftBoolean, 0, false);
    one.WriteBack(BytesOf(Word{2}), false);
    EXPECT_TRUE(VarSameValue(one.Stored(), true));
}

// The native layouts go through the dataset's DataConvert; the pointer form gives date variants.
TEST(LumoDataFieldData, NativeLayoutsRoundTripInBothForms) {
    struct {
        TFieldType Type;
        Integer Size;
        Variant Value;
    } cases[] = {{ftDate, 0, 45000.0},
                 {ftTime, 0, 0.5},
                 {ftDateTime, 0, 45000.5},
                 {ftBCD, 4, Currency::FromScaled(98765)},
                 {ftVarBytes, 8, ByteArray({9, 8, 7})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FieldTypeName(c.Type));
        TOneField one(c.Type, c.Size, c.Value);
        TValueBuffer native(static_cast<std::size_t>(one.Field()->GetDataSize()), 0);
        ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), native));
        one.WriteBack(native, true);
        EXPECT_TRUE(SameValue(VarIsArray(c.Value) ? one.Stored() : VarAsType(one.Stored(), VarType(c.Value)),
                              c.Value));

        ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), static_cast<void*>(native.data())));
        one.Data()->Edit();
        one.Data()->SetFieldData(one.Field(), static_cast<const void*>(native.data()));
        one.Data()->Post();
        EXPECT_TRUE(SameValue(VarIsArray(c.Value) ? one.Stored() : VarAsType(one.Stored(), VarType(c.Value)),
                              c.Value));
        if (c.Type == ftDate) {
            EXPECT_EQ(VarType(one.Stored()), varDate);
        }
    }
}

// The buffer holds the bare pointer; the reference counts stay balanced.
TEST(LumoDataFieldData, InterfacesTravelAsPointers) {
    auto* object = New<TInterfacedObject>();
    InterfacePtr<IInterface> reference(static_cast<IInterface*>(object));
    {
        TOneField one(ftInterface, 0, Variant(reference));
        TValueBuffer buffer(sizeof(IInterface*), 0);
        ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), buffer));
        EXPECT_EQ(TDBBitConverter::UnsafeInTo<IInterface*>(buffer), reference.Get());
        one.WriteBack(buffer, true);
        EXPECT_EQ(VarType(one.Stored()), varUnknown);
        EXPECT_EQ(one.Stored().AsInterface(), reference);
    }
    EXPECT_EQ(object->RefCount(), 1);
}

// The pointer form hands over a reference of the caller's own, which the caller releases.
TEST(LumoDataFieldData, ThePointerFormHandsOverACountedInterface) {
    auto* object = New<TInterfacedObject>();
    InterfacePtr<IInterface> reference(static_cast<IInterface*>(object));
    {
        TOneField one(ftInterface, 0, Variant(reference));
        ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), nullptr));  // the row's value is fetched and kept
        Integer held = object->RefCount();
        IInterface* received = nullptr;
        ASSERT_TRUE(one.Data()->GetFieldData(one.Field(), static_cast<void*>(&received)));
        EXPECT_EQ(received, reference.Get());
        EXPECT_EQ(object->RefCount(), held + 1);
        InterfacePtr<IInterface>::Adopt(received);  // released here
    }
    EXPECT_EQ(object->RefCount(), 1);
}

TEST(LumoDataFieldData, ReadingWithoutABufferFetchesAndCaches) {
    TOneField one(ftInteger, 0, 5);
    EXPECT_TRUE(one.Data()->GetFieldData(one.Field(), nullptr));
    TValueBuffer none;
    EXPECT_TRUE(one.Data()->GetFieldData(one.Field(), none));
    EXPECT_EQ(one.Field()->GetAsInteger(), 5);
    EXPECT_EQ(one.Source().Gets, 1);
}

TEST(LumoDataFieldData, WithoutARecordEveryFieldIsNullAndNothingIsAsked) {
    TOneField one(ftInteger, 0, 5);
    one.Data()->Close();
    one.Source().Rows.clear();
    one.Data()->Open();
    EXPECT_TRUE(one.Field()->GetIsNull());
    EXPECT_EQ(one.Source().Gets, 0);
}

TEST(LumoDataFieldData, UnsupportedTypesFailOnlyForPresentValues) {
    TRowSource source({"Address"});
    source.AddRow({Null()});
    source.AddRow({"somewhere"});
    auto* data = New<TLumoData>(nullptr);
    data->SetName("Data1");
    TFieldDef* address = data->GetFieldDefs()->Add("Address", ftADT);
    address->AddChild()->SetName("Street");
    address->GetChildDefs()->GetItem(0)->SetDataType(ftString);
    source.Attach(data);
    data->Open();
    TField* field = data->FieldByName("Address");
    TValueBuffer buffer(16, 0);
    EXPECT_FALSE(data->GetFieldData(field, buffer));
    data->Next();
    EXPECT_TRUE(data->GetFieldData(field, nullptr));
    try {
        data->GetFieldData(field, buffer);
        ADD_FAILURE();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Data1: Unsupported field type (ADT) in field Address");
    }
    data->Edit();
    try {
        data->SetFieldData(field, buffer);
        ADD_FAILURE();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Unsupported field type (ADT) in field Address");
    }
    data->Cancel();
    data->Free();
}

TEST(LumoDataFieldData, WritesAreRefusedOutsideEditingAndOnReadOnlyFields) {
    TOneField one(ftInteger, 0, 5);
    try {
        one.Field()->SetAsInteger(6);
        ADD_FAILURE();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Data1: Dataset not in edit or insert mode");
    }
    one.Field()->SetReadOnly(true);
    one.Data()->Edit();
    try {
        one.Data()->SetFieldData(one.Field(), BytesOf(Integer{6}));
        ADD_FAILURE();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'F' cannot be modified");
    }
    one.Data()->Post();
    EXPECT_TRUE(VarSameValue(one.Stored(), 5));
}

TEST(LumoDataFieldData, ReadOnlyFieldsCanBeWrittenWhileFiltering) {
    TOneField one(ftInteger, 0, 5);
    one.Field()->SetReadOnly(true);
    auto rewrite = [](TDataSet* DataSet, bool&) { DataSet->FieldByName("F")->SetAsInteger(9); };
    one.Data()->OnFilterRecord = HandlerOf(rewrite);
    THookScope hook;
    one.Data()->SetFiltered(true);
    one.Data()->First();
    EXPECT_EQ(THookScope::Calls, 0);
    EXPECT_EQ(one.Field()->GetAsInteger(), 9);
}

TEST(LumoDataFieldData, ValidationThatFailsLeavesTheValueAndTheSourceAlone) {
    TOneField one(ftInteger, 0, 5);
    auto refuse = [](TField*) { throw Exception("refused"); };
    one.Field()->OnValidate = HandlerOf(refuse);
    one.Data()->Edit();
    EXPECT_THROW(one.Field()->SetAsInteger(6), Exception);
    EXPECT_EQ(one.Field()->GetAsInteger(), 5);
    one.Data()->Post();
    EXPECT_TRUE(one.Source().Log.empty());
}

TEST(LumoDataFieldData, ErrorsOfTheSourceAndOfConversionsLeaveTheCacheRight) {
    TOneField one(ftInteger, 0, "not a number");
    bool fail = true;
    auto get = [&](TDataSet* DataSet, Integer Index, TField* Field, Variant& Data) {
        if (fail) throw Exception("source down");
        one.Source().Get(DataSet, Index, Field, Data);
    };
    one.Data()->SetOnGetFieldData(HandlerOf(get));
    EXPECT_THROW(one.Field()->GetAsInteger(), Exception);
    fail = false;
    EXPECT_THROW(one.Field()->GetAsInteger(), EVariantTypeCastError);  // asked again: the slot stayed empty
    EXPECT_THROW(one.Field()->GetAsInteger(), EVariantTypeCastError);  // the bad value stays cached
    EXPECT_EQ(one.Source().Gets, 1);
}

// Calculated values written while a fetch computes them are quiet.
TEST(LumoDataFieldData, OnlyEditingWritesSendTheFieldChange) {
    TRowSource source({"Id"});
    source.AddRow({1});
    auto* data = New<TLumoData>(nullptr);
    TField* id = data->AddDataField("Id", ftInteger, 0);
    TField* twice = data->AddCalcField("Twice", ftInteger, 0);
    std::vector<String> changes;
    auto changed = [&](TField* Sender) { changes.push_back(Sender->GetFieldName()); };
    id->OnChange = HandlerOf(changed);
    twice->OnChange = HandlerOf(changed);
    auto calc = [&](TDataSet*) { twice->SetAsInteger(id->GetAsInteger() * 2); };
    data->OnCalcFields = HandlerOf(calc);
    source.Attach(data);
    source.AddRow({2});
    data->Open();
    data->Next();
    EXPECT_EQ(twice->GetAsInteger(), 4);
    EXPECT_TRUE(changes.empty());
    data->Edit();
    id->SetAsInteger(4);
    EXPECT_EQ(changes.back(), "Id");
    EXPECT_EQ(twice->GetAsInteger(), 8);
    data->Free();
}

}  // namespace
}  // namespace lumo::test
