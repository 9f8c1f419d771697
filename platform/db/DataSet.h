// TDataSet: the framework's dataset with its states, its ring of record buffers, the cursor, the
// editing cycle with its events, field creation and binding, and the notices to its data sources.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/db/DBTypes.h"
#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

class TDataSet;
class TDataSource;
class TField;
class TFields;
class TFieldList;
class TFieldDef;
class TFieldDefs;
class TFieldDefList;
class TDataSetField;
class TList;
class TStrings;
class TStream;

// The notices a dataset sends to its data sources and their links. Info carries the field of a
// field change, the scroll distance of a scroll, or 0.
enum class TDataEvent : Byte {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
    deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl,
    deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange
};
using enum TDataEvent;

// Which record GetRecord fetches, and how the fetch ended.
enum class TGetMode : Byte { gmCurrent, gmNext, gmPrior };
using enum TGetMode;
enum class TGetResult : Byte { grOK, grBOF, grEOF, grError };
using enum TGetResult;

// Resync: rmExact insists on the current record; rmCenter places it in the middle of the ring.
enum class TResyncModeItem : Byte { rmExact, rmCenter };
using enum TResyncModeItem;
using TResyncMode = TEnumSet<TResyncModeItem>;

// The answer of an error handler: raise the error, end silently, or try the operation again.
enum class TDataAction : Byte { daFail, daAbort, daRetry };
using enum TDataAction;

// Whether CreateFields adds automatic fields to persistent ones: never, when the persistent ones
// are all calculated or lookup fields, or always.
enum class TFieldsAutoCreationMode : Byte { acExclusive, acCombineComputed, acCombineAlways };
using enum TFieldsAutoCreationMode;

inline constexpr TDataSetStates dsEditModes{dsEdit, dsInsert, dsSetKey};
inline constexpr TDataSetStates dsWriteModes{dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter,
                                             dsNewValue, dsInternalCalc};

using TDataSetNotifyEvent = TEvent<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = TEvent<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = TEvent<void(TDataSet* DataSet, bool& Accept)>;
LUMO_EVENT(TDataSetNotifyEvent)
LUMO_EVENT(TDataSetErrorEvent)
LUMO_EVENT(TFilterRecordEvent)

// The dataset's field options: whether automatic fields join persistent ones.
class TFieldOptions : public TPersistent {
    LUMO_CLASS(TFieldOptions, TPersistent)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(TDataSet* DataSet);
    void Assign(TPersistent* Source) override;

    TFieldsAutoCreationMode GetAutoCreateMode() const { return FAutoCreateMode; }
    void SetAutoCreateMode(TFieldsAutoCreationMode Value) { FAutoCreateMode = Value; }

protected:
    TPersistent* GetOwner() override;

private:
    TDataSet* FDataSet = nullptr;
    TFieldsAutoCreationMode FAutoCreateMode = acExclusive;
};

class TDataSet : public TComponent {
    LUMO_CLASS(TDataSet, TComponent)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    // ---- Opening and closing ----
    void Open();
    void Close();
    bool GetActive() const { return FState != dsInactive && FState != dsOpening; }
    virtual void SetActive(bool Value);
    TDataSetState GetState() const { return FState; }
    bool IsEmpty() const { return FBOF && FEOF; }
    void CheckActive() {
        if (!GetActive()) DatabaseError(SDataSetClosed, this);
    }
    void CheckInactive();
    void CheckBrowseMode();

    // ---- Navigation ----
    void First();
    void Last();
    void Next();
    void Prior();
    Integer MoveBy(Integer Distance);
    bool GetBof() const { return FBOF; }
    bool GetEof() const { return FEOF; }
    virtual Integer GetRecNo() { return -1; }
    virtual void SetRecNo(Integer) {}
    virtual Integer GetRecordCount() { return -1; }
    void Refresh();
    virtual void Resync(TResyncMode Mode);
    void CursorPosChanged();
    void UpdateCursorPos();
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();
    bool GetFound() const { return FFound; }
    virtual bool IsSequenced() { return true; }

