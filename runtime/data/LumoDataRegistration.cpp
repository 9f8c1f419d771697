// The published properties of TLumoData, in the order a form file lists them, its class attributes
// and its registration for form streaming.
#include "lumo/platform/rtl/Components.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

// Describes TLumoData to the form streaming system: InitializeLumoDataUnit attaches the class
// attribute, runs the three publishing steps one after another and registers the class last. The
// helpers keep no state of their own, so the order of the calls, and of the names within each
// chain, is what sets the property order.
void PublishDataProperties() {
    TLumoPublished<TLumoData>()
        .Active().AutoCalcFields().DataAssign().DataFormat().DataPacket().DataStorage().DataSetField()
        .DetailFields().DefaultWidth().FieldDefs().FieldOptions().FileName().Filtered().IndexFieldNames()
        .InternalCalcFieldNames().MasterFields().MasterSource().ObjectView().ReadOnly().Reversed().Sorted()
        .StoreDefs().ZipFileName().ZipRetention();
}

// The events form a chain of their own, run last, so they follow the data properties; names are
// alphabetical within it.
void PublishDataEvents() {
    TLumoPublished<TLumoData>()
        .AfterCancel().AfterClose().AfterDelete().AfterEdit().AfterInsert().AfterOpen().AfterPost()
        .AfterRefresh().AfterScroll().BeforeCancel().BeforeClose().BeforeDelete().BeforeEdit().BeforeInsert()
        .BeforeOpen().BeforePost().BeforeRefresh().BeforeScroll().OnCalcFields().OnCompareRecords()
        .OnCountRecords().OnCreateNested().OnDeleteError().OnDeleteRecord().OnEditError().OnFilterRecord()
        .OnGetFieldData().OnInsertRecord().OnNewRecord().OnPostError().OnSetFieldData();
}

}  // namespace

void InitializeLumoDataUnit() {
    // The platform flags are bits joined with |, so a single attribute covers both.
    Published<TLumoData>().ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64);
    PublishDataPacketProperties();
    PublishDataProperties();
    PublishDataEvents();
    // By now the class is fully described, so a reader that looks it up by name finds its
    // properties in place.
    RegisterClass(TLumoData::ClassInfo());
}

}  // namespace lumo
