/*
 * Checks how a Variant stores, copies, converts, compares and calculates, and how the interface
 * references and text storage behind it are counted. Many tests are tables whose rows pair a value
 * with the type code, text or letters expected of it, and a loop names the failing row.
 * Conversions and comparisons read process-wide settings (the null rules and the number and date
 * formats), so tests that change them run on a fixture that puts them back. The lifetime tests
 * count destroyed objects in a shared static, which each of them sets to zero before it makes any
 * object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "lumo/platform/rtl/Variants.h"

using namespace platform;

namespace {

// Restores the process-wide settings that a test changes.
class VariantSettings : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed assertion too, so a changed separator or null rule can't
    // leak into the next test. A test that changes a further global setting has to add it here.
    void TearDown() override {
        NullStrictConvert = true;
        NullEqualityRule = TNullCompareRule::ncrLoose;
        NullMagnitudeRule = TNullCompareRule::ncrLoose;
        FormatSettings = TFormatSettings::Invariant();
    }
};

// Gives the message of the expected exception type E, which the caller names while F is deduced.
// Without an exception the returned text matches no expected message, so the comparison fails
// readably; an exception of another type passes through and fails the test itself.
template <class E, class F> std::string MessageOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "no exception";
}

// An interfaced object that also answers to IDispatch and counts its destructions. The counter is
// shared with derived classes and keeps its value between tests, so a test must reset it before
// reading it.
class TCounted : public TInterfacedObject, public IDispatch {
    LUMO_CLASS(TCounted, TInterfacedObject)
public:
    void Destroy() override {
        ++Destroyed;
        inherited::Destroy();
    }
    static inline int Destroyed = 0;

protected:
    void* GetInterface(const TGUID& iid) override {
        // The result is a void pointer, so the cast has to pick the IDispatch base here: with two
        // bases its address can differ from that of the object, and a plain "this" would then be
        // read as the wrong interface.
        if (iid == IDispatch::IID) return static_cast<IDispatch*>(this);
        return inherited::GetInterface(iid);
    }
};

// Adds no interface of its own, so a query for IDispatch fails. It is the counterpart to TCounted
// in the tests of failing casts.
class TPlain : public TInterfacedObject {
    LUMO_CLASS(TPlain, TInterfacedObject)
};

// Takes and drops a reference to itself while it is being made.
class TSelfReferencing : public TCounted {
    LUMO_CLASS(TSelfReferencing, TCounted)
public:
    void Create() override {
        inherited::Create();
        // The count goes up here and down again at the closing brace, while New is still at work.
        // If that release counted as the last one, New would return a pointer to a freed object.
        InterfacePtr<IInterface> self(static_cast<IDispatch*>(this));
    }
};

} // namespace

TEST(VariantStorage, EachCppTypeGivesItsTypeCode) {
    struct Case {
        Variant Value;
        TVarType Type;
        const char* Text;
    };
    // The C++ type of each initializer picks the type code, so the braces matter: a bare 1 is an
    // Integer, while Byte{1} is a Byte, and 1.5f is a Single where 1.5 is a Double. A nil
    // interface still keeps its interface type.
    std::vector<Case> cases{
        {Unassigned(), varEmpty, "Empty"},
        {Null(), varNull, "Null"},
        {true, varBoolean, "Boolean"},
        {ShortInt{-1}, varShortInt, "ShortInt"},
        {Byte{1}, varByte, "Byte"},
        {SmallInt{-1}, varSmallint, "Smallint"},
        {Word{1}, varWord, "Word"},
        {1, varInteger, "Integer"},
        {LongWord{1}, varLongWord, "LongWord"},
        {Int64{1}, varInt64, "Int64"},
        {UInt64{1}, varUInt64, "UInt64"},
        {1.5f, varSingle, "Single"},
        {1.5, varDouble, "Double"},
        {Currency::FromInt(1), varCurrency, "Currency"},
        {VarFromDateTime(1), varDate, "Date"},
        {"text", varUString, "UnicodeString"},
        {AnsiString("text"), varString, "String"},
        {u"text", varOleStr, "OleStr"},
        {VarAsError(5), varError, "Error"},
        {InterfacePtr<IInterface>(), varUnknown, "Unknown"},
        {InterfacePtr<IDispatch>(), varDispatch, "Dispatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(VarType(c.Value), c.Type);
        EXPECT_EQ(VarTypeAsText(c.Type), c.Text);
        Variant copy = c.Value;
        EXPECT_EQ(VarType(copy), c.Type);
        Variant moved = std::move(copy);
        EXPECT_EQ(VarType(moved), c.Type);
        // Reads the moved-from variant on purpose: a move must leave the source Empty, not merely
        // in some valid state, so that it no longer owns the text or reference it gave away.
        EXPECT_TRUE(VarIsEmpty(copy));
    }
    // The array flag is combined with the element type by a bitwise or, and the name puts "Array"
    // in front of the element's name.
    EXPECT_EQ(VarTypeAsText(varByte | varArray), "Array Byte");
    // A code without a name comes back as a dollar sign and four hexadecimal digits instead of
    // raising.
    EXPECT_EQ(VarTypeAsText(0x0FFE), "$0FFE");
}

TEST(VariantStorage, CopiesKeepTheirValuesWhenTheOriginalChanges) {
    Variant text = String("first");
    Variant copy = text;
    text = 5;
    EXPECT_EQ(copy.AsString(), "first");
    const Variant& same = copy;
    copy = same;  // self-assignment keeps the value
    EXPECT_EQ(copy.AsString(), "first");
    // Moves over a variant that still holds text, so the assignment has to release the old text
    // and take over the type as well as the value.
    copy = std::move(text);
    EXPECT_EQ(copy.AsInteger(), 5);
    EXPECT_EQ(AnsiString(Variant(AnsiString("ansi")).AsAnsiString()).Bytes(), "ansi");
    EXPECT_EQ(Variant(u"wide").AsWideString(), u"wide");
}

TEST(VariantStorage, InterfaceVariantsHoldAReference) {
    TCounted::Destroyed = 0;
    {
        InterfacePtr<IDispatch> dispatch(New<TCounted>());
        Variant v = dispatch;
        // AsInterface gives a plain IInterface, so the new variant is of type Unknown although the
        // object behind it also supports IDispatch.
        Variant unknown = v.AsInterface();
        // Drops the pointer that first owned the object. Both variants must hold references of
        // their own, or the count would reach zero here and the casts below would use a freed
        // object.
        dispatch = nullptr;
        EXPECT_EQ(TCounted::Destroyed, 0);
        EXPECT_EQ(VarType(unknown), varUnknown);
        EXPECT_TRUE(unknown.AsDispatch()); // found through QueryInterface
        EXPECT_EQ(v.AsDispatch().Get(), unknown.AsDispatch().Get());
    }
    // Both variants ended with the block. A count of 0 would mean a leaked reference, and 2 a
    // double release.
    EXPECT_EQ(TCounted::Destroyed, 1);

    Variant plain = InterfacePtr<IInterface>(New<TPlain>());
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([&] { plain.AsDispatch(); }),
              "Could not convert variant of type (Unknown) into type (Dispatch)");
    EXPECT_THROW(Variant(5).AsInterface(), EVariantTypeCastError);
    // An Empty variant converts to a nil interface, unlike the number above, which raises.
    EXPECT_FALSE(Unassigned().AsInterface());
}

TEST(InterfacedObject, TheLastReferenceFreesTheObject) {
    TCounted::Destroyed = 0;
    // The raw pointer holds no reference. The object lives on with a count of 0 until the first
    // InterfacePtr takes it and the last one lets it go.
    TCounted* object = New<TSelfReferencing>();
    EXPECT_EQ(TCounted::Destroyed, 0); // the reference taken in Create did not free it
    EXPECT_EQ(object->RefCount(), 0);
    {
        IDispatch* dispatch = object;  // apart: GCC 12 under the sanitizers misreads the two casts in one
        InterfacePtr<IInterface> first(dispatch);
        InterfacePtr<IDispatch> second = Supports<IDispatch>(first.Get());
        // The pointers have different interface types but share one count, so the query must have
        // added a reference to the same object.
        EXPECT_EQ(object->RefCount(), 2);
        // The temporary pointer lives to the end of the full expression, so the TPlain object
        // exists during the query and is freed right after it.
        EXPECT_FALSE(Supports<IDispatch>(InterfacePtr<IInterface>(New<TPlain>()).Get()));
        EXPECT_FALSE(Supports<IDispatch>(nullptr));
    }
    EXPECT_EQ(TCounted::Destroyed, 1);
}

TEST(VariantStorage, TypeTests) {
    struct Case {
        Variant Value;
        const char* Name;
        // Clear, Null, Empty, Array, Str, Ordinal, Float, Numeric
        std::string Expected;
    };
    // The less obvious rows: Null is not clear, but a nil interface is, without being empty. A
    // Boolean counts as ordinal and numeric. Currency counts as a float, while a date is neither
    // float nor numeric.
    std::vector<Case> cases{
        {Unassigned(), "Unassigned", "TFTFFFFF"},
        {Null(), "Null", "FTFFFFFF"},
        {InterfacePtr<IInterface>(), "nil interface", "TFFFFFFF"},
        {true, "Boolean", "FFFFFTFT"},
        {Byte{1}, "Byte", "FFFFFTFT"},
        {UInt64{1}, "UInt64", "FFFFFTFT"},
        {1.5, "Double", "FFFFFFTT"},
        {Currency::FromInt(1), "Currency", "FFFFFFTT"},
        {VarFromDateTime(1), "Date", "FFFFFFFF"},
        {"a", "UnicodeString", "FFFFTFFF"},
        {AnsiString("a"), "String", "FFFFTFFF"},
        {u"a", "OleStr", "FFFFTFFF"},
        {VarArrayOf({1}), "Array", "FFFTFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string actual;
        // The calls must stay in the order of the letters in Expected, since each adds one letter
        // by position.
        for (bool b : {VarIsClear(c.Value), VarIsNull(c.Value), VarIsEmpty(c.Value), VarIsArray(c.Value),
                       VarIsStr(c.Value), VarIsOrdinal(c.Value), VarIsFloat(c.Value), VarIsNumeric(c.Value)})
            actual += b ? 'T' : 'F';
        EXPECT_EQ(actual, c.Expected);
    }
}

TEST_F(VariantSettings, NumbersConvertByThePlatformsRules) {
    // Booleans are -1 and 0; floats and currency round half to even; wider integers wrap.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(false).AsInt64(), 0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(-2.5).AsInt64(), -2);
    // Currency is kept in ten-thousandths, so 25000 is 2.5 and goes to the even 2, while -35000
    // below is -3.5 and goes to -4.
    EXPECT_EQ(Variant(Currency::FromScaled(25000)).AsInteger(), 2);
    EXPECT_EQ(Variant(Currency::FromScaled(-35000)).AsInteger(), -4);
    // Only the low 32 bits survive: 0x100000005 is 2^32 + 5, which leaves 5.
    EXPECT_EQ(Variant(Int64{0x100000005}).AsInteger(), 5);
    EXPECT_EQ(Variant(UInt64{18446744073709551615u}).AsUInt64(), 18446744073709551615u);
    EXPECT_EQ(Variant(Currency::FromScaled(15000)).AsDouble(), 1.5);
    // The fifth decimal decides the rounding: 1.23456789 is 12345.6789 ten-thousandths, so 12346
    // is stored.
    EXPECT_EQ(Variant(1.23456789).AsCurrency(), Currency::FromScaled(12346));
    EXPECT_EQ(Variant(7).AsCurrency(), Currency::FromInt(7));
    EXPECT_TRUE(Variant(0.5).AsBoolean());
    EXPECT_FALSE(Variant(Byte{0}).AsBoolean());
    EXPECT_EQ(Variant(Unassigned()).AsDouble(), 0);
    // A float beyond the target's range raises, whereas the integer above that was too wide
    // wrapped silently.
    EXPECT_THROW(Variant(1e300).AsInt64(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantOverflowError);
    EXPECT_THROW(Variant(VarAsError(1)).AsInteger(), EVariantTypeCastError);
}

TEST_F(VariantSettings, TextConvertsBothWays) {
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(false).AsString(), "False");
    EXPECT_EQ(Variant(-42).AsString(), "-42");
    EXPECT_EQ(Variant(UInt64{18446744073709551615u}).AsString(), "18446744073709551615");
    EXPECT_EQ(Variant(1.5).AsString(), "1.5");
    EXPECT_EQ(Variant(Currency::FromScaled(25000)).AsString(), "2.5");
    // The expected text comes from DateToStr, so the row doesn't depend on the date format in
    // force. A date without a time part prints no time.
    EXPECT_EQ(VarFromDateTime(EncodeDate(2024, 2, 29)).AsString(), DateToStr(EncodeDate(2024, 2, 29)));
    EXPECT_EQ(VarFromDateTime(0.5).AsString(), TimeToStr(0.5)); // no date part: the time alone

    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(u"-7").AsInt64(), -7);
    // The thousand separator is accepted when reading, though the conversions to text above don't
    // write one.
    EXPECT_EQ(Variant("1,234.5").AsDouble(), 1234.5);
    EXPECT_EQ(Variant(AnsiString("2.25")).AsCurrency(), Currency::FromScaled(22500));
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_EQ(Variant(DateTimeToStr(EncodeDate(2001, 2, 3))).AsDateTime(), EncodeDate(2001, 2, 3));
    // Text is stricter than a number: the Double 1.5 would be rounded to 2, but the text "1.5" is
    // not an integer and raises. The message names the source type, so the OleStr case below reads
    // differently.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant("1.5").AsInteger(); }),
              "Could not convert variant of type (UnicodeString) into type (Integer)");
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant(u"abc").AsDouble(); }),
              "Could not convert variant of type (OleStr) into type (Double)");
    EXPECT_THROW(Variant(AnsiString("yes?")).AsBoolean(), EVariantTypeCastError);

    // Swaps both separators together. With the decimal separator alone changed, the comma would
    // stand for both.
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
    EXPECT_EQ(Variant("2,5").AsDouble(), 2.5);
}

TEST_F(VariantSettings, NullConvertsOnlyWhenNotStrict) {
    Variant null = Null();
    // Relies on strict conversion being on when the test starts, which the fixture's TearDown
    // ensures for later tests.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([&] { null.AsInteger(); }),
              "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([&] { null.AsString(); }),
              "Could not convert variant of type (Null) into type (UnicodeString)");
    EXPECT_THROW(null.AsDateTime(), EVariantTypeCastError);
    // The VarToStr family doesn't follow the strict rule: it gives the empty text or the caller's
    // default where AsString raises.
    EXPECT_EQ(VarToStr(null), "");
    EXPECT_EQ(VarToStrDef(null, "none"), "none");
    EXPECT_EQ(VarToWideStr(null), u"");

    // With the rule off, Null reads as the zero value of the type asked for: 0, False or an empty
    // text.
    NullStrictConvert = false;
    EXPECT_EQ(null.AsInteger(), 0);
    EXPECT_EQ(null.AsDouble(), 0);
    EXPECT_FALSE(null.AsBoolean());
    EXPECT_EQ(null.AsString(), "");
    EXPECT_EQ(null.AsAnsiString().Bytes(), "");
    EXPECT_EQ(null.AsWideString(), u"");
    EXPECT_EQ(VarType(VarAsType(null, varInteger)), varInteger);
}

TEST_F(VariantSettings, VarAsTypeGivesTheRequestedType) {
    struct Case {
        Variant Value;
        TVarType Type;
        std::string Text; // VarToStr of the result
    };
    // Numbers are cut to the width of the target: 300 as a Byte is 300 - 256 = 44, and -1 as a
    // Word is 65535. The Double 1.5 rounds to the even 2. Text is read as a number first where
    // needed, so "-1" becomes True. Asking for Empty or Null drops the value.
    std::vector<Case> cases{
        {"12", varSmallint, "12"},
        {1.5, varInteger, "2"},
        {300, varByte, "44"},
        {-1, varWord, "65535"},
        {-1, varLongWord, "4294967295"},
        {"-3", varShortInt, "-3"},
        {2, varDouble, "2"},
        {0.25, varSingle, "0.25"},
        {3, varCurrency, "3"},
        {true, varUString, "True"},
        {"True", varBoolean, "True"},
        {"-1", varBoolean, "True"},
        {7, varOleStr, "7"},
        {7, varString, "7"},
        {UInt64{5}, varInt64, "5"},
        {5, varUInt64, "5"},
        {1, varEmpty, ""},
        {1, varNull, ""},
        {2.0, varDate, DateToStr(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VarToStr(c.Value) + " as " + VarTypeAsText(c.Type));
        Variant result = VarAsType(c.Value, c.Type);
        EXPECT_EQ(VarType(result), c.Type);
        EXPECT_EQ(VarToStr(result), c.Text);
    }
    // An array doesn't convert to a single value, even with just one element. Its type name shows
    // that VarArrayOf makes an array of variants.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { VarAsType(VarArrayOf({1}), varInteger); }),
              "Could not convert variant of type (Array Variant) into type (Integer)");
    EXPECT_THROW(VarAsType(1, 0x0FFE), EVariantTypeCastError);
}

// Comparison results as Free Pascal's variants unit gives them (tests/platform/rtl/fpc/VariantRules.pas):
// the outcomes of =, <>, < and >, X where the operator raises.
TEST_F(VariantSettings, ComparisonsFollowThePlatformsRules) {
    struct Case {
        const char* Name;
        Variant A, B;
        std::string Expected;
    };
    // The type pair decides how values meet. 5 equals True because both are compared as Booleans;
    // as numbers, 5 and -1 would differ. The text '10' is above the number 9, but below the text
    // '9', since there '1' sorts before '9'. Under the loose rules Empty and Null are equal to
    // themselves, and Null is below 1.
    std::vector<Case> cases{
        {"Empty,0", Unassigned(), 0, "FTTF"},
        {"Empty,Empty", Unassigned(), Unassigned(), "TFFF"},
        {"Empty,Null", Unassigned(), Null(), "FTTF"},
        {"Null,Null", Null(), Null(), "TFFF"},
        {"Null,1", Null(), 1, "FTTF"},
        {"1,Null", 1, Null(), "FTFT"},
        {"5,True", 5, true, "TFFF"},
        {"True,'True'", true, AnsiString("True"), "TFFF"},
        {"'10',9", AnsiString("10"), 9, "FTFT"},
        {"'10','9'", AnsiString("10"), AnsiString("9"), "FTTF"},
        {"'a','A'", AnsiString("a"), AnsiString("A"), "FTFT"},
        {"1.5,1", 1.5, 1, "FTFT"},
        {"Currency 1.5,1.5", Currency::FromScaled(15000), 1.5, "TFFF"},
        {"UnicodeString,OleStr", "abc", u"abc", "TFFF"},
        {"Int64,Double", Int64{3}, 2.5, "FTFT"},
        {"Date,Integer", VarFromDateTime(2), 2, "TFFF"},
    };
    auto outcomes = [](const Variant& a, const Variant& b) {
        std::string result;
        // The unary plus turns each lambda into a plain function pointer. Without it the four
        // lambdas would have four different types, and the list could not be deduced.
        for (auto op : {+[](const Variant&x, const Variant&y) { return x == y; },
                        +[](const Variant&x, const Variant&y) { return x != y; },
                        +[](const Variant&x, const Variant&y) { return x < y; },
                        +[](const Variant&x, const Variant&y) { return x > y; }}) {
            try {
                result += op(a, b) ? 'T' : 'F';
            } catch (const EVariantError&) {
                // The exception is caught per operator, so one that raises doesn't hide the
                // results of the others.
                result += 'X';
            }
        }
        return result;
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomes(c.A, c.B), c.Expected) << c.Name;

    // Under the strict rule Null isn't even equal to itself, so = gives False and <> gives True.
    NullEqualityRule = TNullCompareRule::ncrStrict;
    EXPECT_EQ(outcomes(Null(), Null()), "FTFF");
    // The equality rule governs only = and <>, which now raise. The magnitude rule is still loose,
    // so Null stays below 1 and < and > give T and F.
    NullEqualityRule = TNullCompareRule::ncrError;
    EXPECT_EQ(outcomes(Null(), 1), "XXTF");
    // Equality goes back to loose first, so that the letters below show the effect of the
    // magnitude rule alone.
    NullEqualityRule = TNullCompareRule::ncrLoose;
    NullMagnitudeRule = TNullCompareRule::ncrError;
    EXPECT_EQ(outcomes(Null(), 1), "FTXX");
    NullMagnitudeRule = TNullCompareRule::ncrStrict;
    EXPECT_EQ(outcomes(Null(), 1), "FTFF");

    EXPECT_TRUE(Variant(2) <= Variant(2.0));
    // A number beside a numeric text is compared as a number: 3 against 2.
    EXPECT_TRUE(Variant(3) >= Variant("2"));
    // Arrays have no comparison, not even with an equal array, so the operator raises instead of
    // answering False.
    EXPECT_THROW((void)(VarArrayOf({1}) == VarArrayOf({1})), EVariantInvalidOpError);
}

TEST(VariantCompare, SameValueMatchesUnassignedAndNullOnlyWithThemselves) {
    EXPECT_TRUE(VarSameValue(Unassigned(), Unassigned()));
    EXPECT_TRUE(VarSameValue(Null(), Null()));
    EXPECT_FALSE(VarSameValue(Unassigned(), Null()));
    EXPECT_FALSE(VarSameValue(Unassigned(), 0));
    EXPECT_FALSE(VarSameValue(0, Unassigned()));
    // Null and the empty text print alike through VarToStr but are different values here.
    // Unassigned is kept apart from 0 in the same way.
    EXPECT_FALSE(VarSameValue(Null(), ""));
    // Apart from Unassigned and Null, values of different types may match, here a number and its
    // text.
    EXPECT_TRUE(VarSameValue(1, "1"));
    EXPECT_FALSE(VarSameValue(1, 2));
}

// Results as Free Pascal's variants unit gives them (tests/platform/rtl/fpc/VariantRules.pas).
TEST(VariantArithmetic, OperandsMeetInTheirCommonType) {
    struct Case {
        const char* Name;
        Variant Result;
        TVarType Type;
        std::string Text;
    };
    Variant a = AnsiString("a");
    // The sums are worked out while the table is built, so one that raises ends the test before a
    // row is named. Null and Empty swallow the other operand. Integer sums widen when needed:
    // 2147483647 + 1 becomes an Int64. True counts as -1, so True + 1 is 0. A slash between
    // integers gives a Double, and a date minus a date is a plain number of days.
    std::vector<Case> cases{
        {"'a'+Null", a + Null(), varNull, ""},
        {"Null+'a'", Null() + a, varNull, ""},
        {"'a'+Empty", a + Unassigned(), varEmpty, ""},
        {"Empty+1", Unassigned() + 1, varEmpty, ""},
        {"'a'+'b'", a + AnsiString("b"), varString, "ab"},
        {"UnicodeString+String", Variant("x") + a, varUString, "xa"},
        {"OleStr+String", Variant(u"x") + a, varOleStr, "xa"},
        {"'1'+2", Variant(AnsiString("1")) + 2, varDouble, "3"},
        {"1+2", Variant(1) + 2, varInteger, "3"},
        {"MaxInt+1", Variant(INT_MAX) + 1, varInt64, "2147483648"},
        {"1/2", Variant(1) / 2, varDouble, "0.5"},
        {"3*4", Variant(3) * 4, varInteger, "12"},
        {"5-7", Variant(Int64{5}) - 7, varInt64, "-2"},
        {"True+1", Variant(true) + 1, varInteger, "0"},
        {"1.5*2", Variant(1.5) * 2, varDouble, "3"},
        {"Currency+1", Variant(Currency::FromScaled(15000)) + 1, varCurrency, "2.5"},
        {"Currency/2", Variant(Currency::FromScaled(15000)) / 2, varCurrency, "0.75"},
        {"Date-Date", VarFromDateTime(2) - VarFromDateTime(1), varDouble, "1"},
        {"Date+1", VarFromDateTime(2) + 1, varDate, DateToStr(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(VarType(c.Result), c.Type);
        EXPECT_EQ(VarToStr(c.Result), c.Text);
    }
    // Int64 has no wider integer type to grow into, so the overflow raises instead of wrapping or
    // turning into a Double.
    EXPECT_THROW(Variant(INT64_MAX) + Variant(Int64{1}), EVariantOverflowError);
    EXPECT_THROW(Variant(Currency::FromInt(1)) / 0, EZeroDivide);
    EXPECT_THROW(Variant(VarAsError(1)) + 1, EVariantInvalidOpError);
}

TEST(VariantText, StringValueReadsInPlaceAndUniqueStringValueWritesOnlyThisCopy) {
    Variant wide(WideString(u"abc"));
    Variant copy = wide;
    // Stops the test on a null pointer, because the lines below read through the result.
    ASSERT_NE(wide.StringValue<WideString>(), nullptr);
    EXPECT_EQ(wide.StringValue<WideString>(), copy.StringValue<WideString>());  // shared, not copied
    // Asking for another text type gives null and converts nothing, so a caller must ask for the
    // type that is stored.
    EXPECT_EQ(wide.StringValue<String>(), nullptr);

    // The text is shared with copy at this point, so it has to be split off before the write;
    // otherwise the appended letter would show up in copy too.
    wide.UniqueStringValue<WideString>()->append(u"d");
    EXPECT_EQ(*wide.StringValue<WideString>(), u"abcd");
    EXPECT_EQ(*copy.StringValue<WideString>(), u"abc");
    EXPECT_EQ(Variant(AnsiString("x")).StringValue<AnsiString>()->Bytes(), "x");
    EXPECT_EQ(Variant(1).UniqueStringValue<String>(), nullptr);
}

// A released text's storage may serve the next text variant: the new variant holds only its own
// text, and a text that another copy still holds is never handed on.
TEST(VariantText, ReleasedTextStorageServesTheNextTextAlone) {
    { Variant released(String("old")); }
    Variant next(String("new"));
    Variant copy = next;
    { Variant dropped = copy; }  // the copies' count stays right after reuse
    copy.Clear();
    // Clearing copy gave up one reference, but next still holds the text. Had the count been one
    // too low, later would have taken over storage that is still in use and changed next.
    Variant later(String("later"));
    EXPECT_EQ(*next.StringValue<String>(), "new");
    EXPECT_EQ(*later.StringValue<String>(), "later");
    EXPECT_NE(next.StringValue<String>(), later.StringValue<String>());

    { Variant longText(String(100, 'x')); }
    // Reused storage must take the new length as well: nothing of the 100 old letters may remain
    // behind the five new ones.
    EXPECT_EQ(*Variant(String("short")).StringValue<String>(), "short");
    // A released line's storage takes a shorter text, and gives way to a longer one moved in.
    { Variant line(String(40, 'm')); }
    EXPECT_EQ(*Variant(String("after a line")).StringValue<String>(), "after a line");
    { Variant line(String(40, 'm')); }
    // The text of 50 letters is longer than the 40 released just before, so it can't rely on the
    // room in the old storage.
    EXPECT_EQ(*Variant(String(50, 'n')).StringValue<String>(), String(50, 'n'));
}

// Every thread keeps its own released text storage and gives it back when it ends.
TEST(VariantText, ThreadsMakeAndReleaseTextsOnTheirOwn) {
    std::vector<std::thread> threads;
    // Shared by all the threads, hence atomic. They only count mismatches, and the test makes its
    // one check after they have ended.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            // Declared outside the loop, so each assignment releases the text of the round before
            // and its storage can be taken up again.
            Variant kept;
            for (int i = 0; i < 1000; ++i) {
                // The thread number is part of the text, as in "2:17", so a text that strayed in
                // from another thread would be noticed.
                String text = std::to_string(t) + ":" + std::to_string(i);
                kept = Variant(text);
                if (*kept.StringValue<String>() != text) ++wrong;
            }
        });
    // Must come before the check: joining makes the count final, and a std::thread destroyed while
    // still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}
