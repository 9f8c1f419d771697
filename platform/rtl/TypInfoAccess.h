// Inside the reflection layer: reaching a property through its channel.
#pragma once

#include "lumo/platform/rtl/TypInfo.h"

namespace platform::detail {

[[noreturn]] void InvalidPropertyType(PPropInfo info);

template <class V>
const TPropAccess<V>* FindAccess(PPropInfo info) {
    return std::get_if<TPropAccess<V>>(&info->Access);
}

template <class V>
const TPropAccess<V>& AccessOf(PPropInfo info) {
    const auto* access = FindAccess<V>(info);
    if (access == nullptr) InvalidPropertyType(info);
    return *access;
}

// EPropertyError for writing a property without a writer.
[[noreturn]] void RaiseReadOnly(PPropInfo info);

template <class V>
void WriteThrough(const TPropAccess<V>& access, TObject* instance, PPropInfo info, const V& value) {
    if (!access.Write) RaiseReadOnly(info);
    access.Write(instance, *info, value);
}

}  // namespace platform::detail