    // ---- Bookmarks (an empty bookmark is none) ----
    TBookmark GetBookmark();
    void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
    void GotoBookmark(const TBookmark& Bookmark);
    void FreeBookmark(TBookmark& Bookmark) { Bookmark.clear(); }
    virtual bool BookmarkValid(const TBookmark& Bookmark);
    virtual Integer CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2);
    bool BookmarkAvailable();

    // ---- Editing ----
    void Edit();
    void Insert();
    void Append();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    void InsertRecord(std::initializer_list<Variant> Values);
    void AppendRecord(std::initializer_list<Variant> Values);
    void SetFields(std::initializer_list<Variant> Values);
    void ClearFields();
    void UpdateRecord();
    bool GetModified() const { return FModified; }
    virtual bool GetCanModify() { return true; }

    // ---- Controls ----
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount != 0; }

    // ---- Fields ----
    TFields* GetFields() const { return FFields; }
    Integer GetFieldCount() const;
    TFieldDefs* GetFieldDefs() const { return FFieldDefs; }
    void SetFieldDefs(TFieldDefs* Value);
    TFieldDefList* GetFieldDefList() const { return FFieldDefList; }
    TFieldList* GetFieldList() const { return FFieldList; }
    TField* FieldByName(const String& FieldName);
    TField* FindField(const String& FieldName);
    TField* FieldByNumber(Integer FieldNo);
    void GetFieldList(TList* List, const String& FieldNames);
    void GetFieldNames(TStrings* List);
    // Form streaming: the fields that Root owns (the persistent fields) are the dataset's children.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // One value for one name, a variant array for a ";"-separated list.
    virtual Variant GetFieldValue(const String& FieldName);
    virtual void SetFieldValue(const String& FieldName, const Variant& Value);
    Variant GetFieldValues(const String& FieldName) { return GetFieldValue(FieldName); }
    void SetFieldValues(const String& FieldName, const Variant& Value) { SetFieldValue(FieldName, Value); }
    bool GetDefaultFields() const { return FDefaultFields; }
    bool GetObjectView() const { return FObjectView; }
    void SetObjectView(bool Value);
    TFieldOptions* GetFieldOptions() const { return FFieldOptions; }
    void SetFieldOptions(TFieldOptions* Value) { FFieldOptions->Assign(Value); }
    bool GetAutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }

    // ---- Field values: the fields read and write through these ----
    virtual bool GetFieldData(TField* Field, TValueBuffer& Buffer);
    virtual bool GetFieldData(TField* Field, TValueBuffer& Buffer, bool NativeFormat);
    virtual bool GetFieldData(TField* Field, void* Buffer);
    virtual bool GetFieldData(TField* Field, void* Buffer, bool NativeFormat);
    virtual void SetFieldData(TField* Field, const TValueBuffer& Buffer);
    virtual void SetFieldData(TField* Field, const TValueBuffer& Buffer, bool NativeFormat);
    virtual void SetFieldData(TField* Field, const void* Buffer);
    virtual void SetFieldData(TField* Field, const void* Buffer, bool NativeFormat);
    // Extension for datasets that hold their values as variants: the variant that GetFieldData
    // would write Field's buffer from (Null for no value), so that a field of a plain type converts
    // it without a buffer. It stays valid until the dataset's next read or fetch. Null (the
    // default) when the dataset answers through GetFieldData only; a descendant that overrides
    // GetFieldData of such a dataset overrides this too.
    virtual const Variant* GetHeldValue(TField*) { return nullptr; }
    // Converts between a field's native buffer layout and its non-native one: dates and times as
    // TDateTime, BCD as Currency, byte fields as a variant byte array (except that the byte-array
    // form takes the bytes themselves on the way to the native layout). Other types are copied.
    virtual void DataConvert(TField* Field, const TValueBuffer& Source, TValueBuffer& Dest, bool ToNative);
    virtual void DataConvert(TField* Field, const void* Source, void* Dest, bool ToNative);
    virtual TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode);
    virtual void DataEvent(TDataEvent Event, NativeInt Info);

    // ---- Searching ----
    virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);

    // ---- Filtering (the dataset's own GetRecord applies the filter) ----
    bool GetFiltered() const { return FFiltered; }
    virtual void SetFiltered(bool Value);
    const String& GetFilter() const { return FFilterText; }
    virtual void SetFilterText(const String& Value);

    // ---- Links ----
    virtual TDataSource* GetDataSource() const { return nullptr; }
    bool IsLinkedTo(TDataSource* DataSource);
    TDataSetField* GetDataSetField() const { return FDataSetField; }
    // Virtual: a dataset that serves a nested object follows its dataset field.
    virtual void SetDataSetField(TDataSetField* Value);
    TList* GetNestedDataSets();
    TClass GetNestedDataSetClass() const { return FNestedDataSetClass; }
    void SetNestedDataSetClass(TClass Value) { FNestedDataSetClass = Value; }
    // A dataset field asks its parent for the nested dataset it shows.
    virtual TDataSet* CreateNestedDataSet(TDataSetField* DataSetField);

    // ---- Framework hooks called by the field and definition classes ----
    virtual TClass GetFieldClass(TFieldType FieldType);
    virtual void SetFieldProps(TField* Field, TFieldDef* FieldDef);
    virtual void SetFieldDefProps(TField* Field, TFieldDef* FieldDef);
    virtual void DefChanged(TObject*) {}
    // Builds the field definitions, through an information-only cursor when the cursor is closed.
    void InitFieldDefs();
    TRecordBuffer ActiveBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FActiveRecord]; }
    TRecordBuffer GetCalcBuffer() const { return FCalcBuffer; }
    TRecordBuffer TempBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FRecordCount]; }
    Integer GetCalcFieldsSize() const { return FCalcFieldsSize; }
    bool GetInternalCalcFields() const { return FInternalCalcFields; }

    // ---- Events ----
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert,
        BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete,
        AfterDelete, BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh, OnCalcFields, OnNewRecord;
    TDataSetErrorEvent OnEditError, OnPostError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

