// Sample business class TTreeItem: the items of a tree, each naming its parent, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_TREEITEM_PROPERTIES(Property) \
    Property(Integer, ID)                  \
    Property(Integer, ParentID)            \
    Property(String, ItemName)             \
    Property(String, ItemDesc)             \
    Property(Integer, RowLevel)            \
    Property(String, RowOrder)             \
    Property(Integer, RowState)
LUMO_SAMPLE_CLASS(TreeItem, LUMO_TREEITEM_PROPERTIES)
LUMO_SAMPLE_LIST(TreeItem)
LUMO_SAMPLE_DATASETS(TreeItem)
#undef LUMO_TREEITEM_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoTreeItemUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoTreeItem();

}  // namespace lumo
