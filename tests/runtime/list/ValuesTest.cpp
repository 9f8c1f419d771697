// Field values read from and written to the items' properties, in normal and pivot mode.
#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// Has no relation to TPerson and so none of the properties the fields are defined from. It stands
// for an item of a foreign class in the list.
class TStranger : public TPersistent {
    LUMO_CLASS(TStranger, TPersistent)
};

// Descends from TPerson and adds nothing, so the class name is what tells its row apart from a
// plain person's.
class TVip : public TPerson {
    LUMO_CLASS(TVip, TPerson)
};

// A list provider whose property access tests may call directly.
class TOpenListProvider : public TLumoListProvider {
    LUMO_CLASS(TOpenListProvider, TLumoListProvider)
public:
    using TLumoListProvider::GetPropertyValue;
    using TLumoListProvider::SetPropertyValue;
};

// Shows a person's note beside its name, as an application's provider might.
class TNameWithNoteProvider : public TLumoListProvider {
    LUMO_CLASS(TNameWithNoteProvider, TLumoListProvider)
protected:
    Variant GetPropertyValue(TObject* Instance, const String& PropName) override {
        // The asked property is read first and returned untouched unless it is Name. For Name a
        // second property is read during the same field access: name \"p1\" with note \"first\"
        // becomes \"p1 (first)\".
        Variant value = inherited::GetPropertyValue(Instance, PropName);
        if (PropName != "Name") return value;
        return value.AsString() + " (" + inherited::GetPropertyValue(Instance, "Note").AsString() + ")";
    }
};

}  // namespace

using ValuesTest = ListProviderTest;

TEST_F(ValuesTest, PropertiesReadInTheirFieldsForms) {
    // Person counts from 0, so this is the second row, and the test moves there with Next after
    // Open. Its values are set before the dataset is opened.
    TPerson* p = Person(1);
    p->Note = "long";
    p->Title = u"Dr";
    p->Born = 45000;
    p->Active = true;
    p->Shade = TShade::Striped;
    p->Shades = {TShade::Light, TShade::Dark};
    // A Currency is held in units of a ten-thousandth, so the scaled value 12345 is read back as
    // 1.2345.
    p->Balance = Currency::FromScaled(12345);
    p->Score = 2.5;
    p->Small = -3;
    p->Tiny = 200;
    // Lies above 2147483647, the largest 32-bit signed integer, so it comes through whole only if
    // the field is wider. Tiny probes a range in the same way, as 200 does not fit a signed byte.
    p->Big = 5000000000;
    p->Extra = "x";
    p->GetAddress()->City = "Porto";
    FDataSet->Open();
    FDataSet->Next();
    struct Case {
        const char* Field;
        const char* Text;
    };
    for (const Case& c : std::vector<Case>{{"Id", "2"},          {"Name", "p2"},      {"Note", "long"},
                                           {"Title", "Dr"},      {"Active", "True"},  {"Shade", "Striped"},
                                           {"Shades", "Light,Dark"}, {"Balance", "1.2345"}, {"Score", "2.5"},
                                           {"Small", "-3"},      {"Tiny", "200"},     {"Big", "5000000000"},
                                           {"Extra", "x"},       {"Area", "20"},      {"Address.City", "Porto"}}) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(FDataSet->FieldByName(c.Field)->GetAsString(), c.Text);
    }
    // Compared as a date value, because the text of a date depends on the format settings. Active
    // is checked by its variant type too, since the text \"True\" alone would not show that the
    // value is a real boolean.
    EXPECT_EQ(FDataSet->FieldByName("Born")->GetAsDateTime(), 45000);
    EXPECT_EQ(FDataSet->FieldByName("Active")->GetAsVariant().VType(), varBoolean);
    EXPECT_TRUE(FDataSet->FieldByName("Address.Street")->GetAsString().empty());
}

