// The published properties of the providers and of TLumoDataSet, in the order form files list
// them, their class attributes and their registration for form streaming.
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

template <class P>
void PublishExactMatch() {
    Published<P>().Property("ExactMatch", &P::GetExactMatch, &P::SetExactMatch).Default(false);
}

// Everything after OwnsObjects.
template <class P>
void PublishFieldSettings() {
    Published<P>()
        .Property("PivotTable", &P::GetPivotTable, &P::SetPivotTable).Default(false)
        .Property("AddClassField", &P::GetAddClassField, &P::SetAddClassField).Default(false)
        .Property("AddIndexField", &P::GetAddIndexField, &P::SetAddIndexField).Default(false)
        .Property("AddRecNoField", &P::GetAddRecNoField, &P::SetAddRecNoField).Default(false)
        .Property("ClassFieldName", &P::GetClassFieldName, &P::SetClassFieldName).Stored(&P::IsClassFieldNameStored)
        .Property("ClassFieldSize", &P::GetClassFieldSize, &P::SetClassFieldSize).Stored(&P::IsClassFieldSizeStored)
        .Property("IndexFieldName", &P::GetIndexFieldName, &P::SetIndexFieldName).Stored(&P::IsIndexFieldNameStored)
        .Property("NamesFieldName", &P::GetNamesFieldName, &P::SetNamesFieldName).Stored(&P::IsNamesFieldNameStored)
        .Property("NamesFieldSize", &P::GetNamesFieldSize, &P::SetNamesFieldSize).Stored(&P::IsNamesFieldSizeStored)
        .Property("RecNoFieldName", &P::GetRecNoFieldName, &P::SetRecNoFieldName).Stored(&P::IsRecNoFieldNameStored)
        .Property("StringFieldSize", &P::GetStringFieldSize, &P::SetStringFieldSize)
            .Stored(&P::IsStringFieldSizeStored)
        .Property("ValuesFieldName", &P::GetValuesFieldName, &P::SetValuesFieldName)
            .Stored(&P::IsValuesFieldNameStored);
}

template <class P>
void PublishComponent() {
    Published<P>().template ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64);
    RegisterClass(P::ClassInfo());
}

void PublishProviders() {
    Published<TLumoCustomDataProvider>()
        .Property("MinDataClass", &TLumoCustomDataProvider::GetMinDataClass)
        .Property("MinItemClass", &TLumoCustomDataProvider::GetMinItemClass);

    PublishExactMatch<TLumoListProvider>();
    Published<TLumoListProvider>()
        .Property("OwnsObjects", &TLumoListProvider::GetOwnsObjects, &TLumoListProvider::SetOwnsObjects)
        .Stored(&TLumoListProvider::IsOwnsObjectsStored);
    PublishFieldSettings<TLumoListProvider>();

    PublishExactMatch<TLumoArrayProvider>();
    Published<TLumoArrayProvider>()
        .Property("OwnsObjects", &TLumoArrayProvider::GetOwnsObjects, &TLumoArrayProvider::SetOwnsObjects)
        .Default(false);
    PublishFieldSettings<TLumoArrayProvider>();

    PublishExactMatch<TLumoObjectProvider>();
    PublishFieldSettings<TLumoObjectProvider>();
    PublishExactMatch<TLumoCollectionProvider>();
    PublishFieldSettings<TLumoCollectionProvider>();

    PublishComponent<TLumoListProvider>();
    PublishComponent<TLumoArrayProvider>();
    PublishComponent<TLumoObjectProvider>();
    PublishComponent<TLumoCollectionProvider>();
}

void PublishDataSetProperties() {
    using D = TLumoDataSet;
    Published<D>()
        .Property("Active", &D::GetActive, &D::SetActive).Default(false)
        .Property("AutoCalcFields", &D::GetAutoCalcFields, &D::SetAutoCalcFields).Default(true)
        .Property("DataAssign", &D::GetDataAssign, &D::SetDataAssign).Stored(&D::IsDataAssignStored)
        .Property("DataFormat", &D::GetDataFormat, &D::SetDataFormat)
        .Property("DataPacket", &D::GetDataPacket, &D::SetDataPacket).Stored(&D::IsDataPacketStored)
        .Property("DataProvider", &D::GetDataProvider, &D::SetDataProvider)
        .Property("DataSetField", &D::GetDataSetField, &D::SetDataSetField)
        .Property("DataStorage", &D::GetDataStorage, &D::SetDataStorage).Default(dsStrings)
        .Property("DetailFields", &D::GetDetailFields, &D::SetDetailFields).Stored(&D::IsDetailFieldsStored)
        .Property("DefaultWidth", &D::GetDefaultWidth, &D::SetDefaultWidth).Default(30)
        .Property("FieldOptions", &D::GetFieldOptions, &D::SetFieldOptions)
        .Property("FileName", &D::GetFileName, &D::SetFileName)
        .Property("Filtered", &D::GetFiltered, &D::SetFiltered).Default(false)
        .Property("IndexFieldNames", &D::GetIndexFieldNames, &D::SetIndexFieldNames)
        .Property("InternalCalcFieldNames", &D::GetInternalCalcFieldNames, &D::SetInternalCalcFieldNames)
            .Stored(&D::IsInternalCalcFieldNamesStored)
        .Property("MasterFields", &D::GetMasterFields, &D::SetMasterFields)
        .Property("MasterSource", &D::GetDataSource, &D::SetDataSource)
        .Property("ObjectView", &D::GetObjectView, &D::SetObjectView).Default(true)
        .Property("ReadOnly", &D::GetReadOnly, &D::SetReadOnly).Default(false)
        .Property("ZipFileName", &D::GetZipFileName, &D::SetZipFileName)
        .Property("ZipRetention", &D::GetZipRetention, &D::SetZipRetention).Default(-1);
}

void PublishDataSetEvents() {
    using D = TLumoDataSet;
    PublishDataSetNotifyEvents<D>();
    Published<D>()
        .Property("OnCreateNested", &D::GetOnCreateNested, &D::SetOnCreateNested)
        .Property("OnDeleteError", &D::OnDeleteError, &D::OnDeleteError)
        .Property("OnEditError", &D::OnEditError, &D::OnEditError)
        .Property("OnFilterRecord", &D::OnFilterRecord, &D::OnFilterRecord)
        .Property("OnInitInstance", &D::GetOnInitInstance, &D::SetOnInitInstance)
        .Property("OnNewRecord", &D::OnNewRecord, &D::OnNewRecord)
        .Property("OnPostError", &D::OnPostError, &D::OnPostError);
}

}  // namespace

void InitializeLumoListUnit() {
    PublishProviders();
    PublishDataSetProperties();
    PublishDataSetEvents();
    PublishComponent<TLumoDataSet>();
}

}  // namespace lumo
