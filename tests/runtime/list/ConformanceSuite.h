// The common dataset behaviour, run over every source of rows: the engine's own dataset, the
// providers and the sample datasets. A backend owns a dataset over three seed rows and reads the
// rows back from its source:
//
//     TLumoCustomData* DataSet() const;
//     TRowValues Rows() const;
//
// A backend whose fields are not named "Id" and "Name" names them as IdField and NameField. The
// names are numbers written as text, so that a source whose columns are all numbers joins too. A
// test program joins its backends with
//
//     INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, ConformanceTest, ::testing::Types<...>);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>
#include <unistd.h>

#include "lumo/runtime/data/LumoData.h"

namespace lumo::test {

using TRowValue = std::pair<platform::Integer, platform::String>;
using TRowValues = std::vector<TRowValue>;

inline const TRowValues SeedRows{{1, "10"}, {2, "30"}, {3, "20"}};

template <class B>
class ConformanceTest : public ::testing::Test {
protected:
    static constexpr const char* IdField() {
        if constexpr (requires { B::IdField; })
            return B::IdField;
        else
            return "Id";
    }
    static constexpr const char* NameField() {
        if constexpr (requires { B::NameField; })
            return B::NameField;
        else
            return "Name";
    }

    TLumoCustomData* Data() const { return FBackend.DataSet(); }
    TRowValues Rows() const { return FBackend.Rows(); }
    platform::TField* Id() const { return Data()->FieldByName(IdField()); }
    platform::TField* Name() const { return Data()->FieldByName(NameField()); }
    std::vector<platform::String> Names() {
        std::vector<platform::String> names;
        for (Data()->First(); !Data()->GetEof(); Data()->Next()) names.push_back(Name()->GetAsString());
        return names;
    }
    // By name: a source's fields need not come in the order id, name.
    void AppendRow(const TRowValue& Values) {
        Data()->Append();
        Id()->SetAsInteger(Values.first);
        Name()->SetAsString(Values.second);
        Data()->Post();
    }

    B FBackend;
};

TYPED_TEST_SUITE_P(ConformanceTest);

TYPED_TEST_P(ConformanceTest, OpensAndScrolls) {
    TLumoCustomData* data = this->Data();
    data->Open();
    EXPECT_EQ(data->GetRecordCount(), 3);
    EXPECT_EQ(this->Names(), (std::vector<platform::String>{"10", "30", "20"}));
    data->Last();
    EXPECT_EQ(data->GetRecNo(), 3);
    data->Prior();
    EXPECT_EQ(this->Id()->GetAsInteger(), 2);
}

TYPED_TEST_P(ConformanceTest, PostsAndCancelsEdits) {
    TLumoCustomData* data = this->Data();
    data->Open();
    data->Edit();
    this->Name()->SetAsString("11");
    data->Post();
    data->Edit();
    this->Name()->SetAsString("99");
    data->Cancel();
    EXPECT_EQ(this->Name()->GetAsString(), "11");
    EXPECT_EQ(this->Rows(), (TRowValues{{1, "11"}, {2, "30"}, {3, "20"}}));
}

TYPED_TEST_P(ConformanceTest, InsertsAndDeletesRows) {
    TLumoCustomData* data = this->Data();
    data->Open();
    this->AppendRow({4, "40"});
    data->First();
    data->Delete();
    EXPECT_EQ(data->GetRecordCount(), 3);
    EXPECT_EQ(this->Rows(), (TRowValues{{2, "30"}, {3, "20"}, {4, "40"}}));
}

TYPED_TEST_P(ConformanceTest, SortsFiltersAndLocatesWithoutMovingTheSource) {
    TLumoCustomData* data = this->Data();
    data->Open();
    data->SetIndexFieldNames(this->NameField());
    EXPECT_EQ(this->Names(), (std::vector<platform::String>{"10", "20", "30"}));
    const char* idField = this->IdField();
    auto skipTwo = [idField](platform::TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName(idField)->GetAsInteger() != 2;
    };
    data->OnFilterRecord = HandlerOf(skipTwo);
    data->SetFiltered(true);
    EXPECT_EQ(this->Names(), (std::vector<platform::String>{"10", "20"}));
    EXPECT_TRUE(data->Locate(this->NameField(), "20", {}));
    EXPECT_EQ(this->Id()->GetAsInteger(), 3);
    EXPECT_FALSE(data->Locate(this->NameField(), "30", {}));
    EXPECT_EQ(this->Rows(), SeedRows);
}

TYPED_TEST_P(ConformanceTest, SavesAndLoadsPacketFiles) {
    TLumoCustomData* data = this->Data();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    platform::String name = platform::String(test->test_suite_name()) + "-" + std::to_string(::getpid()) + ".csv";
    std::replace(name.begin(), name.end(), '/', '-');
    platform::String path = (std::filesystem::path(::testing::TempDir()) / name).string();
    data->Open();
    data->SaveToFile(path, false);
    data->Edit();
    this->Name()->SetAsString("55");
    data->Post();
    this->AppendRow({9, "90"});
    data->LoadFromFile(path, false);
    EXPECT_EQ(this->Rows(), SeedRows);
    EXPECT_EQ(this->Names(), (std::vector<platform::String>{"10", "30", "20"}));
    std::filesystem::remove(path);
}

REGISTER_TYPED_TEST_SUITE_P(ConformanceTest, OpensAndScrolls, PostsAndCancelsEdits, InsertsAndDeletesRows,
                            SortsFiltersAndLocatesWithoutMovingTheSource, SavesAndLoadsPacketFiles);

}  // namespace lumo::test
