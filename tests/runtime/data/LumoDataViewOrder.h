// The rows of an open dataset as the cursor walks them.
#pragma once

#include <vector>

#include "lumo/runtime/data/LumoData.h"

namespace lumo::test {

// The storage record index of every row in view order; the cursor ends after the last row.
inline std::vector<platform::Integer> StorageOrder(TLumoCustomData* Data) {
    std::vector<platform::Integer> order;
    for (Data->First(); !Data->GetEof(); Data->Next()) order.push_back(Data->GetRecordIndex());
    return order;
}

}  // namespace lumo::test
