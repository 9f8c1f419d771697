#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lumo/platform/rtl/Variants.h"

using namespace platform;

namespace {

template <class E, class F> std::string MessageOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "no exception";
}

// A blob value as the dataset keeps it: a byte array with bounds 0 to size - 1.
Variant ByteArray(std::string_view bytes) {
    Variant a = VarArrayCreate({0, static_cast<Integer>(bytes.size()) - 1}, varByte);
    std::memcpy(VarArrayLock(a), bytes.data(), bytes.size());
    VarArrayUnlock(a);
    return a;
}

std::string BytesOf(const Variant& a) {
    Integer count = VarArrayHighBound(a, 1) - VarArrayLowBound(a, 1) + 1;
    std::string bytes(static_cast<const char*>(VarArrayLock(a)), static_cast<std::size_t>(count));
    VarArrayUnlock(a);
    return bytes;
}

} // namespace

TEST(VariantArray, ByteArraysExposeTheirStorageWhileLocked) {
    Variant a = ByteArray("blob");
    EXPECT_EQ(VarType(a), varByte | varArray);
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a, 1), 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_EQ(VarArrayGet(a, 1).AsInteger(), 'l');
    EXPECT_EQ(VarType(VarArrayGet(a, 1)), varByte);

    VarArrayPut(a, 300, 0); // converted to the element type
    EXPECT_EQ(VarArrayGet(a, 0).AsInteger(), 44);
    VarArrayPut(a, "66", 3);
    EXPECT_EQ(BytesOf(a), ",loB");
}

TEST(VariantArray, CopiesAreIndependent) {
    Variant a = ByteArray("abc");
    Variant b = a;
    VarArrayPut(b, 'x', 0);
    EXPECT_EQ(BytesOf(a), "abc");
    EXPECT_EQ(BytesOf(b), "xbc");

    Variant list = VarArrayOf({1, "two", Null()});
    Variant copy = list;
    VarArrayPut(copy, 3.5, 1);
    EXPECT_EQ(VarArrayGet(list, 1).AsString(), "two");
    EXPECT_EQ(VarType(VarArrayGet(copy, 1)), varDouble);
    EXPECT_TRUE(VarIsNull(VarArrayGet(list, 2)));
}

TEST(VariantArray, RedimensionKeepsElementsAndRefusesWhileLocked) {
    Variant a = ByteArray("abc");
    VarArrayLock(a);
    EXPECT_EQ(MessageOf<EVariantArrayLockedError>([&] { VarArrayRedim(a, 5); }),
              "Variant or safe array is locked");
    Variant copy = a; // a copy is not locked
    VarArrayRedim(copy, 4);
    VarArrayUnlock(a);

    VarArrayRedim(a, 4);
    EXPECT_EQ(VarArrayHighBound(a, 1), 4);
    EXPECT_EQ(BytesOf(a), std::string("abc\0\0", 5));
    VarArrayRedim(a, 0);
    EXPECT_EQ(BytesOf(a), "a");
    VarArrayRedim(a, -1); // empty
    EXPECT_EQ(VarArrayHighBound(a, 1), -1);
    EXPECT_THROW(VarArrayRedim(a, -2), EVariantInvalidArgError);
}

TEST(VariantArray, EmptyArraysAndOtherBounds) {
    Variant empty = VarArrayOf({});
    EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
    EXPECT_EQ(VarType(empty), varVariant | varArray);

    Variant grid = VarArrayCreate({1, 2, -1, 1}, varInteger);
    EXPECT_EQ(VarArrayDimCount(grid), 2);
    EXPECT_EQ(VarArrayLowBound(grid, 2), -1);
    EXPECT_EQ(VarArrayHighBound(grid, 2), 1);
    VarArrayPut(grid, 7, {2, -1});
    VarArrayPut(grid, 9, {1, 1});
    EXPECT_EQ(VarArrayGet(grid, {2, -1}).AsInteger(), 7);
    EXPECT_EQ(VarArrayGet(grid, {1, 0}).AsInteger(), 0);
    auto* cells = static_cast<const Integer*>(VarArrayLock(grid));
    EXPECT_EQ(cells[1], 7); // the first index runs fastest
    EXPECT_EQ(cells[4], 9);
    VarArrayUnlock(grid);
}

TEST(VariantArray, ElementTypesKeepTheirForm) {
    Variant flags = VarArrayCreate({0, 1}, varBoolean);
    VarArrayPut(flags, true, 0);
    EXPECT_EQ(VarType(VarArrayGet(flags, 0)), varBoolean);
    EXPECT_TRUE(VarArrayGet(flags, 0).AsBoolean());
    EXPECT_EQ(static_cast<const SmallInt*>(VarArrayLock(flags))[0], -1); // stored as the 16-bit True
    VarArrayUnlock(flags);

    Variant texts = VarArrayCreate({1, 2}, varOleStr);
    EXPECT_EQ(VarType(VarArrayGet(texts, 1)), varOleStr);
    EXPECT_EQ(VarArrayGet(texts, 1).AsWideString(), u"");
    VarArrayPut(texts, 12, 2);
    EXPECT_EQ(VarArrayGet(texts, 2).AsWideString(), u"12");

    Variant doubles = VarArrayCreate({0, 0}, varDouble);
    VarArrayPut(doubles, "2.5", 0);
    EXPECT_EQ(VarArrayGet(doubles, 0).AsDouble(), 2.5);
}

TEST(VariantArray, BadUseIsRefused) {
    Variant a = VarArrayCreate({0, 2}, varByte);
    EXPECT_EQ(MessageOf<EVariantBadIndexError>([&] { VarArrayPut(a, 1, 3); }),
              "Variant or safe array index out of bounds");
    EXPECT_THROW(VarArrayGet(a, -1), EVariantBadIndexError);
    EXPECT_THROW(VarArrayGet(a, {0, 0}), EVariantBadIndexError);
    EXPECT_THROW(VarArrayHighBound(a, 2), EVariantBadIndexError);
    EXPECT_THROW(VarArrayLowBound(a, 0), EVariantBadIndexError);
    EXPECT_THROW(VarArrayUnlock(a), EVariantInvalidArgError);

    Variant plain = 1;
    EXPECT_EQ(VarArrayDimCount(plain), 0);
    EXPECT_EQ(MessageOf<EVariantInvalidArgError>([&] { VarArrayHighBound(plain, 1); }), "Invalid argument");
    EXPECT_THROW(VarArrayLock(plain), EVariantInvalidArgError);
    EXPECT_THROW(VarArrayPut(plain, 1, 0), EVariantInvalidArgError);

    EXPECT_THROW(VarArrayCreate({0, 1}, varUString), EVariantArrayCreateError);
    EXPECT_THROW(VarArrayCreate({0}, varByte), EVariantArrayCreateError);
    EXPECT_THROW(VarArrayCreate({5, 3}, varByte), EVariantArrayCreateError);
    EXPECT_THROW(VarArrayCreate({0, 0x7FFFFFFF, 0, 0x7FFFFFFF}, varByte), EVariantArrayCreateError);
}
