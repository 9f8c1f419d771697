/*
 * Registers two parallel sets of sample classes in two calls with the same page name, so that both
 * land on one palette page.
 */
#include "lumo/design/LumoDemoReg.h"

#include "lumo/runtime/samples/LumoDemo.h"

namespace lumo {

using namespace platform;

void RegisterLumoDemoReg() {
    // Class references are passed here; no dataset or provider is created.
    RegisterComponents("LumoDemo", {TLumoChildList::ClassInfo(), TLumoChildArray::ClassInfo(),
                                    TLumoChildTable::ClassInfo(), TLumoChildListProvider::ClassInfo(),
                                    TLumoChildArrayProvider::ClassInfo()});
    RegisterComponents("LumoDemo", {TLumoEmployeeList::ClassInfo(), TLumoEmployeeArray::ClassInfo(),
                                    TLumoEmployeeTable::ClassInfo(), TLumoEmployeeListProvider::ClassInfo(),
                                    TLumoEmployeeArrayProvider::ClassInfo()});
}

}  // namespace lumo
