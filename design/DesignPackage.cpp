// The units of the design-time library, initialized in the package's unit order when it loads.
#include "design/IDEDataDlg.h"
#include "platform/rtl/Units.h"

namespace lumo {

LUMO_PACKAGE({"IDEDataDlg", InitializeIDEDataDlg, RemoveAboutBoxEntry})

}  // namespace lumo
