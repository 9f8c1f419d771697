// The units of the design-time library, initialized in the package's unit order when it loads.
#include "lumo/design/IDEDataDlg.h"
#include "lumo/platform/rtl/Units.h"

namespace lumo {

LUMO_PACKAGE({"IDEDataDlg", InitializeIDEDataDlg, RemoveAboutBoxEntry})

}  // namespace lumo
