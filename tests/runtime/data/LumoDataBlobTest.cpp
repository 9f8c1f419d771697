// The blob stream: its size by field type, writes that grow it, and the write-back to the record.
#include "LumoDataFixture.h"

#include <cstring>

namespace lumo::test {
namespace {

Variant ByteArray(std::string_view Bytes) {
    Variant array = VarArrayCreate({0, static_cast<Integer>(Bytes.size()) - 1}, varByte);
    if (!Bytes.empty()) {
        std::memcpy(VarArrayLock(array), Bytes.data(), Bytes.size());
        VarArrayUnlock(array);
    }
    return array;
}

std::string BytesOf(const Variant& Array) {
    std::string bytes(static_cast<std::size_t>(VarArrayHighBound(Array, 1) + 1), '\0');
    std::memcpy(bytes.data(), VarArrayLock(Array), bytes.size());
    VarArrayUnlock(Array);
    return bytes;
}

std::string ReadAll(TStream* Stream) {
    std::string bytes(static_cast<std::size_t>(Stream->GetSize()), '\0');
    Stream->SetPosition(0);
    Stream->Read(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
}

// One row with a memo, a wide memo and a byte blob.
class LumoDataBlobTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSource.AddRow({String("h\xC3\xA9llo"), WideString(u"wide"), ByteArray("abc")});
        FData = New<TLumoData>(nullptr);
        FData->GetFieldDefs()->Add("Memo", ftMemo);
        FData->GetFieldDefs()->Add("Wide", ftWideMemo);
        FData->GetFieldDefs()->Add("Bytes", ftBlob);
        FSource.Attach(FData);
        FData->Open();
    }
    void TearDown() override { FreeAndNil(FData); }

    TStream* Stream(const char* Field, TBlobStreamMode Mode) {
        return FData->CreateBlobStream(FData->FieldByName(Field), Mode);
    }
    // Edits the row with a stream over Field, and posts what the stream wrote back.
    template <class Use>
    void EditThrough(const char* Field, TBlobStreamMode Mode, Use use) {
        FData->Edit();
        TStream* stream = Stream(Field, Mode);
        use(stream);
        stream->Free();
        FData->Post();
    }

