// Shared pieces of the dataset tests: a filled in-memory dataset, a log of dataset events and a
// data link that records what it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "support/MemoryDataSet.h"

namespace platform::test {

// A dataset with the fields Id (Integer) and Name (String 20) and the rows 1..RowCount, named
// "Rows" so that error messages carry its name.
inline TMemoryDataSet* NewRows(Integer RowCount) {
    auto* data = New<TMemoryDataSet>(nullptr);
    data->SetName("Rows");
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->Open();
    for (Integer id = 1; id <= RowCount; ++id) data->AppendRecord({id, String("Row " + std::to_string(id))});
    data->First();
    return data;
}

inline Integer CurrentId(TDataSet* Data) { return Data->FieldByName("Id")->GetAsInteger(); }

// The Ids from the current row to the end, or to the start when walking back.
inline std::vector<Integer> WalkIds(TDataSet* Data, bool Forward) {
    std::vector<Integer> ids;
    while (Forward ? !Data->GetEof() : !Data->GetBof()) {
        ids.push_back(CurrentId(Data));
        if (Forward)
            Data->Next();
        else
            Data->Prior();
    }
    return ids;
}

// Records the dataset's events, and the state changes of a data source, as lines of text.
class TEventLog {
public:
    std::vector<std::string> Lines;
    TDataAction PostErrorAction = daFail;

    void Attach(TDataSet* Data, TDataSource* Source);
    void Add(const std::string& Line) { Lines.push_back(Line); }

    void BeforeOpen(TDataSet*) { Add("BeforeOpen"); }
    void AfterOpen(TDataSet*) { Add("AfterOpen"); }
    void BeforeClose(TDataSet*) { Add("BeforeClose"); }
    void AfterClose(TDataSet*) { Add("AfterClose"); }
    void BeforeInsert(TDataSet*) { Add("BeforeInsert"); }
    void AfterInsert(TDataSet*) { Add("AfterInsert"); }
    void BeforeEdit(TDataSet*) { Add("BeforeEdit"); }
    void AfterEdit(TDataSet*) { Add("AfterEdit"); }
    void BeforePost(TDataSet*) { Add("BeforePost"); }
    void AfterPost(TDataSet*) { Add("AfterPost"); }
    void BeforeCancel(TDataSet*) { Add("BeforeCancel"); }
    void AfterCancel(TDataSet*) { Add("AfterCancel"); }
    void BeforeDelete(TDataSet*) { Add("BeforeDelete"); }
    void AfterDelete(TDataSet*) { Add("AfterDelete"); }
    void BeforeScroll(TDataSet*) { Add("BeforeScroll"); }
    void AfterScroll(TDataSet* Data) { Add("AfterScroll " + Data->FieldByName("Id")->GetAsString()); }
    void NewRecord(TDataSet*) { Add("OnNewRecord"); }
    void PostError(TDataSet*, EDatabaseError&, TDataAction& Action) {
        Add("OnPostError");
        Action = PostErrorAction;
    }
    void StateChange(TObject* Sender);
};

// A data link that records the notices it receives.
class TRecordingLink : public TDataLink {
    LUMO_CLASS(TRecordingLink, TDataLink)
public:
    std::vector<std::string> Lines;
    using TDataLink::GetFirstRecord;

protected:
    void ActiveChanged() override { Lines.push_back(GetActive() ? "active" : "inactive"); }
    void EditingChanged() override { Lines.push_back(GetEditing() ? "editing" : "not editing"); }
    void DataSetChanged() override { Lines.push_back("dataset changed"); }
    void DataSetScrolled(Integer Distance) override { Lines.push_back("scrolled " + std::to_string(Distance)); }
    void RecordChanged(TField* Field) override {
        Lines.push_back("record changed " + (Field != nullptr ? Field->GetFieldName() : std::string("-")));
    }
    void LayoutChanged() override { Lines.push_back("layout changed"); }
    void UpdateData() override { Lines.push_back("update data"); }
};

}  // namespace platform::test
