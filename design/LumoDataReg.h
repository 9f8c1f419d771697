// The design-time side of the engine's datasets: the component editor of every TLumoCustomData
// with its verbs and file dialogs, its fields-editor designer, and the property editors of the
// master-detail link and of IndexFieldNames.
#pragma once

#include "lumo/platform/ide/DSDesign.h"
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

// Verbs: the about box, a separator, Clear DataPacket, Assign DataPacket, Assign DataSet, Load
// from File and Save to File, then the fields editor. Every verb that may change the dataset
// marks the module modified afterwards; one that raises does not.
class TLumoDataSetEditor : public platform::TDataSetEditor {
    LUMO_CLASS(TLumoDataSetEditor, platform::TDataSetEditor)
public:
    // Double-click: the fields editor.
    void Edit() override;
    void ExecuteVerb(platform::Integer Index) override;
    platform::String GetVerb(platform::Integer Index) override;
    platform::Integer GetVerbCount() override;
    // Enables the data verbs by the dataset's state as the menu opens; other items stay as they are.
    void PrepareItem(platform::Integer Index, platform::IMenuItem* AItem) override;
    platform::TDSDesignerClass GetDSDesignerClass() override;

    virtual void ClearDataPacket();
    virtual void SaveToDataPacket();
    virtual void LoadFromDataSet();
    // The open and save dialogs start in the folder of the last file chosen in any of them, and
    // mark the module modified also when cancelled.
    virtual void LoadFromFile();
    virtual void SaveToFile();

private:
    TLumoCustomData* GetDataSet() const;
};

// After the fields editor made fields, nested datasets rebuild theirs and labels and widths follow
// the library's rules.
class TLumoDataSetDesigner : public platform::TDSDesigner {
    LUMO_CLASS(TLumoDataSetDesigner, platform::TDSDesigner)
public:
    void EndCreateFields() override;
};

// The field link designer over the dataset's DetailFields (the detail side) and MasterFields.
class TLumoDataFieldLinkProperty : public platform::TFieldLinkProperty {
    LUMO_CLASS(TLumoDataFieldLinkProperty, platform::TFieldLinkProperty)
public:
    // EInvalidCast when the edited component is no TLumoCustomData.
    void Edit() override;
    platform::String GetIndexFieldNames() override;
    void SetIndexFieldNames(const platform::String& Value) override;
    platform::String GetMasterFields() override;
    void SetMasterFields(const platform::String& Value) override;

protected:
    TLumoCustomData* FDataSet = nullptr;
};

// A string property whose drop-down list GetValueList fills, sorted, also for several selected
// components.
class TLumoValueListProperty : public platform::TStringProperty {
    LUMO_CLASS(TLumoValueListProperty, platform::TStringProperty)
public:
    platform::TPropertyAttributes GetAttributes() override;
    void GetValues(const platform::TGetStrProc& Proc) override;
    virtual void GetValueList(platform::TStrings*) {}
};

// IndexFieldNames offers the field names of the first selected dataset.
class TLumoIndexFieldNamesProperty : public TLumoValueListProperty {
    LUMO_CLASS(TLumoIndexFieldNamesProperty, TLumoValueListProperty)
public:
    // EInvalidCast when the first selected component is no TDataSet.
    void GetValueList(platform::TStrings* List) override;
};

// The folder the file dialogs of the dataset editors start in; empty until a file was chosen.
platform::String GetRememberedFolder();

void RegisterLumoDataReg();
// Forgets the remembered folder.
void FinalizeLumoDataReg();

}  // namespace lumo