TEST_F(ValuesTest, PostedFieldsReachTheItem) {
    FDataSet->Open();
    FDataSet->Edit();
    FDataSet->FieldByName("Name")->SetAsString("renamed");
    FDataSet->FieldByName("Active")->SetAsBoolean(true);
    // An enumeration is written by the name of its value and a set by its names joined with
    // commas, the same forms in which the fields read them.
    FDataSet->FieldByName("Shade")->SetAsString("Dark");
    FDataSet->FieldByName("Shades")->SetAsString("Dark,Striped");
    FDataSet->FieldByName("Born")->SetAsDateTime(46000);
    FDataSet->FieldByName("Balance")->SetAsCurrency(Currency::FromInt(7));
    FDataSet->FieldByName("Address.Street")->SetAsString("Rua");
    FDataSet->Post();
    TPerson* p = Person(0);
    EXPECT_EQ(p->Name, "renamed");
    EXPECT_TRUE(p->Active);
    EXPECT_EQ(p->Shade, TShade::Dark);
    EXPECT_EQ(p->Shades, (TShades{TShade::Dark, TShade::Striped}));
    EXPECT_EQ(p->Born, 46000);
    EXPECT_EQ(p->Balance, Currency::FromInt(7));
    EXPECT_EQ(p->GetAddress()->Street, "Rua");
}

TEST_F(ValuesTest, ClearedFieldsStoreEmptyValuesWhateverTheStrictNullSetting) {
    // With strict conversion on, turning Null into a string or a number raises an error. The test
    // needs this setting to show that a cleared Name is still stored as \"\" and a cleared Id as
    // 0, and that the setting is on again afterwards.
    ASSERT_TRUE(NullStrictConvert);
    FDataSet->Open();
    FDataSet->Edit();
    FDataSet->FieldByName("Name")->Clear();
    FDataSet->FieldByName("Id")->Clear();
    FDataSet->Post();
    EXPECT_EQ(Person(0)->Name, "");
    EXPECT_EQ(Person(0)->Id, 0);
    EXPECT_TRUE(NullStrictConvert);
}

TEST_F(ValuesTest, IndexAndRecNoFollowTheStoragePositionNotTheView) {
    FProvider->SetAddIndexField(true);
    FProvider->SetAddRecNoField(true);
    // \"a\" sorts before \"p1\" and \"p2\", so the third item becomes the first row of the view.
    // _Index counts from 0 and gives 2, _RecNo counts from 1 and gives 3; both would be lower if
    // they followed the sorted view.
    Person(2)->Name = "a";
    FDataSet->Open();
    FDataSet->SetIndexFieldNames("Name");
    FDataSet->First();
    EXPECT_EQ(FDataSet->FieldByName("Name")->GetAsString(), "a");
    EXPECT_EQ(FDataSet->FieldByName("_Index")->GetAsInteger(), 2);
    EXPECT_EQ(FDataSet->FieldByName("_RecNo")->GetAsInteger(), 3);
}

TEST_F(ValuesTest, ItemsOfOtherClassesReadNullAndIgnoreWrites) {
    PublishTestClasses();
    auto* stranger = New<TStranger>();
    auto* vip = New<TVip>();
    // Added behind the fixture's persons in this order, so Last lands on the TVip and Prior on the
    // TStranger.
    FList->Add(stranger);
    FList->Add(vip);
    FProvider->SetAddClassField(true);
    FDataSet->Open();
    FDataSet->Last();
    EXPECT_EQ(FDataSet->FieldByName("_Class")->GetAsString(), "TVip");
    FDataSet->Prior();
    EXPECT_EQ(FDataSet->FieldByName("_Class")->GetAsString(), "TStranger");
    EXPECT_TRUE(FDataSet->FieldByName("Name")->GetIsNull());
    FDataSet->Edit();
    FDataSet->FieldByName("Name")->SetAsString("ignored");
    FDataSet->Post();
    // Rereads the row from the item, so the null checked next comes from the stranger itself and
    // not from the edit buffer. The write of \"ignored\" raised no error and left no trace.
    FDataSet->Refresh();
    EXPECT_TRUE(FDataSet->FieldByName("Name")->GetIsNull());

    FDataSet->Close();
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    // In pivot mode a row stands for a property and not for an item. The first row therefore
    // answers TPerson here, although the list also holds items of two other classes.
    EXPECT_EQ(FDataSet->FieldByName("_Class")->GetAsString(), "TPerson");
}

