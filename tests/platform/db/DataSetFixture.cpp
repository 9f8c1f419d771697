#include "DataSetFixture.h"

#include <array>

namespace platform::test {

void TEventLog::Attach(TDataSet* Data, TDataSource* Source) {
    Data->BeforeOpen = TDataSetNotifyEvent::Bind<&TEventLog::BeforeOpen>(this);
    Data->AfterOpen = TDataSetNotifyEvent::Bind<&TEventLog::AfterOpen>(this);
    Data->BeforeClose = TDataSetNotifyEvent::Bind<&TEventLog::BeforeClose>(this);
    Data->AfterClose = TDataSetNotifyEvent::Bind<&TEventLog::AfterClose>(this);
    Data->BeforeInsert = TDataSetNotifyEvent::Bind<&TEventLog::BeforeInsert>(this);
    Data->AfterInsert = TDataSetNotifyEvent::Bind<&TEventLog::AfterInsert>(this);
    Data->BeforeEdit = TDataSetNotifyEvent::Bind<&TEventLog::BeforeEdit>(this);
    Data->AfterEdit = TDataSetNotifyEvent::Bind<&TEventLog::AfterEdit>(this);
    Data->BeforePost = TDataSetNotifyEvent::Bind<&TEventLog::BeforePost>(this);
    Data->AfterPost = TDataSetNotifyEvent::Bind<&TEventLog::AfterPost>(this);
    Data->BeforeCancel = TDataSetNotifyEvent::Bind<&TEventLog::BeforeCancel>(this);
    Data->AfterCancel = TDataSetNotifyEvent::Bind<&TEventLog::AfterCancel>(this);
    Data->BeforeDelete = TDataSetNotifyEvent::Bind<&TEventLog::BeforeDelete>(this);
    Data->AfterDelete = TDataSetNotifyEvent::Bind<&TEventLog::AfterDelete>(this);
    Data->BeforeScroll = TDataSetNotifyEvent::Bind<&TEventLog::BeforeScroll>(this);
    Data->AfterScroll = TDataSetNotifyEvent::Bind<&TEventLog::AfterScroll>(this);
    Data->OnNewRecord = TDataSetNotifyEvent::Bind<&TEventLog::NewRecord>(this);
    Data->OnPostError = TDataSetErrorEvent::Bind<&TEventLog::PostError>(this);
    if (Source != nullptr) Source->OnStateChange = TNotifyEvent::Bind<&TEventLog::StateChange>(this);
}

void TEventLog::StateChange(TObject* Sender) {
    static constexpr std::array<const char*, 13> names{
        "dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields", "dsFilter",
        "dsNewValue", "dsOldValue", "dsCurValue", "dsBlockRead", "dsInternalCalc", "dsOpening"};
    Add(std::string("StateChange ") + names[static_cast<std::size_t>(static_cast<TDataSource*>(Sender)->GetState())]);
}

}  // namespace platform::test
