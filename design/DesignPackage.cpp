// The units of the design-time library in the package's unit order, initialized in that order when
// it loads, with the Register procedures that the IDE calls, and the package's description for the
// IDE's list of installed packages.
#include "lumo/design/IDEDataDlg.h"
#include "lumo/design/IDEDataSet.h"
#include "lumo/design/LumoDataReg.h"
#include "lumo/design/LumoDemoReg.h"
#include "lumo/design/LumoListReg.h"
#include "lumo/design/LumoPickReg.h"
#include "lumo/platform/ide/DesignPackage.h"

namespace lumo {

LUMO_DESIGN_PACKAGE("LumoData Components 3.6",
                    {"LumoDemoReg", nullptr, nullptr, RegisterLumoDemoReg},
                    {"LumoPickReg", nullptr, nullptr, RegisterLumoPickReg},
                    {"LumoListReg", nullptr, nullptr, RegisterLumoListReg},
                    {"IDEDataDlg", InitializeIDEDataDlg, RemoveAboutBoxEntry},
                    {"LumoDataReg", nullptr, FinalizeLumoDataReg, RegisterLumoDataReg},
                    {"IDEDataSet", InitializeIDEDataSet, nullptr})

}  // namespace lumo
