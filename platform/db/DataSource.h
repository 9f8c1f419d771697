// Data sources and data links: a data source passes its dataset's notices on to the links that
// watch it; a master data link lets a detail dataset follow the current row of a master.
#pragma once

#include <vector>

#include "lumo/platform/db/DataSet.h"

namespace platform {

class TDataLink;

using TDataChangeEvent = TEvent<void(TObject* Sender, TField* Field)>;
LUMO_EVENT(TDataChangeEvent)

class TDataSource : public TComponent {
    LUMO_CLASS(TDataSource, TComponent)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    TDataSet* GetDataSet() const { return FDataSet; }
    // Refuses a dataset that would close a circle of links.
    void SetDataSet(TDataSet* ADataSet);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetAutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    TDataSetState GetState() const { return FState; }
    // Puts a browsing dataset into edit mode when AutoEdit allows it.
    void Edit();
    // True when following the data sources of the datasets from ADataSet on reaches this one.
    bool IsLinkedTo(TDataSet* ADataSet);

    Integer GetDataLinkCount() const { return static_cast<Integer>(FDataLinks.size()); }
    TDataLink* GetDataLink(Integer Index) const { return FDataLinks.at(Index); }

    TNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;
    TNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent Event, NativeInt Info);
    void NotifyLinks(TDataEvent Event, NativeInt Info);
    void UpdateState();
    void SetState(TDataSetState Value);
    void AddDataLink(TDataLink* DataLink);
    void RemoveDataLink(TDataLink* DataLink);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FDataLinks;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FState = dsInactive;
};

// Watches a data source and turns the notices of its dataset into calls of its virtual methods.
// A link sees BufferCount records of the dataset's ring, starting at its first record.
class TDataLink : public TPersistent {
    LUMO_CLASS(TDataLink, TPersistent)
public:
    void Create() override;
    void Destroy() override;

    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* GetDataSet() const;
    bool GetActive() const { return FActive; }
    bool GetEditing() const { return FEditing; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetDataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
    Integer GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(Integer Value);
    // The active record and the record count as this link sees them.
    Integer GetActiveRecord() const;
    void SetActiveRecord(Integer Value);
    Integer GetRecordCount() const;
    bool GetBof() const;
    bool GetEof() const;
    bool Edit();
    void UpdateRecord();
    Integer MoveBy(Integer Distance);

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(Integer) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TField**) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField*) {}
    virtual void UpdateData() {}
    virtual void DataEvent(TDataEvent Event, NativeInt Info);
    Integer GetFirstRecord() const { return FFirstRecord; }
    bool GetVisualControl() const { return FVisualControl; }
    void SetVisualControl(bool Value) { FVisualControl = Value; }

private:
    friend class TDataSet;
    friend class TDataSource;

    void UpdateState();
    void SetActive(bool Value);
    void SetEditing(bool Value);
    void UpdateRange();
    Integer FollowActiveRecord(Integer Shift);

    TDataSource* FDataSource = nullptr;
    Integer FFirstRecord = 0;
    Integer FBufferCount = 1;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
    bool FVisualControl = false;
    bool FDataSourceFixed = false;
};

// A link used by a detail dataset; DetailDataSet names it.
class TDetailDataLink : public TDataLink {
    LUMO_CLASS(TDetailDataLink, TDataLink)
public:
    virtual TDataSet* GetDetailDataSet() { return nullptr; }
};

// The link of a detail dataset to its master: FieldNames are resolved in the master into Fields
// while the link is active. A change of the master's row or of one of those fields calls
// OnMasterChange; losing the master (closed, source removed, names unresolved) calls
// OnMasterDisable.
class TMasterDataLink : public TDetailDataLink {
    LUMO_CLASS(TMasterDataLink, TDetailDataLink)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(TDataSet* ADataSet);
    void Destroy() override;

    const String& GetFieldNames() const { return FFieldNames; }
    void SetFieldNames(const String& Value);
    TList* GetFields() const { return FFields; }
    TDataSet* GetDetailDataSet() override { return FDataSet; }

    TNotifyEvent OnMasterChange;
    TNotifyEvent OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    virtual void DoMasterChange();
    virtual void DoMasterDisable();

private:
    TDataSet* FDataSet = nullptr;
    String FFieldNames;
    TList* FFields = nullptr;
};

}  // namespace platform
