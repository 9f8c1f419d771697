// The design-time part of the demo: the design-time library loaded into the headless IDE host.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace demo {

// Loads the package from PackageFile, shows its palette, opens a form file in the form designer,
// shows the datasets' verbs, assigns rows and a packet through the assign dialog and saves the
// form file into Folder.
void DesignTour(const platform::String& PackageFile, const platform::String& Folder);

}  // namespace demo