protected:
    // ---- States ----
    TDataSetState SetTempState(TDataSetState Value);
    void RestoreState(TDataSetState Value);
    void SetState(TDataSetState Value);
    void SetModified(bool Value) { FModified = Value; }
    void SetFound(bool Value) { FFound = Value; }

    // ---- The buffer ring ----
    Integer GetBufferCount() const { return FBufferCount; }
    Integer GetActiveRecord() const { return FActiveRecord; }
    Integer GetCurrentRecord() const { return FCurrentRecord; }
    TRecordBuffer GetBuffer(Integer Index) const { return FBuffers[Index]; }
    // Puts Buffer in the temporary buffer's place and answers the one that held it; nothing when the
    // ring has no buffers.
    TRecordBuffer ExchangeTempBuffer(TRecordBuffer Buffer) {
        return FBuffers.empty() ? Buffer : std::exchange(FBuffers[FRecordCount], Buffer);
    }
    void SetCalcBuffer(TRecordBuffer Buffer) { FCalcBuffer = Buffer; }
    Integer GetBookmarkSize() const { return FBookmarkSize; }
    void SetBookmarkSize(Integer Value) { FBookmarkSize = Value; }
    virtual bool GetNextRecord();
    virtual Integer GetNextRecords();
    virtual bool GetPriorRecord();
    virtual Integer GetPriorRecords();
    void ClearBuffers();
    void ActivateBuffers();
    void UpdateBufferCount();
    void SetBufferCount(Integer Value);
    void SetCurrentRecord(Integer Index);

    // ---- Fields ----
    virtual void CreateFields();
    virtual void DestroyFields();
    void BindFields(bool Binding);
    virtual TClass GetFieldListClass();
    virtual void CalculateFields(TRecordBuffer Buffer);
    virtual void GetCalcFields(TRecordBuffer Buffer);
    virtual void ClearCalcFields(TRecordBuffer) {}
    virtual void RefreshInternalCalcFields(TRecordBuffer) {}
    void CheckRequiredFields();
    void InitRecord(TRecordBuffer Buffer);

    // ---- What a descendant provides ----
    virtual TRecordBuffer AllocRecordBuffer() { return nullptr; }
    virtual void FreeRecordBuffer(TRecordBuffer& Buffer) { Buffer = nullptr; }
    virtual Integer GetRecordSize() { return 0; }
    virtual TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) = 0;
    virtual void InternalInitRecord(TRecordBuffer) {}
    virtual void InternalSetToRecord(TRecordBuffer) {}
    virtual void InternalFirst() {}
    virtual void InternalLast() {}
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual void InternalHandleException() = 0;
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalPost();
    virtual void InternalCancel() {}
    virtual void InternalDelete() {}
    virtual void InternalRefresh() {}
    virtual void InternalAddRecord(TRecordBuffer, bool) {}
    virtual void InternalAddRecord(void*, bool) {}
    virtual void GetBookmarkData(TRecordBuffer, TBookmark&) {}
    virtual void GetBookmarkData(TRecordBuffer, void*) {}
    virtual void SetBookmarkData(TRecordBuffer, const TBookmark&) {}
    virtual void SetBookmarkData(TRecordBuffer, const void*) {}
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer) { return bfCurrent; }
    virtual void SetBookmarkFlag(TRecordBuffer, TBookmarkFlag) {}
    virtual void InternalGotoBookmark(const TBookmark&) {}
    virtual void InternalGotoBookmark(const void*) {}
    virtual bool FindRecord(bool, bool) { return false; }

    // ---- The cursor ----
    virtual void OpenCursor(bool InfoQuery);
    virtual void CloseCursor();
    void OpenCursorComplete();
    virtual void DoInternalOpen();
    void OpenParentDataSet(TDataSet* ParentDataSet);
    void Loaded() override;

    // ---- Event firing ----
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeRefresh();
    virtual void DoAfterRefresh();
    virtual void DoOnCalcFields();
    virtual void DoOnNewRecord();

