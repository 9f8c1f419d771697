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

// The engine's properties and events as TLumoData publishes them, less FieldDefs, StoreDefs, Sorted,
// Reversed and the record events, with the provider and OnInitInstance in their places.
void PublishDataSetProperties() {
    using D = TLumoDataSet;
    TLumoPublished<D>().Active().AutoCalcFields().DataAssign().DataFormat().DataPacket();
    Published<D>().Property("DataProvider", &D::GetDataProvider, &D::SetDataProvider);
    TLumoPublished<D>()
        .DataSetField().DataStorage().DetailFields().DefaultWidth().FieldOptions().FileName().Filtered()
        .IndexFieldNames().InternalCalcFieldNames().MasterFields().MasterSource().ObjectView().ReadOnly()
        .ZipFileName().ZipRetention();
}

void PublishDataSetEvents() {
    using D = TLumoDataSet;
    TLumoPublished<D>()
        .AfterCancel().AfterClose().AfterDelete().AfterEdit().AfterInsert().AfterOpen().AfterPost()
        .AfterRefresh().AfterScroll().BeforeCancel().BeforeClose().BeforeDelete().BeforeEdit().BeforeInsert()
        .BeforeOpen().BeforePost().BeforeRefresh().BeforeScroll().OnCalcFields().OnCreateNested().OnDeleteError()
        .OnEditError().OnFilterRecord();
    Published<D>().Property("OnInitInstance", &D::GetOnInitInstance, &D::SetOnInitInstance);
    TLumoPublished<D>().OnNewRecord().OnPostError();
}

}  // namespace

void InitializeLumoListUnit() {
    PublishProviders();
    PublishDataSetProperties();
    PublishDataSetEvents();
    PublishComponent<TLumoDataSet>();
}

}  // namespace lumo
