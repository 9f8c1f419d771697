// What the demo prints: headings, datasets as text tables and the first lines of files.
#pragma once

#include <vector>

#include "lumo/platform/db/DataSet.h"

namespace demo {

void Say(const platform::String& Text);
// The visible fields of every row of the dataset (or only the fields named) as a table, from the
// first row; the cursor comes back to where it was.
void PrintTable(platform::TDataSet* DataSet, const std::vector<platform::String>& FieldNames = {});
// The first lines of a text file, as the reader would see them in an editor.
void PrintFile(const platform::String& Path, platform::Integer MaxLines = 6);

}  // namespace demo