private:
    friend class TDataSource;
    friend class TDataLink;

    // Runs an editing operation under its error handler, which may retry it, end it silently or
    // let the error go on.
    void CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent);
    void CheckCanModify();
    void CheckParentState();
    void BeginInsertAppend();
    void EndInsertAppend();
    void InsertOrAppendRecord(std::initializer_list<Variant> Values, bool DoAppend);
    void MoveBuffer(Integer CurIndex, Integer NewIndex);
    void SetBufListSize(Integer Value);
    void FireEvent(const TDataSetNotifyEvent& Event);
    bool HasNestedDataSets() const;
    void NotifyNestedDataSets();
    void CheckNestedBrowseMode();
    void AfterFieldChange(TField* Field);
    // The work of DataEvent for a notice that someone may hear; kept out of line, as DataEvent
    // returns at once from the two notices of every scroll.
    [[gnu::noinline]] void DispatchDataEvent(TDataEvent Event, NativeInt Info);
    void NotifyDataSources(TDataEvent Event, NativeInt Info);
    void AddDataSource(TDataSource* DataSource);
    void RemoveDataSource(TDataSource* DataSource);
    bool ShouldCreateAutomaticFields();
    bool IsCreatableDef(TFieldDef* Def);
    void BindFieldsOf(TFields* Fields, bool Binding);

    TDataSetState FState = dsInactive;
    bool FModified = false;
    bool FBOF = true;
    bool FEOF = true;
    bool FFound = false;
    bool FStreamedActive = false;
    bool FInternalOpenComplete = false;
    bool FDefaultFields = false;
    bool FAutoCalcFields = true;
    bool FObjectView = false;
    bool FFiltered = false;
    bool FInternalCalcFields = false;
    String FFilterText;

    // The ring: FBufferCount buffers in view plus one spare at the end; FRecordCount of them hold
    // records, FActiveRecord is the current one, FCurrentRecord the one the cursor stands on
    // (-1 when unknown).
    std::vector<TRecordBuffer> FBuffers;
    Integer FBufferCount = 0;
    Integer FRecordCount = 0;
    Integer FActiveRecord = 0;
    Integer FCurrentRecord = -1;
    Integer FBookmarkSize = 0;
    TRecordBuffer FCalcBuffer = nullptr;
    Integer FCalcFieldsSize = 0;
    // The native value of a field while it converts to or from its non-native layout.
    TValueBuffer FConvertBuffer;

    Integer FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    TDataEvent FEnableEvent = deDataSetChange;

    TFields* FFields = nullptr;
    TFieldDefs* FFieldDefs = nullptr;
    TFieldDefList* FFieldDefList = nullptr;
    TFieldList* FFieldList = nullptr;
    TFieldOptions* FFieldOptions = nullptr;
    std::vector<TDataSource*> FDataSources;
    TDataSetField* FDataSetField = nullptr;
    TList* FNestedDataSets = nullptr;
    TClass FNestedDataSetClass = nullptr;
};

using TDataSetClass = TClass;

}  // namespace platform
