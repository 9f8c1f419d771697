// The editing cycle: edit, insert, append, post, cancel and delete with their events and error
// events.
#include "lumo/platform/db/DataSet.h"

#include "lumo/platform/db/Fields.h"

namespace platform {

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    switch (FState) {
        case dsEdit:
        case dsInsert:
            UpdateRecord();
            if (FModified)
                Post();
            else
                Cancel();
            break;
        case dsSetKey: Post(); break;
        default: break;
    }
}

void TDataSet::CheckCanModify() {
    if (!GetCanModify()) DatabaseError(SDataSetReadOnly, this);
}

// Editing a nested row edits the parent row that holds it.
void TDataSet::CheckParentState() {
    if (FDataSetField != nullptr) FDataSetField->GetDataSet()->Edit();
}

// EDatabaseError goes to the error handler, which may retry the operation (daRetry), end it
// silently (daAbort) or let the error go on (daFail, the default). Other errors go on at once.
void TDataSet::CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent) {
    for (;;) {
        try {
            UpdateCursorPos();
            (this->*Operation)();
            return;
        } catch (EDatabaseError& E) {
            TDataAction action = daFail;
            if (ErrorEvent.Assigned()) ErrorEvent(this, E, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
}

void TDataSet::UpdateRecord() {
    if (!dsEditModes.Contains(FState)) DatabaseError(SNotEditing, this);
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Edit() {
    if (FState == dsEdit || FState == dsInsert) return;
    if (FRecordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    CheckParentState();
    CheckOperation(&TDataSet::InternalEdit, OnEditError);
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    DoAfterEdit();
}

void TDataSet::BeginInsertAppend() {
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    CheckParentState();
    DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync({});
        throw;
    }
    FModified = false;
    DataEvent(deDataSetChange, 0);
    DoAfterInsert();
    DoAfterScroll();
}

// The new record takes the place of the active one, which moves down; it carries the bookmark of
// the record it goes before, or bfBOF in an empty dataset.
void TDataSet::Insert() {
    BeginInsertAppend();
    TBookmark current = GetBookmark();
    MoveBuffer(FRecordCount, FActiveRecord);
    TRecordBuffer buffer = ActiveBuffer();
    InitRecord(buffer);
    if (FRecordCount == 0)
        SetBookmarkFlag(buffer, bfBOF);
    else if (!current.empty())
        SetBookmarkData(buffer, current);
    if (FRecordCount < FBufferCount) ++FRecordCount;
    InternalInsert();
    EndInsertAppend();
}

// The new record follows the last one, which the ring shows before it.
void TDataSet::Append() {
    BeginInsertAppend();
    ClearBuffers();
    TRecordBuffer buffer = FBuffers[0];
    InitRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    FRecordCount = 1;
    FBOF = false;
    GetPriorRecords();
    InternalInsert();
    EndInsertAppend();
}

void TDataSet::InitRecord(TRecordBuffer Buffer) {
    InternalInitRecord(Buffer);
    ClearCalcFields(Buffer);
    SetBookmarkFlag(Buffer, bfInserted);
}

void TDataSet::Post() {
    UpdateRecord();
    if (FState == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    DataEvent(deCheckBrowseMode, 0);
    DoBeforePost();
    CheckOperation(&TDataSet::InternalPost, OnPostError);
    SetState(dsBrowse);
    Resync({});
    DoAfterPost();
}

void TDataSet::InternalPost() { CheckRequiredFields(); }

void TDataSet::CheckRequiredFields() {
    for (Integer i = 0; i < FFields->GetCount(); ++i) {
        TField* field = FFields->GetField(i);
        if (field->GetRequired() && !field->GetReadOnly() && field->GetFieldKind() == fkData && field->GetIsNull()) {
            field->FocusControl();
            DatabaseErrorFmt(SFieldRequired, {field->GetDisplayName()});
        }
    }
}

// Cancelling an insert scrolls back to the record that was current before it.
void TDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    DoBeforeCancel();
    bool scrolls = FState == dsInsert;
    if (scrolls) DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    SetState(dsBrowse);
    Resync({});
    DoAfterCancel();
    if (scrolls) DoAfterScroll();
}

void TDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    CheckCanModify();
    if (FRecordCount == 0) DatabaseError(SDataSetEmpty, this);
    DataEvent(deCheckBrowseMode, 0);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation(&TDataSet::InternalDelete, OnDeleteError);
    SetState(dsBrowse);
    Resync({});
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::ClearFields() {
    if (!dsEditModes.Contains(FState)) DatabaseError(SNotEditing, this);
    DataEvent(deCheckBrowseMode, 0);
    InternalInitRecord(ActiveBuffer());
    if (FState != dsSetKey) GetCalcFields(ActiveBuffer());
    DataEvent(deRecordChange, 0);
}

// Values go to the fields in field order; Null clears a field.
void TDataSet::SetFields(std::initializer_list<Variant> Values) {
    if (Values.size() > static_cast<std::size_t>(FFields->GetCount())) DatabaseError(SFieldIndexError, this);
    DisableControls();
    TFinally restore([&] { EnableControls(); });
    Integer i = 0;
    for (const Variant& value : Values) FFields->GetField(i++)->SetValue(value);
}

void TDataSet::InsertOrAppendRecord(std::initializer_list<Variant> Values, bool DoAppend) {
    if (DoAppend)
        Append();
    else
        Insert();
    SetFields(Values);
    Post();
}

void TDataSet::InsertRecord(std::initializer_list<Variant> Values) { InsertOrAppendRecord(Values, false); }

void TDataSet::AppendRecord(std::initializer_list<Variant> Values) { InsertOrAppendRecord(Values, true); }

}  // namespace platform
