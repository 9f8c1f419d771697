// The units of the design-time library, initialized in the package's unit order when it loads, and
// the package's description for the IDE that loads it.
#include "lumo/design/IDEDataDlg.h"
#include "lumo/platform/ide/DesignPackage.h"

namespace lumo {

LUMO_DESIGN_PACKAGE("LumoData Components", {"IDEDataDlg", InitializeIDEDataDlg, RemoveAboutBoxEntry})

}  // namespace lumo
