// The published properties of the providers and of the provider-bound datasets, in the order form files list
// them, their class attributes and their registration for form streaming.
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

template <class P>
void PublishExactMatch() {
    Published<P>().Property("ExactMatch", &P::GetExactMatch, &P::SetExactMatch).Default(false);
}

template <class P>
void PublishOwnsObjects() {
    Published<P>().Property("OwnsObjects", &P::GetOwnsObjects, &P::SetOwnsObjects).Stored(&P::IsOwnsObjectsStored);
}

template <class P>
void PublishPivotTable() {
    Published<P>().Property("PivotTable", &P::GetPivotTable, &P::SetPivotTable).Default(false);
}

template <class P>
void PublishNamesFieldName() {
    Published<P>()
        .Property("NamesFieldName", &P::GetNamesFieldName, &P::SetNamesFieldName).Stored(&P::IsNamesFieldNameStored)
        .Property("NamesFieldSize", &P::GetNamesFieldSize, &P::SetNamesFieldSize).Stored(&P::IsNamesFieldSizeStored);
}

template <class P>
void PublishValuesFieldName() {
    Published<P>()
        .Property("ValuesFieldName", &P::GetValuesFieldName, &P::SetValuesFieldName)
        .Stored(&P::IsValuesFieldNameStored);
}

// Everything after OwnsObjects; the pivot settings only where the provider works in pivot mode.
template <class P>
void PublishFieldSettings(bool withPivot = true) {
    if (withPivot) PublishPivotTable<P>();
    Published<P>()
        .Property("AddClassField", &P::GetAddClassField, &P::SetAddClassField).Default(false)
        .Property("AddIndexField", &P::GetAddIndexField, &P::SetAddIndexField).Default(false)
        .Property("AddRecNoField", &P::GetAddRecNoField, &P::SetAddRecNoField).Default(false)
        .Property("ClassFieldName", &P::GetClassFieldName, &P::SetClassFieldName).Stored(&P::IsClassFieldNameStored)
        .Property("ClassFieldSize", &P::GetClassFieldSize, &P::SetClassFieldSize).Stored(&P::IsClassFieldSizeStored)
        .Property("IndexFieldName", &P::GetIndexFieldName, &P::SetIndexFieldName).Stored(&P::IsIndexFieldNameStored);
    if (withPivot) PublishNamesFieldName<P>();
    Published<P>()
        .Property("RecNoFieldName", &P::GetRecNoFieldName, &P::SetRecNoFieldName).Stored(&P::IsRecNoFieldNameStored)
        .Property("StringFieldSize", &P::GetStringFieldSize, &P::SetStringFieldSize)
            .Stored(&P::IsStringFieldSizeStored);
    if (withPivot) PublishValuesFieldName<P>();
}

// A string-list provider: no pivot mode; a values list adds its value field.
template <class P>
void PublishStringsProvider() {
    PublishExactMatch<P>();
    PublishOwnsObjects<P>();
    PublishFieldSettings<P>(false);
    Published<P>()
        .Property("ItemFieldName", &P::GetItemFieldName, &P::SetItemFieldName).Stored(&P::IsItemFieldNameStored)
        .Property("ItemFieldSize", &P::GetItemFieldSize, &P::SetItemFieldSize).Stored(&P::IsItemFieldSizeStored);
}

template <class P>
void PublishValueField() {
    Published<P>()
        .Property("ValueFieldName", &P::GetValueFieldName, &P::SetValueFieldName).Stored(&P::IsValueFieldNameStored)
        .Property("ValueFieldSize", &P::GetValueFieldSize, &P::SetValueFieldSize).Stored(&P::IsValueFieldSizeStored);
}

// A field or field-definition list: the string-list provider, switchable to pivot mode.
template <class P>
void PublishPivotStringsProvider() {
    PublishPivotTable<P>();
    PublishNamesFieldName<P>();
    PublishValuesFieldName<P>();
}

template <class P>
void PublishListProvider() {
    PublishExactMatch<P>();
    PublishFieldSettings<P>();
}

void PublishComponent(TClass Class) {
    detail::AddClassAttribute(Class, New<ComponentPlatformsAttribute>(pidWin32 | pidWin64));
    RegisterClass(Class);
}

