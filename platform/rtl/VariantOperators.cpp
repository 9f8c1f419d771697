// Comparison and arithmetic of variants: both operands go to their common type first.
#include <array>
#include <cmath>

#include "lumo/platform/rtl/VariantData.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

namespace {

// The kinds that the common-type tables are written in; Complex stands for errors, interfaces,
// arrays and custom types.
enum Kind {
    // The order is the row and column order of CompareKind and ArithmeticKind, which are indexed
    // by these values. A kind that is moved or inserted shifts the lookups after it unless both
    // tables change with it.
    kEmpty,
    kComplex,
    kLongInt,
    kBoolean,
    kFloat,
    kDate,
    kCurrency,
    kInt64,
    kNull,
    kWideStr,
    kString
};

// Array types carry the varArray bit beside their element type, so they match no case and end as
// kComplex, like error, interface and custom types.
Kind KindOf(TVarType type) {
    switch (type) {
    case varEmpty:
        return kEmpty;
    case varNull:
        return kNull;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
        return kLongInt;
    // The upper half of LongWord does not fit a signed 32-bit integer, so it is grouped with the
    // 64-bit types.
    case varLongWord:
    case varInt64:
    case varUInt64:
        return kInt64;
    case varSingle:
    case varDouble:
        return kFloat;
    case varCurrency:
        return kCurrency;
    case varDate:
        return kDate;
    case varBoolean:
        return kBoolean;
    case varOleStr:
        return kWideStr;
    case varString:
    case varUString:
        return kString;
    default:
        return kComplex;
    }
}

constexpr Kind E = kEmpty, X = kComplex, I = kLongInt, B = kBoolean, F = kFloat, D = kDate, C = kCurrency,
               L = kInt64, N = kNull, W = kWideStr, S = kString;

// The platform's tables: the type in which two operands meet, for comparison and for arithmetic.
constexpr std::array<std::array<Kind, 11>, 11> CompareKind{{
    //     E  X  I  B  F  D  C  L  N  W  S
    /*E*/ {E, X, E, E, E, E, E, E, E, E, E},
    /*X*/ {X, X, X, X, X, X, X, X, X, X, X},
    /*I*/ {E, X, I, B, F, D, C, L, N, F, F},
    /*B*/ {E, X, I, B, F, D, C, L, N, W, S},
    /*F*/ {E, X, F, F, F, D, C, F, N, F, F},
    /*D*/ {E, X, D, D, D, D, D, D, N, D, D},
    /*C*/ {E, X, C, C, C, D, C, C, N, C, C},
    /*L*/ {E, X, L, L, F, D, C, L, N, F, F},
    /*N*/ {E, X, N, N, N, N, N, N, N, N, N},
    /*W*/ {E, X, F, W, F, D, C, F, N, W, W},
    /*S*/ {E, X, F, S, F, D, C, F, N, W, S},
}};

// Differs from CompareKind only where a Boolean meets text: comparison then works on strings,
// arithmetic on numbers. True + "5" looks up kBoolean, goes to FloatOp and gives -1 + 5 = 4, while
// True = "True" looks up kString and compares two texts.
constexpr std::array<std::array<Kind, 11>, 11> ArithmeticKind{{
    //     E  X  I  B  F  D  C  L  N  W  S
    /*E*/ {E, X, E, E, E, E, E, E, E, E, E},
    /*X*/ {X, X, X, X, X, X, X, X, X, X, X},
    /*I*/ {E, X, I, B, F, D, C, L, N, F, F},
    /*B*/ {E, X, I, B, F, D, C, L, N, B, B},
    /*F*/ {E, X, F, F, F, D, C, F, N, F, F},
    /*D*/ {E, X, D, D, D, D, D, D, N, D, D},
    /*C*/ {E, X, C, C, C, D, C, C, N, C, C},
    /*L*/ {E, X, L, L, F, D, C, L, N, F, F},
    /*N*/ {E, X, N, N, N, N, N, N, N, N, N},
    /*W*/ {E, X, F, B, F, D, C, F, N, W, W},
    /*S*/ {E, X, F, B, F, D, C, F, N, W, S},
}};

// <> is the negation of =, as the platform's compiler makes it.
enum class Op { Eq, Lt, Le, Gt, Ge };

// Uses only <, because a subtraction could overflow for integers far apart. A NaN would come out
// as 0, equal to everything, which is why floats go through CompareFloat.
int Sign(auto a, auto b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Equality of floats never orders, so NaN stays unequal to itself.
int CompareFloat(Double a, Double b, Op op) {
    if (a == b) return 0;
    // For Eq the caller only tests for 0, so any other value means unequal.
    return (op == Op::Eq || a < b) ? -1 : 1;
}

// A comparison result that makes op come out as wanted.
int ResultFor(bool wanted, Op op) {
    // Both arrays are indexed by Op in its declaration order and hold values that the matching
    // operator reads as true or false. For Le, -1 passes the test <= 0 and 1 fails it; for Lt, -1
    // passes < 0 and 0 fails it.
    static constexpr std::array<int, 5> whenTrue{0, -1, -1, 1, 1};
    static constexpr std::array<int, 5> whenFalse{-1, 0, 1, 0, -1};
    return (wanted ? whenTrue : whenFalse)[static_cast<int>(op)];
}

[[noreturn]] void InvalidOp() {
    throw EVariantInvalidOpError("Invalid variant operation");
}

[[noreturn]] void InvalidNullOp() {
    throw EVariantInvalidOpError("Invalid NULL variant operation");
}

// Reached when at least one side is Null and the other is neither Empty nor complex, since the
// table sends those pairs elsewhere. Under ncrStrict each operator that gets here is false, even
// Null = Null, so <> becomes true. Under ncrLoose Null equals only Null and sorts below the other
// values.
int CompareNull(Kind left, Kind right, Op op) {
    bool equality = op == Op::Eq;
    switch (equality ? NullEqualityRule : NullMagnitudeRule) {
    case TNullCompareRule::ncrError:
        InvalidNullOp();
    case TNullCompareRule::ncrStrict:
        return ResultFor(false, op);
    case TNullCompareRule::ncrLoose:
        break;
    }
    // At least one kind is kNull here, so equal kinds mean that both sides are Null.
    if (equality) return ResultFor(left == right, op);
    return left == kNull ? (right == kNull ? 0 : -1) : 1;
}

using A = VariantAccess;

// Texts of the same string type compare in place; others as UTF-8 or, with an OleStr, as UTF-16.
int CompareStrings(const Variant& a, const Variant& b) {
    // Shared returns references, so equal types are compared without copying a text, and two
    // AnsiStrings by their bytes without a code page conversion.
    if (a.VType() == b.VType()) {
        if (a.VType() == varUString) return Sign(A::Shared<String>(a).compare(A::Shared<String>(b)), 0);
        if (a.VType() == varString)
            return Sign(A::Shared<AnsiString>(a).Bytes().compare(A::Shared<AnsiString>(b).Bytes()), 0);
    }
    return Sign(a.AsString().compare(b.AsString()), 0);
}

int CompareWide(const Variant& a, const Variant& b) {
    if (a.VType() == varOleStr && b.VType() == varOleStr)
        return Sign(A::Shared<WideString>(a).compare(A::Shared<WideString>(b)), 0);
    return Sign(a.AsWideString().compare(b.AsWideString()), 0);
}

// Errors, interfaces, arrays and custom values: only custom types compare, in their own type.
int CompareComplex(const Variant& a, const Variant& b, Op op) {
    // Null against a complex value lands here and not in CompareNull, so NullEqualityRule and
    // NullMagnitudeRule have no say: Null is unequal to it and sorts first.
    if (VarIsNull(a) || VarIsNull(b)) {
        if (op == Op::Eq) return ResultFor(a.VType() == b.VType(), op);
        return VarIsNull(a) ? (VarIsNull(b) ? 0 : -1) : 1;
    }
    // The custom type of the left operand wins; the right one is asked only if the left has none.
    // The other operand is cast to that type, so Compare receives two values of its own type.
    const TCustomVariantType* custom = FindCustomVariantType(a.VType());
    if (custom == nullptr) custom = FindCustomVariantType(b.VType());
    if (custom == nullptr) InvalidOp();
    TVarType type = custom->VarType();
    return custom->Compare(a.VType() == type ? a : VarAsType(a, type),
                           b.VType() == type ? b : VarAsType(b, type));
}

// Sorting, locating and detail filters compare two values of one type over and over; the commonest
// such pairs are read in place without the kind table.
bool CompareSameType(const Variant& a, const Variant& b, Op op, int& result) {
    switch (a.VType()) {
    case varInteger:
        result = Sign(A::BitsAs<Integer>(a), A::BitsAs<Integer>(b));
        return true;
    case varInt64:
        result = Sign(A::BitsAs<Int64>(a), A::BitsAs<Int64>(b));
        return true;
    case varDouble:
        result = CompareFloat(A::BitsAs<Double>(a), A::BitsAs<Double>(b), op);
        return true;
    case varUString:
    case varString:
        result = CompareStrings(a, b);
        return true;
    case varOleStr:
        result = CompareWide(a, b);
        return true;
    default:
        // The result stays unset here; Compare reads it only after a true return.
        return false;
    }
}

// The returned value answers only the operator named by op, so it can't be reused for another one.
// Operands of different types meet in the kind from the table: Integer 10 against the text "9"
// becomes kFloat and 10 is greater, while the texts "10" and "9" compare by characters and "10" is
// less.
int Compare(const Variant& a, const Variant& b, Op op) {
    if (int result; a.VType() == b.VType() && CompareSameType(a, b, op, result)) return result;
    Kind left = KindOf(a.VType()), right = KindOf(b.VType());
    switch (CompareKind[left][right]) {
    case kEmpty:
        // Empty equals only Empty and sorts below the rest, Null included, because the table gives
        // kEmpty for that pair too.
        return left == kEmpty ? (right == kEmpty ? 0 : -1) : 1;
    case kLongInt:
    case kInt64:
        return Sign(a.AsInt64(), b.AsInt64());
    case kBoolean:
        return Sign(a.AsBoolean(), b.AsBoolean());
    case kFloat:
        return CompareFloat(a.AsDouble(), b.AsDouble(), op);
    case kDate:
        return CompareFloat(a.AsDateTime(), b.AsDateTime(), op);
    case kCurrency:
        return Sign(a.AsCurrency(), b.AsCurrency());
    case kNull:
        return CompareNull(left, right, op);
    case kWideStr:
        return CompareWide(a, b);
    case kString:
        return CompareStrings(a, b);
    case kComplex:
        break;
    }
    return CompareComplex(a, b, op);
}

} // namespace

bool operator==(const Variant& a, const Variant& b) {
    return Compare(a, b, Op::Eq) == 0;
}
// Built on == and not on an Op of its own, so a strict Null rule that makes = false makes <> true.
bool operator!=(const Variant& a, const Variant& b) {
    return !(a == b);
}
// Each ordering operator passes its own Op, since the Null rules and NaN can't be expressed by one
// sign that suits all operators.
bool operator<(const Variant& a, const Variant& b) {
    return Compare(a, b, Op::Lt) < 0;
}
bool operator<=(const Variant& a, const Variant& b) {
    return Compare(a, b, Op::Le) <= 0;
}
bool operator>(const Variant& a, const Variant& b) {
    return Compare(a, b, Op::Gt) > 0;
}
bool operator>=(const Variant& a, const Variant& b) {
    return Compare(a, b, Op::Ge) >= 0;
}

// Null and Empty are settled by type before == is reached, so NullEqualityRule can neither raise
// nor change the answer. Other values still follow ==, which raises for two arrays, for instance.
bool VarSameValue(const Variant& a, const Variant& b) {
    if (VarIsEmpty(a) || VarIsNull(a)) return a.VType() == b.VType();
    if (VarIsEmpty(b) || VarIsNull(b)) return false;
    return a == b;
}

// ---- Arithmetic -------------------------------------------------------------------------------

namespace {

enum class Arith { Add, Subtract, Multiply, Divide };

template <class T> T Apply(T a, T b, Arith op) {
    switch (op) {
    case Arith::Add:
        return a + b;
    case Arith::Subtract:
        return a - b;
    case Arith::Multiply:
        return a * b;
    case Arith::Divide:
        return a / b;
    }
    return a;
}

// Both sides are read as numbers, a Boolean as -1 or 0, so True + True gives -2.
Variant FloatOp(const Variant& a, const Variant& b, Arith op) {
    return Apply(a.AsDouble(), b.AsDouble(), op);
}

[[noreturn]] void Overflow() {
    throw EVariantOverflowError("Arithmetic overflow");
}

// Integer arithmetic in 64 bits; the result is varInteger when it fits (for 32-bit operands).
Variant IntegerOp(const Variant& a, const Variant& b, Arith op, bool narrow) {
    Int64 x = a.AsInt64(), y = b.AsInt64(), result = 0;
    // Divide must not get here, as it would be taken for a multiplication; Arithmetic sends it to
    // FloatOp first.
    bool overflow = op == Arith::Add        ? __builtin_add_overflow(x, y, &result)
                    : op == Arith::Subtract ? __builtin_sub_overflow(x, y, &result)
                                            : __builtin_mul_overflow(x, y, &result);
    if (overflow) Overflow();
    // 2147483647 + 1 no longer fits and comes back as Int64. With a 64-bit operand narrow is
    // false, and even a small result stays Int64.
    if (narrow && result >= INT32_MIN && result <= INT32_MAX) return static_cast<Integer>(result);
    return result;
}

Variant CurrencyOp(const Variant& a, const Variant& b, Arith op) {
    bool leftCurrency = a.VType() == varCurrency;
    if (op == Arith::Add || op == Arith::Subtract) {
        Int64 result = 0;
        // Sums are made on the scaled integers, so they stay exact and don't pass through Double.
        Int64 x = a.AsCurrency().Value, y = b.AsCurrency().Value;
        if (op == Arith::Add ? __builtin_add_overflow(x, y, &result) : __builtin_sub_overflow(x, y, &result))
            Overflow();
        return Currency::FromScaled(result);
    }
    // Only an amount on the left keeps the result a Currency; a plain number divided by an amount
    // is a Double.
    if (op == Arith::Divide && !leftCurrency) return a.AsDouble() / b.AsDouble();
    Double x = a.AsDouble(), y = b.AsDouble();
    if (op == Arith::Divide && y == 0) throw EZeroDivide("Floating point division by zero");
    Double value = Apply(x, y, op);
    // The test is a negated less-than so that a NaN, for which it is false, also raises before
    // FromDouble sees it.
    if (!(std::fabs(value) < 922337203685477.5807)) Overflow();
    return Currency::FromDouble(value);
}

Variant DateOp(const Variant& a, const Variant& b, Arith op) {
    if (op == Arith::Multiply || op == Arith::Divide) return FloatOp(a, b, op);
    Double value = Apply(a.AsDateTime(), b.AsDateTime(), op);
    // The difference of two dates is a number of days, not a date.
    if (op == Arith::Subtract && a.VType() == varDate && b.VType() == varDate) return value;
    // A date moved by a number of days stays a date: 45000 + 2 is the date 45002, while the date
    // 45000 minus the date 44998.5 has left above as the Double 1.5.
    return VarFromDateTime(value);
}

Variant Arithmetic(const Variant& a, const Variant& b, Arith op) {
    Kind left = KindOf(a.VType()), right = KindOf(b.VType());
    switch (ArithmeticKind[left][right]) {
    case kEmpty:
        // An Empty operand on either side makes a division raise; the other operations return
        // Empty, also when the second operand is Null.
        if (op == Arith::Divide) throw EZeroDivide("Division by zero");
        return Unassigned();
    case kNull:
        return Null();
    case kLongInt:
    case kInt64:
        // Division of integers does not truncate: 7 / 2 gives the Double 3.5.
        if (op == Arith::Divide) return FloatOp(a, b, op);
        return IntegerOp(a, b, op, ArithmeticKind[left][right] == kLongInt);
    case kBoolean:
    case kFloat:
        return FloatOp(a, b, op);
    case kDate:
        return DateOp(a, b, op);
    case kCurrency:
        return CurrencyOp(a, b, op);
    case kWideStr:
        // Only + joins texts: "1" + "2" is "12", while "1" * "2" goes through FloatOp and gives 2.
        if (op == Arith::Add) return a.AsWideString() + b.AsWideString();
        return FloatOp(a, b, op);
    case kString:
        if (op != Arith::Add) return FloatOp(a, b, op);
        // Two AnsiStrings are joined as bytes and stay varString; other pairs become UTF-8 text.
        if (a.VType() == varString && b.VType() == varString)
            return AnsiString(a.AsAnsiString().Bytes() + b.AsAnsiString().Bytes());
        return a.AsString() + b.AsString();
    case kComplex:
        break;
    }
    // Null spreads through complex operands too; without one, arrays, interfaces, errors and
    // custom values raise.
    if (VarIsNull(a) || VarIsNull(b)) return Null();
    InvalidOp();
}

} // namespace

Variant operator+(const Variant& a, const Variant& b) {
    return Arithmetic(a, b, Arith::Add);
}
Variant operator-(const Variant& a, const Variant& b) {
    return Arithmetic(a, b, Arith::Subtract);
}
Variant operator*(const Variant& a, const Variant& b) {
    return Arithmetic(a, b, Arith::Multiply);
}
Variant operator/(const Variant& a, const Variant& b) {
    return Arithmetic(a, b, Arith::Divide);
}

} // namespace platform
