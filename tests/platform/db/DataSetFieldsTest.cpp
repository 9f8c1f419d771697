#include <cmath>
#include <cstring>

#include "DataSetFixture.h"
#include "lumo/platform/db/DBBitConverter.h"
#include "lumo/platform/rtl/FMTBcd.h"
#include "lumo/platform/rtl/Lists.h"

using namespace platform;
using namespace platform::test;

namespace {

// Persistent fields belong to a form, as the designer makes them.
struct WithForm : ::testing::Test {
    TComponent* Form = New<TComponent>(nullptr);
    TMemoryDataSet* Data = New<TMemoryDataSet>(nullptr);
    WithForm() {
        Data->SetName("Data");
        Data->GetFieldDefs()->Add("Id", ftInteger);
        Data->GetFieldDefs()->Add("Name", ftString, 10);
    }
    ~WithForm() override {
        Data->Free();
        Form->Free();
    }
    template <class T>
    T* PersistentField(const String& Name, TFieldKind Kind = fkData) {
        auto* field = New<T>(Form);
        field->SetFieldName(Name);
        field->SetFieldKind(Kind);
        return field;
    }
    void AppendIds(std::initializer_list<Integer> Ids) {
        for (Integer id : Ids) {
            Data->Append();
            Data->FieldByName("Id")->SetAsInteger(id);
            Data->Post();
        }
        Data->First();
    }
};

using FieldCreation = WithForm;

TEST_F(FieldCreation, AutomaticFieldsComeAndGoWithTheCursorPersistentOnesStay) {
    Data->Open();
    EXPECT_EQ(Data->GetFieldCount(), 2);
    Data->Close();
    EXPECT_EQ(Data->GetFieldCount(), 0);

    PersistentField<TIntegerField>("Id")->SetDataSet(Data);
    Data->Open();
    EXPECT_EQ(Data->GetFieldCount(), 1);  // persistent fields alone decide by default
    Data->Close();
    Data->GetFieldOptions()->SetAutoCreateMode(acCombineAlways);
    Data->Open();
    ASSERT_EQ(Data->GetFieldCount(), 2);
    EXPECT_EQ(Data->GetFields()->GetField(0)->GetOwner(), Form);
    EXPECT_NE(Data->FindField("Name"), nullptr);
    Data->Close();
    EXPECT_EQ(Data->GetFieldCount(), 1);
}

// Who made a field decides, not who owns it: a field that code makes from a definition with the
// dataset as owner stays over a close unless the code hands it to the dataset.
TEST_F(FieldCreation, AFieldMadeInCodeStaysEvenWhenTheDatasetOwnsIt) {
    TField* madeInCode = Data->GetFieldDefs()->GetItem(0)->CreateField(Data);
    Data->GetFieldOptions()->SetAutoCreateMode(acCombineAlways);
    Data->Open();
    ASSERT_EQ(Data->GetFieldCount(), 2);
    EXPECT_EQ(madeInCode->GetLifeCycle(), lcPersistent);
    EXPECT_EQ(Data->FieldByName("Name")->GetLifeCycle(), lcAutomatic);
    Data->Close();
    ASSERT_EQ(Data->GetFieldCount(), 1);
    EXPECT_EQ(Data->GetFields()->GetField(0), madeInCode);

    madeInCode->SetLifeCycle(lcAutomatic);
    Data->Open();
    Data->Close();
    EXPECT_EQ(Data->GetFieldCount(), 0);
}

TEST_F(FieldCreation, FieldsThatCannotBeBoundKeepTheDatasetClosed) {
    struct Case {
        const char* what;
        TField* field;
        std::string message;
    };
    std::vector<Case> cases{
        {"no definition", PersistentField<TIntegerField>("Ghost"), "Data: Field 'Ghost' not found"},
        {"wrong type", PersistentField<TStringField>("Id"),
         "Data: Type mismatch for field 'Id', expecting: Integer actual: String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.field->SetDataSet(Data);
        try {
            Data->Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(Data->GetActive());
        c.field->Free();
    }
    Data->Open();
    EXPECT_EQ(Data->GetFieldCount(), 2);
}

TEST_F(FieldCreation, ADuplicateFieldNameIsRefused) {
    PersistentField<TIntegerField>("Id")->SetDataSet(Data);
    TField* twin = PersistentField<TIntegerField>("Id");
    EXPECT_THROW(twin->SetDataSet(Data), EDatabaseError);
    EXPECT_EQ(Data->GetFieldCount(), 1);
}

// A dataset that knows its own columns, as a provider-bound dataset does.
class TSelfDescribing : public TMemoryDataSet {
    LUMO_CLASS(TSelfDescribing, TMemoryDataSet)
public:
    Integer Opens = 0;

protected:
    void InternalInitFieldDefs() override {
        if (GetFieldDefs()->GetCount() == 0) GetFieldDefs()->Add("Code", ftString, 5);
    }
    void InternalOpen() override {
        ++Opens;
        inherited::InternalOpen();
    }
};

TEST(FieldDefinitions, UpdatingTheDefinitionsOfAClosedDatasetOpensOnlyAnInformationCursor) {
    auto* data = New<TSelfDescribing>(nullptr);
    auto* names = New<TStringList>();
    data->GetFieldNames(names);
    EXPECT_EQ(names->GetCount(), 1);
    EXPECT_EQ(names->GetStrings(0), "Code");
    EXPECT_FALSE(data->GetActive());
    EXPECT_EQ(data->Opens, 0);
    EXPECT_EQ(data->GetFieldCount(), 0);
    data->Open();
    EXPECT_EQ(data->Opens, 1);
    EXPECT_EQ(data->GetFieldDefs()->GetCount(), 1);
    names->Free();
    data->Free();
}

struct TDoubler {
    void Calc(TDataSet* Data) { Data->FieldByName("Doubled")->SetAsInteger(Data->FieldByName("Id")->GetAsInteger() * 2); }
};

using CalculatedFields = WithForm;

TEST_F(CalculatedFields, OnCalcFieldsFillsEveryRowAndFollowsEdits) {
    PersistentField<TIntegerField>("Doubled", fkCalculated)->SetDataSet(Data);
    Data->GetFieldOptions()->SetAutoCreateMode(acCombineComputed);
    TDoubler doubler;
    Data->OnCalcFields = TDataSetNotifyEvent::Bind<&TDoubler::Calc>(&doubler);
    Data->Open();
    AppendIds({1, 2, 3});
    std::vector<Integer> doubled;
    for (; !Data->GetEof(); Data->Next()) doubled.push_back(Data->FieldByName("Doubled")->GetAsInteger());
    EXPECT_EQ(doubled, (std::vector<Integer>{2, 4, 6}));

    Data->Edit();
    Data->FieldByName("Id")->SetAsInteger(10);
    EXPECT_EQ(Data->FieldByName("Doubled")->GetAsInteger(), 20);
    Data->SetAutoCalcFields(false);
    Data->FieldByName("Id")->SetAsInteger(11);
    EXPECT_EQ(Data->FieldByName("Doubled")->GetAsInteger(), 20);
    Data->Post();
    EXPECT_EQ(Data->FieldByName("Doubled")->GetAsInteger(), 22);
}

using LookupFields = WithForm;

TEST_F(LookupFields, ALookupFieldShowsTheMatchOfTheOtherDatasetWithoutMovingIt) {
    TMemoryDataSet* names = NewRows(3);
    names->Next();
    TEventLog namesLog;
    namesLog.Attach(names, nullptr);
    auto* label = PersistentField<TStringField>("Label", fkLookup);
    label->SetSize(20);
    label->SetLookupDataSet(names);
    label->SetKeyFields("Id");
    label->SetLookupKeyFields("Id");
    label->SetLookupResultField("Name");
    label->SetDataSet(Data);
    Data->GetFieldOptions()->SetAutoCreateMode(acCombineComputed);
    Data->Open();
    AppendIds({3, 9, 1});
    std::vector<std::string> labels;
    for (; !Data->GetEof(); Data->Next()) labels.push_back(label->GetIsNull() ? "(null)" : label->GetAsString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Row 3", "(null)", "Row 1"}));
    EXPECT_EQ(CurrentId(names), 2);
    EXPECT_TRUE(namesLog.Lines.empty());
    Data->Close();
    names->Free();
}

TEST(FieldValues, ANameListReadsAndWritesAVariantArray) {
    TMemoryDataSet* data = NewRows(2);
    Variant both = data->GetFieldValue("Id;Name");
    ASSERT_TRUE(VarIsArray(both));
    ASSERT_EQ(VarArrayHighBound(both, 1), 1);
    EXPECT_EQ(VarArrayGet(both, 0).AsInteger(), 1);
    EXPECT_EQ(VarToStr(VarArrayGet(both, 1)), "Row 1");
    EXPECT_FALSE(VarIsArray(data->GetFieldValue("Name")));

    data->Edit();
    data->SetFieldValue("Id;Name", VarArrayOf({5, "Five"}));
    data->Post();
    EXPECT_EQ(CurrentId(data), 5);
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "Five");
    data->Free();
}

// The native layouts: dates as day counts, times as milliseconds of the day, date-times as
// milliseconds since 1 January 0001, BCD as TBcd, variable bytes after a 16-bit length.
struct NativeLayouts : ::testing::Test {
    TMemoryDataSet* Data = New<TMemoryDataSet>(nullptr);
    NativeLayouts() {
        TFieldDefs* defs = Data->GetFieldDefs();
        defs->Add("D", ftDate);
        defs->Add("T", ftTime);
        defs->Add("DT", ftDateTime);
        defs->Add("B", ftBCD, 2);
        defs->Add("Bytes", ftBytes, 3);
        defs->Add("VarBytes", ftVarBytes, 4);
        Data->Open();
    }
    ~NativeLayouts() override { Data->Free(); }
    TField* Field(const char* Name) { return Data->FieldByName(Name); }
};

TEST_F(NativeLayouts, DatesAndTimesConvertBothWays) {
    struct Case {
        const char* field;
        TDateTime value;
        double native;
    };
    const double day = 86400000.0;
    for (const Case& c : std::vector<Case>{{"D", 2.0, 693596},
                                           {"D", -3.0, 693591},
                                           {"T", 0.75, 0.75 * day},
                                           {"DT", 1.5, 693595 * day + day / 2},
                                           {"DT", -1.25, 693593 * day + day / 4}}) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        TField* field = Field(c.field);
        TValueBuffer native(8);
        Data->DataConvert(field, &c.value, native.data(), true);
        double stored = field->GetDataType() == ftDateTime ? TDBBitConverter::InTo<double>(native)
                                                           : TDBBitConverter::InTo<Integer>(native);
        EXPECT_EQ(stored, c.native);
        TDateTime back = 0;
        Data->DataConvert(field, native.data(), &back, false);
        EXPECT_DOUBLE_EQ(back, field->GetDataType() == ftTime ? c.value - std::floor(c.value) : c.value);
    }
}

TEST_F(NativeLayouts, BcdIsNativelyATBcdAndOtherwiseCurrency) {
    Currency value = Currency::FromScaled(123400);
    TValueBuffer native(sizeof(TBcd));
    Data->DataConvert(Field("B"), &value, native.data(), true);
    Currency check;
    ASSERT_TRUE(BCDToCurr(TDBBitConverter::InTo<TBcd>(native), check));
    EXPECT_EQ(check, value);
    Currency back;
    Data->DataConvert(Field("B"), native.data(), &back, false);
    EXPECT_EQ(back, value);
}

TEST_F(NativeLayouts, ByteFieldsHoldTheirBytesNativelyAndAVariantOtherwise) {
    TValueBuffer native;
    Data->DataConvert(Field("VarBytes"), TValueBuffer{1, 2, 3}, native, true);
    EXPECT_EQ(native, (TValueBuffer{3, 0, 1, 2, 3, 0}));

    Variant bytes = VarArrayOf({Byte(7), Byte(8), Byte(9), Byte(10), Byte(11)});
    Data->DataConvert(Field("Bytes"), &bytes, native.data(), true);  // longer than the field: cut
    EXPECT_EQ(TValueBuffer(native.begin(), native.begin() + 3), (TValueBuffer{7, 8, 9}));

    TValueBuffer nonNative;
    Data->DataConvert(Field("VarBytes"), TValueBuffer{2, 0, 5, 6, 0, 0}, nonNative, false);
    Variant back = TDBBitConverter::UnsafeTakeVariant(nonNative);
    ASSERT_TRUE(VarIsArray(back));
    EXPECT_EQ(VarArrayHighBound(back, 1), 1);
    EXPECT_EQ(VarArrayGet(back, 1).AsInteger(), 6);
}

TEST_F(NativeLayouts, AFieldWritesTheNonNativeFormAndTheRowKeepsTheNativeOne) {
    Data->Append();
    Field("D")->SetAsDateTime(45000.0);
    Data->Post();
    EXPECT_EQ(Field("D")->GetAsDateTime(), 45000.0);
    Integer days = 0;
    ASSERT_TRUE(Data->GetFieldData(Field("D"), &days, true));
    EXPECT_EQ(days, 693594 + 45000);
}

// Nested datasets: the parent makes them from its nested-dataset class for its dataset fields.
class TNestedRecorder : public TMemoryDataSet {
    LUMO_CLASS(TNestedRecorder, TMemoryDataSet)
public:
    Integer ParentScrolls = 0;
    void DataEvent(TDataEvent Event, NativeInt Info) override {
        if (Event == deParentScroll) ++ParentScrolls;
        inherited::DataEvent(Event, Info);
    }

protected:
    // Its definitions are the child definitions of its dataset field's definition.
    void InternalInitFieldDefs() override {
        TDataSetField* field = GetDataSetField();
        if (GetFieldDefs()->GetCount() == 0 && field != nullptr)
            GetFieldDefs()->Assign(field->GetDataSet()->GetFieldDefs()->Find(field->GetFieldName())->GetChildDefs());
    }
};

TEST(NestedDataSets, ADatasetFieldGetsANestedDatasetThatFollowsTheParent) {
    TMemoryDataSet* parent = NewRows(0);
    parent->Close();
    TFieldDef* items = parent->GetFieldDefs()->Add("Items", ftDataSet);
    items->GetChildDefs()->Add("Line", ftInteger);
    parent->SetNestedDataSetClass(TNestedRecorder::ClassInfo());
    parent->Open();
    parent->AppendRecord({1});
    parent->AppendRecord({2});
    parent->First();

    auto* field = As<TDataSetField>(parent->FieldByName("Items"));
    auto* nested = As<TNestedRecorder>(field->GetNestedDataSet());
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetDataSetField(), field);
    EXPECT_TRUE(nested->GetObjectView());
    EXPECT_TRUE(nested->GetActive());
    EXPECT_NE(nested->FindField("Line"), nullptr);
    EXPECT_EQ(parent->GetNestedDataSets()->IndexOf(nested), 0);

    parent->Next();
    EXPECT_EQ(nested->ParentScrolls, 1);
    nested->Insert();  // editing a nested row edits the parent row that holds it
    EXPECT_EQ(parent->GetState(), dsEdit);
    nested->Cancel();
    parent->Cancel();

    auto* stranger = New<TMemoryDataSet>(nullptr);
    EXPECT_THROW(stranger->SetDataSetField(field), EDatabaseError);  // not of the nested class
    EXPECT_THROW(parent->SetDataSetField(field), EDatabaseError);    // its own field: a circle
    stranger->Free();

    parent->Close();  // the automatic dataset field goes, and its nested dataset with it
    EXPECT_EQ(parent->GetNestedDataSets()->GetCount(), 0);
    parent->Free();
}

}  // namespace
