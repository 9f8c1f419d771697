#include "lumo/platform/rtl/Rtti.h"

namespace platform {

namespace {
const TAttributeList NoAttributes;
}  // namespace

const TAttributeList& TRttiProperty::GetAttributes() const {
    return FInfo != nullptr ? FInfo->Attributes : NoAttributes;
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

const TAttributeList& TRttiType::GetAttributes() const {
    return FClass != nullptr && FClass->TypeData != nullptr ? FClass->TypeData->Attributes : NoAttributes;
}

TRttiType TRttiContext::GetType(PTypeInfo typeInfo) const {
    return TRttiType(typeInfo != nullptr && typeInfo->Kind == tkClass ? typeInfo->TypeData.ClassType : nullptr);
}

}  // namespace platform