TEST_F(ValuesTest, PivotColumnsReadAndWriteTheirItems) {
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    // Rows are properties, found by their name in _Names, and columns are items: _Values is item
    // 0, _Values_1 item 1 and _Values_2 item 2. The Name row thus reads \"p1\" in the first column
    // and \"p3\" in the third.
    ASSERT_TRUE(FDataSet->Locate("_Names", "Name", {}));
    EXPECT_EQ(FDataSet->FieldByName("_Values")->GetAsString(), "p1");
    EXPECT_EQ(FDataSet->FieldByName("_Values_2")->GetAsString(), "p3");
    FDataSet->Edit();
    FDataSet->FieldByName("_Values_1")->SetAsString("second");
    FDataSet->Post();
    EXPECT_EQ(Person(1)->Name, "second");

    // The definitions keep their columns after items went: the missing item is never fetched.
    FDataSet->Close();
    // Takes the third item away while the dataset is closed. The _Values_2 column is still there
    // on reopening but has no item behind it, so it reads null, and a value posted to it is
    // dropped without adding an item.
    FList->Delete(2);
    FDataSet->Open();
    ASSERT_TRUE(FDataSet->Locate("_Names", "Name", {}));
    EXPECT_TRUE(FDataSet->FieldByName("_Values_2")->GetIsNull());
    FDataSet->Edit();
    FDataSet->FieldByName("_Values_2")->SetAsString("dropped");
    FDataSet->Post();
    EXPECT_EQ(FList->GetCount(), 2);
}

// A value that does not convert stores nothing, restores the strict null setting and leaves the
// dataset usable.
TEST_F(ValuesTest, ValuesThatDoNotConvertStoreNothing) {
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    ASSERT_TRUE(FDataSet->Locate("_Names", "Id", {}));
    FDataSet->Edit();
    // The column takes the text although the row stands for the integer Id, because a pivot column
    // holds values of differing properties. The conversion is tried at Post and fails there, and
    // Cancel then drops the edit so that the row reads 1 again.
    FDataSet->FieldByName("_Values")->SetAsString("forty");
    EXPECT_THROW(FDataSet->Post(), EVariantTypeCastError);
    EXPECT_TRUE(NullStrictConvert);
    FDataSet->Cancel();
    EXPECT_EQ(Person(0)->Id, 1);
    EXPECT_EQ(FDataSet->FieldByName("_Values")->GetAsInteger(), 1);
}

TEST_F(ValuesTest, PropertyPathsNameTheirLastSegmentWhenItIsMissing) {
    auto* provider = New<TOpenListProvider>(nullptr);
    provider->SetName("People");
    TPerson* p = Person(0);
    p->GetAddress()->City = "Faro";
    EXPECT_EQ(provider->GetPropertyValue(p, "Address.City").AsString(), "Faro");
    // Written as try and catch because the message matters and not just the exception class.
    // ADD_FAILURE reports the case where no exception comes; the message names the last segment,
    // Zip, and not the whole path.
    try {
        provider->GetPropertyValue(p, "Address.Zip");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "People: Property 'Zip' not found");
    }
    EXPECT_THROW(provider->SetPropertyValue(p, "Nope", 1), EDatabaseError);
    // A missing segment before the last one fails with another class, EPropertyError, because the
    // object the path leads through cannot be reached. A missing last segment gives
    // EDatabaseError.
    EXPECT_THROW(provider->GetPropertyValue(p, "Nope.City"), EPropertyError);
    provider->Free();
}


TEST_F(ValuesTest, ColoursAndCharsetsTravelAsTheirNames) {
    Person(0)->Colour = clRed;
    // No colour constant has this value, so it is shown as a hexadecimal number of eight digits,
    // \"$00123456\". A value with a name, such as clRed, is shown by that name.
    Person(1)->Colour = 0x123456;
    Person(0)->Charset = 2;
    FDataSet->Open();
    EXPECT_EQ(FDataSet->FieldByName("Colour")->GetAsString(), "clRed");
    EXPECT_EQ(FDataSet->FieldByName("Charset")->GetAsString(), "SYMBOL_CHARSET");
    FDataSet->Edit();
    FDataSet->FieldByName("Colour")->SetAsString("clBlue");
    FDataSet->FieldByName("Charset")->SetAsString("ANSI_CHARSET");
    FDataSet->Post();
    EXPECT_EQ(Person(0)->Colour, clBlue);
    EXPECT_EQ(Person(0)->Charset, 0);
    FDataSet->Next();
    EXPECT_EQ(FDataSet->FieldByName("Colour")->GetAsString(), "$00123456");

    struct Case {
        const char* Field;
        const char* Text;
    };
    // The field accepts an unknown name, and Post is where it fails. The cursor still stands on
    // the second person, so the checks after the loop look at that item: its colour and its
    // charset must be unchanged.
    for (const Case& c : std::vector<Case>{{"Colour", "clNoSuchColour"}, {"Charset", "NO_CHARSET"}}) {
        SCOPED_TRACE(c.Field);
        FDataSet->Edit();
        FDataSet->FieldByName(c.Field)->SetAsString(c.Text);
        EXPECT_THROW(FDataSet->Post(), EConvertError);
        FDataSet->Cancel();
    }
    EXPECT_EQ(Person(1)->Colour, 0x123456);
    EXPECT_EQ(Person(1)->Charset, 0);
}

