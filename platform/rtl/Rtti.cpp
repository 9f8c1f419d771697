#include "platform/rtl/Rtti.h"

namespace platform {

const TAttributeList& TRttiProperty::GetAttributes() const {
    static const TAttributeList none;
    return FInfo != nullptr ? FInfo->Attributes : none;
}

TRttiProperty TRttiType::GetProperty(std::string_view name) const {
    return TRttiProperty(FClass != nullptr ? GetPropInfo(FClass, name) : nullptr);
}

std::vector<TRttiProperty> TRttiType::GetProperties() const {
    std::vector<TRttiProperty> result;
    if (FClass == nullptr) return result;
    for (PPropInfo info : GetPropList(FClass)) result.emplace_back(info);
    return result;
}

TRttiType TRttiContext::GetType(PTypeInfo typeInfo) const {
    return TRttiType(typeInfo != nullptr && typeInfo->Kind == tkClass ? typeInfo->TypeData.ClassType : nullptr);
}

}  // namespace platform
