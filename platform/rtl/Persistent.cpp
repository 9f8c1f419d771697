/*
 * Copies between objects in two steps: Assign hands the work to the source's AssignTo, and the
 * base AssignTo ends in an EConvertError naming both classes. GetNamePath climbs the GetOwner
 * chain recursively to build a dotted path.
 */
#include "lumo/platform/rtl/Persistent.h"

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {
[[noreturn]] void AssignError(TPersistent* source, TPersistent* dest) {
    String sourceName = source != nullptr ? String(source->ClassName()) : String("nil");
    throw EConvertError("Cannot assign a " + sourceName + " to a " + String(dest->ClassName()));
}
}  // namespace

void TPersistent::Assign(TPersistent* Source) {
    if (Source != nullptr)
        Source->AssignTo(this);
    else
        AssignError(nullptr, this);
}

void TPersistent::AssignTo(TPersistent* Dest) { AssignError(this, Dest); }

String TPersistent::GetNamePath() {
    String result(ClassName());
    if (TPersistent* owner = GetOwner(); owner != nullptr) {
        String ownerPath = owner->GetNamePath();
        // An owner with an empty path adds no leading dot.
        if (!ownerPath.empty()) result = ownerPath + "." + result;
    }
    return result;
}

}  // namespace platform
