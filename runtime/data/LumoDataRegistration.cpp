// The published properties of TLumoData, in the order a form file lists them, its class attributes
// and its registration for form streaming.
#include "lumo/platform/rtl/Components.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

// TDeleteRecordEvent is TInsertRecordEvent's C++ type; its properties name their own record.
LUMO_NAMED_EVENT(TDeleteRecordEvent)

namespace {

void PublishDataProperties() {
    Published<TLumoData>()
        .Property("Active", &TLumoData::GetActive, &TLumoData::SetActive).Default(false)
        .Property("AutoCalcFields", &TLumoData::GetAutoCalcFields, &TLumoData::SetAutoCalcFields).Default(true)
        .Property("DataAssign", &TLumoData::GetDataAssign, &TLumoData::SetDataAssign)
            .Stored(&TLumoData::IsDataAssignStored)
        .Property("DataFormat", &TLumoData::GetDataFormat, &TLumoData::SetDataFormat)
        .Property("DataPacket", &TLumoData::GetDataPacket, &TLumoData::SetDataPacket)
            .Stored(&TLumoData::IsDataPacketStored)
        .Property("DataStorage", &TLumoData::GetDataStorage, &TLumoData::SetDataStorage).Default(dsStrings)
        .Property("DataSetField", &TLumoData::GetDataSetField, &TLumoData::SetDataSetField)
        .Property("DetailFields", &TLumoData::GetDetailFields, &TLumoData::SetDetailFields)
            .Stored(&TLumoData::IsDetailFieldsStored)
        .Property("DefaultWidth", &TLumoData::GetDefaultWidth, &TLumoData::SetDefaultWidth).Default(30)
        .Property("FieldDefs", &TLumoData::GetFieldDefs, &TLumoData::SetFieldDefs).Stored(&TLumoData::GetStoreDefs)
        .Property("FieldOptions", &TLumoData::GetFieldOptions, &TLumoData::SetFieldOptions)
        .Property("FileName", &TLumoData::GetFileName, &TLumoData::SetFileName)
        .Property("Filtered", &TLumoData::GetFiltered, &TLumoData::SetFiltered).Default(false)
        .Property("IndexFieldNames", &TLumoData::GetIndexFieldNames, &TLumoData::SetIndexFieldNames)
        .Property("InternalCalcFieldNames", &TLumoData::GetInternalCalcFieldNames,
                  &TLumoData::SetInternalCalcFieldNames)
            .Stored(&TLumoData::IsInternalCalcFieldNamesStored)
        .Property("MasterFields", &TLumoData::GetMasterFields, &TLumoData::SetMasterFields)
        .Property("MasterSource", &TLumoData::GetDataSource, &TLumoData::SetDataSource)
        .Property("ObjectView", &TLumoData::GetObjectView, &TLumoData::SetObjectView).Default(true)
        .Property("ReadOnly", &TLumoData::GetReadOnly, &TLumoData::SetReadOnly).Default(false)
        .Property("Reversed", &TLumoData::GetReversed, &TLumoData::SetReversed).Default(false)
        .Property("Sorted", &TLumoData::GetSorted, &TLumoData::SetSorted).Default(false)
        .Property("StoreDefs", &TLumoData::GetStoreDefs, &TLumoData::SetStoreDefs).Default(false)
        .Property("ZipFileName", &TLumoData::GetZipFileName, &TLumoData::SetZipFileName)
        .Property("ZipRetention", &TLumoData::GetZipRetention, &TLumoData::SetZipRetention).Default(-1);
}

void PublishDataEvents() {
    Published<TLumoData>()
        .Property("AfterCancel", &TLumoData::AfterCancel, &TLumoData::AfterCancel)
        .Property("AfterClose", &TLumoData::AfterClose, &TLumoData::AfterClose)
        .Property("AfterDelete", &TLumoData::AfterDelete, &TLumoData::AfterDelete)
        .Property("AfterEdit", &TLumoData::AfterEdit, &TLumoData::AfterEdit)
        .Property("AfterInsert", &TLumoData::AfterInsert, &TLumoData::AfterInsert)
        .Property("AfterOpen", &TLumoData::AfterOpen, &TLumoData::AfterOpen)
        .Property("AfterPost", &TLumoData::AfterPost, &TLumoData::AfterPost)
        .Property("AfterRefresh", &TLumoData::AfterRefresh, &TLumoData::AfterRefresh)
        .Property("AfterScroll", &TLumoData::AfterScroll, &TLumoData::AfterScroll)
        .Property("BeforeCancel", &TLumoData::BeforeCancel, &TLumoData::BeforeCancel)
        .Property("BeforeClose", &TLumoData::BeforeClose, &TLumoData::BeforeClose)
        .Property("BeforeDelete", &TLumoData::BeforeDelete, &TLumoData::BeforeDelete)
        .Property("BeforeEdit", &TLumoData::BeforeEdit, &TLumoData::BeforeEdit)
        .Property("BeforeInsert", &TLumoData::BeforeInsert, &TLumoData::BeforeInsert)
        .Property("BeforeOpen", &TLumoData::BeforeOpen, &TLumoData::BeforeOpen)
        .Property("BeforePost", &TLumoData::BeforePost, &TLumoData::BeforePost)
        .Property("BeforeRefresh", &TLumoData::BeforeRefresh, &TLumoData::BeforeRefresh)
        .Property("BeforeScroll", &TLumoData::BeforeScroll, &TLumoData::BeforeScroll)
        .Property("OnCalcFields", &TLumoData::OnCalcFields, &TLumoData::OnCalcFields)
        .Property("OnCompareRecords", &TLumoData::GetOnCompareRecords, &TLumoData::SetOnCompareRecords)
        .Property("OnCountRecords", &TLumoData::GetOnCountRecords, &TLumoData::SetOnCountRecords)
        .Property("OnCreateNested", &TLumoData::GetOnCreateNested, &TLumoData::SetOnCreateNested)
        .Property("OnDeleteError", &TLumoData::OnDeleteError, &TLumoData::OnDeleteError)
        .Property("OnDeleteRecord", TypeInfoTDeleteRecordEvent(), &TLumoData::GetOnDeleteRecord,
                  &TLumoData::SetOnDeleteRecord)
        .Property("OnEditError", &TLumoData::OnEditError, &TLumoData::OnEditError)
        .Property("OnFilterRecord", &TLumoData::OnFilterRecord, &TLumoData::OnFilterRecord)
        .Property("OnGetFieldData", &TLumoData::GetOnGetFieldData, &TLumoData::SetOnGetFieldData)
        .Property("OnInsertRecord", &TLumoData::GetOnInsertRecord, &TLumoData::SetOnInsertRecord)
        .Property("OnNewRecord", &TLumoData::OnNewRecord, &TLumoData::OnNewRecord)
        .Property("OnPostError", &TLumoData::OnPostError, &TLumoData::OnPostError)
        .Property("OnSetFieldData", &TLumoData::GetOnSetFieldData, &TLumoData::SetOnSetFieldData);
}

}  // namespace

void InitializeLumoDataUnit() {
    Published<TLumoData>().ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64);
    PublishDataPacketProperties();
    PublishDataProperties();
    PublishDataEvents();
    RegisterClass(TLumoData::ClassInfo());
}

}  // namespace lumo
