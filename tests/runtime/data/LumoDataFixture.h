// A TLumoData over a small in-memory source: rows of variants, one column per field name, and a
// log of the record operations and dataset events in the order they happen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "lumo/runtime/data/LumoData.h"

namespace lumo::test {

using namespace platform;

class TRowSource {
public:
    explicit TRowSource(std::vector<String> Columns) : Columns(std::move(Columns)) {}

    std::vector<String> Columns;
    std::vector<std::vector<Variant>> Rows;
    std::vector<String> Log;
    // Get calls so far.
    Integer Gets = 0;

    void AddRow(std::vector<Variant> Row) { Rows.push_back(std::move(Row)); }
    // Binds every record event of Data to this source.
    void Attach(TLumoData* Data);
    const Variant& Value(Integer Row, const String& Column) const {
        return Rows.at(Row).at(ColumnOf(Column));
    }

    void Count(TDataSet* DataSet, Integer& Count);
    void Get(TDataSet* DataSet, Integer Index, TField* Field, Variant& Data);
    void Set(TDataSet* DataSet, Integer Index, TField* Field, const Variant& Data);
    void Insert(TDataSet* DataSet, Integer Index);
    void Delete(TDataSet* DataSet, Integer Index);

private:
    std::size_t ColumnOf(const String& Name) const;
};

// A dataset with fields Id (Integer) and Name (String, 10), and a source of three rows.
class LumoDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TLumoData* MakeData(TRowSource& Source);
    // Logs the framework's events of Data into the source's log.
    void LogEvents(TLumoData* Data);
    std::vector<String> TakeLog();

    TRowSource FSource{{"Id", "Name"}};
    TLumoData* FData = nullptr;

private:
    std::list<std::function<void(TDataSet*)>> FEventHandlers;
};

// The exception hook of a test: counts calls and remembers the last message.
class THookScope {
public:
    THookScope();
    ~THookScope();
    static inline Integer Calls = 0;
    static inline String Message;

private:
    static void Hook(TObject* Sender);
    TApplicationHandleExceptionProc FSaved;
};

}  // namespace lumo::test
