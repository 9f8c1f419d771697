// The second part of the tour: the sample business classes with their datasets, a packet file of
// the examples in a table dataset, pick lists and the controls of a form.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace demo {

// Writes its files to Folder; DataFolder holds the packet files shipped with the examples.
void SampleTour(const platform::String& Folder, const platform::String& DataFolder);

}  // namespace demo