void PublishProviders() {
    Published<TLumoCustomDataProvider>()
        .Property("MinDataClass", &TLumoCustomDataProvider::GetMinDataClass)
        .Property("MinItemClass", &TLumoCustomDataProvider::GetMinItemClass);

    PublishExactMatch<TLumoListProvider>();
    PublishOwnsObjects<TLumoListProvider>();
    PublishFieldSettings<TLumoListProvider>();

    PublishExactMatch<TLumoArrayProvider>();
    Published<TLumoArrayProvider>()
        .Property("OwnsObjects", &TLumoArrayProvider::GetOwnsObjects, &TLumoArrayProvider::SetOwnsObjects)
        .Default(false);
    PublishFieldSettings<TLumoArrayProvider>();

    PublishListProvider<TLumoObjectProvider>();
    PublishListProvider<TLumoCollectionProvider>();

    PublishStringsProvider<TLumoStringListProvider>();
    PublishValueField<TLumoValuesListProvider>();
    PublishStringsProvider<TLumoWideStringListProvider>();
    PublishValueField<TLumoWideValuesListProvider>();

    PublishListProvider<TLumoFieldsProvider>();
    PublishPivotStringsProvider<TLumoFieldListProvider>();
    PublishPivotStringsProvider<TLumoFieldDefListProvider>();
    PublishListProvider<TLumoComponentsProvider>();
    PublishListProvider<TLumoControlsProvider>();
    PublishListProvider<TLumoScreenFormsProvider>();

    for (TClass provider : {TLumoListProvider::ClassInfo(), TLumoArrayProvider::ClassInfo(),
                            TLumoObjectProvider::ClassInfo(), TLumoCollectionProvider::ClassInfo(),
                            TLumoStringListProvider::ClassInfo(), TLumoValuesListProvider::ClassInfo(),
                            TLumoWideStringListProvider::ClassInfo(), TLumoWideValuesListProvider::ClassInfo(),
                            TLumoFieldsProvider::ClassInfo(), TLumoFieldListProvider::ClassInfo(),
                            TLumoFieldDefsProvider::ClassInfo(), TLumoFieldDefListProvider::ClassInfo(),
                            TLumoComponentsProvider::ClassInfo(), TLumoControlsProvider::ClassInfo(),
                            TLumoScreenFormsProvider::ClassInfo()})
        PublishComponent(provider);
}

// The engine's properties and events as TLumoData publishes them, less FieldDefs, StoreDefs, Sorted,
// Reversed and the record events, with the provider and OnInitInstance in their places. DataProvider
// and OnInitInstance publish themselves, in the dataset's own types; a data list adds its list
// properties behind InternalCalcFieldNames.
template <class D, class DataProvider, class OnInitInstance>
void PublishBoundDataSet(DataProvider publishDataProvider, OnInitInstance publishOnInitInstance,
                         bool withDataSetField = true, void (*publishListProperties)() = nullptr) {
    TLumoPublished<D>().Active().AutoCalcFields().DataAssign().DataFormat().DataPacket();
    publishDataProvider(Published<D>());
    if (withDataSetField) TLumoPublished<D>().DataSetField();
    TLumoPublished<D>()
        .DataStorage().DetailFields().DefaultWidth().FieldOptions().FileName().Filtered().IndexFieldNames()
        .InternalCalcFieldNames();
    if (publishListProperties != nullptr) publishListProperties();
    TLumoPublished<D>().MasterFields().MasterSource().ObjectView().ReadOnly().ZipFileName().ZipRetention();
    TLumoPublished<D>()
        .AfterCancel().AfterClose().AfterDelete().AfterEdit().AfterInsert().AfterOpen().AfterPost()
        .AfterRefresh().AfterScroll().BeforeCancel().BeforeClose().BeforeDelete().BeforeEdit().BeforeInsert()
        .BeforeOpen().BeforePost().BeforeRefresh().BeforeScroll().OnCalcFields().OnCreateNested().OnDeleteError()
        .OnEditError().OnFilterRecord();
    publishOnInitInstance(Published<D>());
    TLumoPublished<D>().OnNewRecord().OnPostError();
    PublishComponent(D::ClassInfo());
}

void PublishDataSet() {
    using D = TLumoDataSet;
    PublishBoundDataSet<D>(
        [](TPublished<D> table) { table.Property("DataProvider", &D::GetDataProvider, &D::SetDataProvider); },
        [](TPublished<D> table) { table.Property("OnInitInstance", &D::GetOnInitInstance, &D::SetOnInitInstance); });
}

// A typed dataset: its own provider, read-only, and its typed OnInitInstance.
template <class D>
void PublishTypedDataSet(bool withDataSetField = true) {
    PublishBoundDataSet<D>(
        [](TPublished<D> table) { table.Property("DataProvider", &D::GetDataProvider); },
        [](TPublished<D> table) { table.Property("OnInitInstance", &D::GetOnInitInstance, &D::SetOnInitInstance); },
        withDataSetField);
}

void PublishDataList() {
    using D = TLumoDataList;
    PublishBoundDataSet<D>(
        [](TPublished<D> table) { table.Property("DataProvider", &D::GetDataProvider, &D::SetDataProvider); },
        [](TPublished<D> table) {
            table.Property("OnInitInstance", TypeInfoTInitDataListInstanceEvent(), &D::GetOnInitInstance,
                           &D::SetOnInitInstance);
        },
        true,
        [] {
            Published<D>()
                .Property("ListClassName", &D::GetListClassName)
                .Property("ListComponent", &D::GetListComponent, &D::SetListComponent)
                .Property("ListPropName", &D::GetListPropName, &D::SetListPropName);
        });
}

void PublishTypedDataSets() {
    PublishTypedDataSet<TLumoArray>();
    PublishTypedDataSet<TLumoList>();
    PublishTypedDataSet<TLumoTable>(false);
    PublishTypedDataSet<TLumoObject>();
    PublishTypedDataSet<TLumoCollection>();
}

}  // namespace

void InitializeLumoListUnit() {
    PublishProviders();
    PublishDataSet();
    PublishTypedDataSets();
    PublishDataList();
}

}  // namespace lumo