    TRowSource FSource{{"Memo", "Wide", "Bytes"}};
    TLumoData* FData = nullptr;
};

TEST_F(LumoDataBlobTest, AStreamHoldsTheValueInTheBytesOfItsStorageKind) {
    struct Case { const char* field; Variant value; std::string bytes; };
    const Case cases[] = {
        {"Memo", String("h\xC3\xA9llo"), "h\xC3\xA9llo"},  // the ANSI text's bytes
        {"Wide", WideString(u"wide"), std::string("w\0i\0d\0e\0", 8)},
        {"Bytes", ByteArray("abc"), "abc"},
        {"Memo", Null(), ""},
        {"Bytes", Null(), ""},
        {"Bytes", "not an array", ""},
    };
    for (const Case& c : cases) {
        FSource.Rows[0] = {c.value, c.value, c.value};
        FData->Refresh();
        for (TBlobStreamMode mode : {bmRead, bmReadWrite}) {
            if (mode == bmReadWrite) FData->Edit();
            TStream* stream = Stream(c.field, mode);
            EXPECT_EQ(ReadAll(stream), c.bytes) << c.field;
            stream->Free();
            FData->Cancel();
        }
    }
}

TEST_F(LumoDataBlobTest, WritesThatGrowTheStreamKeepEveryByteWrittenBefore) {
    for (const char* field : {"Memo", "Bytes"}) {
        EditThrough(field, bmReadWrite, [](TStream* stream) {
            stream->Seek(0, soEnd);
            for (const char* part : {"12", "345", "6"}) stream->Write(part, static_cast<Integer>(std::strlen(part)));
        });
    }
    EXPECT_EQ(FSource.Value(0, "Memo"), Variant(AnsiString("h\xC3\xA9llo123456")));
    EXPECT_EQ(VarType(FSource.Value(0, "Memo")), varString);
    EXPECT_EQ(BytesOf(FSource.Value(0, "Bytes")), "abc123456");
    EditThrough("Wide", bmReadWrite, [](TStream* stream) {
        stream->Seek(0, soEnd);
        stream->Write(u"!", 2);
        stream->Write(u"?", 2);
    });
    EXPECT_EQ(FSource.Value(0, "Wide"), Variant(WideString(u"wide!?")));
}

TEST_F(LumoDataBlobTest, AnOddWideSizeKeepsItsLastByteOnlyWhileTheStreamLives) {
    EditThrough("Wide", bmWrite, [](TStream* stream) {
        stream->Write("a\0b\0c", 5);
        EXPECT_EQ(ReadAll(stream), std::string("a\0b\0c", 5));
    });
    EXPECT_EQ(FSource.Value(0, "Wide"), Variant(WideString(u"ab")));
}

TEST_F(LumoDataBlobTest, OnlyAWriteOrTruncationWritesBackAndItSendsTheFieldChangeTwice) {
    TField* memo = FData->FieldByName("Memo");
    Integer changes = 0;
    auto changed = [&changes](TField*) { ++changes; };
    memo->OnChange = HandlerOf(changed);
    struct Case { TBlobStreamMode mode; bool write; Integer changes; const char* value; };
    const Case cases[] = {
        {bmReadWrite, false, 0, "h\xC3\xA9llo"},  // SetSize alone is no write
        {bmRead, true, 2, nullptr},               // written anyway: written back, empty is Null
        {bmWrite, false, 2, nullptr},             // starts empty and modified: Null
    };
    for (const Case& c : cases) {
        FSource.Rows[0][0] = String("h\xC3\xA9llo");
        FData->Refresh();
        changes = 0;
        EditThrough("Memo", c.mode, [&](TStream* stream) {
            if (c.mode == bmReadWrite) stream->SetSize(2);
            if (c.write) {
                stream->SetSize(0);
                stream->Write("", 0);  // no bytes, still a write
            }
        });
        EXPECT_EQ(changes, c.changes) << static_cast<int>(c.mode);
        const Variant& stored = FSource.Value(0, "Memo");
        if (c.value == nullptr)
            EXPECT_TRUE(VarIsNull(stored));
        else
            EXPECT_EQ(VarToStr(stored), c.value);
    }
}

// ---- Bad input ----

TEST_F(LumoDataBlobTest, WritingStreamsAreRefusedOnReadOnlyFieldsAndOutsideEditing) {
    EXPECT_THROW(FData->CreateBlobStream(FData->FieldByName("Memo"), bmWrite), EDatabaseError);
    FData->FieldByName("Memo")->SetReadOnly(true);
    FData->Edit();
    try {
        FData->CreateBlobStream(FData->FieldByName("Memo"), bmReadWrite);
        FAIL() << "no error";
    } catch (const EDatabaseError& E) {
        EXPECT_NE(E.Message().find("cannot be modified"), String::npos) << E.Message();
    }
    TStream* reading = Stream("Memo", bmRead);
    EXPECT_EQ(reading->GetSize(), 6);
    reading->Free();
}

TEST_F(LumoDataBlobTest, ArraysThatAreNoByteArraysAreRefused) {
    FSource.Rows[0][2] = VarArrayOf({1, 2, 3});
    FData->Refresh();
    EXPECT_THROW(Stream("Bytes", bmRead), EVariantInvalidArgError);
    FSource.Rows[0][2] = "text";
    FData->Refresh();
    FData->Edit();
    TStream* stream = Stream("Bytes", bmReadWrite);
    EXPECT_THROW(stream->Write("x", 1), EVariantError);
    EXPECT_EQ(stream->GetSize(), 0);
    stream->Free();  // the failed write marked nothing: no write-back
    FData->Post();
    EXPECT_EQ(FSource.Value(0, "Bytes"), Variant("text"));
}

TEST(LumoDataBlob, WithoutARecordTheStreamIsEmptyAndItsWriteBackIsReported) {
    TRowSource source(std::vector<String>{"Memo", "Id"});
    auto* data = New<TLumoData>(nullptr);
    data->GetFieldDefs()->Add("Memo", ftMemo);
    data->GetFieldDefs()->Add("Id", ftInteger);
    source.Attach(data);
    data->Open();
    EXPECT_THROW(data->CreateBlobStream(data->FieldByName("Id"), bmRead), EInvalidCast);
    TStream* stream = data->CreateBlobStream(data->FieldByName("Memo"), bmWrite);
    EXPECT_EQ(stream->GetSize(), 0);
    stream->Write("x", 1);
    THookScope hook;
    stream->Free();
    EXPECT_EQ(THookScope::Calls, 1);
    EXPECT_EQ(THookScope::Message, SNotEditing);
    data->Free();
}

}  // namespace
}  // namespace lumo::test