TEST_F(ValuesTest, GraphicsTravelAsByteArraysAndAnEmptyOneIsNull) {
    FDataSet->Open();
    TField* picture = FDataSet->FieldByName("Picture");
    EXPECT_TRUE(picture->GetIsNull());

    auto source = MakeOwned<TBitmap>();
    source->SetSize(2, 3);
    source->GetCanvas()->SetPixels(1, 1, clRed);
    auto stream = MakeOwned<TMemoryStream>();
    source->SaveToStream(stream.get());
    Variant bytes;
    StreamToVariant(bytes, stream.get());
    // The pointer is taken before the write so that it can be compared after Post. The same bitmap
    // object must still be there, now filled with the new content: the bytes are loaded into the
    // existing picture, not into a replacement.
    TBitmap* held = Person(0)->GetPicture();
    FDataSet->Edit();
    picture->SetAsVariant(bytes);
    FDataSet->Post();
    EXPECT_EQ(Person(0)->GetPicture(), held);
    EXPECT_EQ(held->GetHeight(), 3);
    EXPECT_EQ(held->GetCanvas()->GetPixels(1, 1), clRed);
    FDataSet->Refresh();
    EXPECT_FALSE(picture->GetIsNull());
    // The byte array starts at index 0, so its size is the high bound plus one. It must match the
    // length of the stream that was saved from the source bitmap.
    EXPECT_EQ(VarArrayHighBound(picture->GetAsVariant(), 1) + 1, stream->GetSize());

    auto provider = MakeOwned<TOpenListProvider>(nullptr);
    // A text in place of a byte array is refused, and the check below shows that the bitmap loaded
    // earlier still has its height of 3. The provider is bound to no dataset; property access
    // works on the item alone.
    EXPECT_THROW(provider->SetPropertyValue(Person(0), "Picture", "not bytes"), EVariantTypeCastError);
    EXPECT_EQ(held->GetHeight(), 3);
}


// Binding another instance empties the provider's cache of pivot rows; a dataset that reads after
// another one counted still finds its rows.
TEST_F(ValuesTest, PivotDataSetsSharingAProviderReadTheirRowsInAnyOrder) {
    // Declared before the second dataset and therefore destroyed after it, so the list outlives
    // the dataset that shows it.
    auto other = MakeOwned<TObjectList>();
    other->Add(TPerson::Make(7, "seven"));
    auto second = MakeOwned<TLumoDataSet>(nullptr);
    second->SetDataProvider(FProvider);
    second->SetDataInstance(other.get());
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    second->Open();
    // The two datasets are opened and moved in turns, so each reads after the other has used the
    // shared provider. On their second rows both show the Name property: \"p2\" in the first
    // dataset's second column, \"seven\" in the second dataset's first.
    FDataSet->Next();
    second->Next();
    EXPECT_EQ(FDataSet->FieldByName("_Names")->GetAsString(), "Name");
    EXPECT_EQ(FDataSet->FieldByName("_Values_1")->GetAsString(), "p2");
    EXPECT_EQ(second->FieldByName("_Values")->GetAsString(), "seven");
}

// The provider remembers which property each field reads; a descendant that asks for another
// property too while a field is read gets that property on every row.
TEST_F(ValuesTest, AFieldReadThroughTwoPropertiesReadsBothOnEveryRow) {
    auto provider = MakeOwned<TNameWithNoteProvider>(nullptr);
    provider->SetItemClass(TPerson::ClassInfo());
    FDataSet->SetDataProvider(provider.get());
    FDataSet->SetDataInstance(FList);
    Person(0)->Note = "first";
    Person(1)->Note = "second";
    FDataSet->Open();
    TField* name = FDataSet->FieldByName("Name");
    EXPECT_EQ(name->GetAsString(), "p1 (first)");
    FDataSet->Next();
    // The second row is the one that matters. If reading Note had replaced the property remembered
    // for the Name field, this row would be built from the wrong property, while the first row
    // would still look right.
    EXPECT_EQ(name->GetAsString(), "p2 (second)");
    EXPECT_EQ(FDataSet->FieldByName("Id")->GetAsInteger(), 2);
}

}  // namespace lumo::test
