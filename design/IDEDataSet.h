// The assign-data dialog: copies the rows, or the packet text, of another dataset that the form
// designer reaches into a dataset of the library.
#pragma once

#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

// The dialog, read from its form resource TLUMOASSIGNDATAFORM. It lists the datasets of the
// designer's modules, the edited one excepted, and copies the chosen one at OK.
class TLumoAssignDataForm : public platform::TForm {
    LUMO_CLASS(TLumoAssignDataForm, platform::TForm)
public:
    // Reads the form resource and finds the form's controls; a resource that lacks one raises
    // EReadError.
    void Create(platform::TComponent* AOwner) override;

    platform::TGroupBox* GroupBox = nullptr;
    platform::TListBox* DataList = nullptr;
    platform::TButton* OKButton = nullptr;
    platform::TButton* CancelButton = nullptr;
    platform::TButton* HelpButton = nullptr;

    // Copies the selected dataset; an error sets the form's result back to none, so that the
    // dialog stays open, and goes on to the IDE.
    void OKButtonClick(platform::TObject* Sender);
    void HelpButtonClick(platform::TObject* Sender);
    // A double-click, or Enter, in the list clicks OK when it is enabled.
    void DataListDblClick(platform::TObject* Sender);
    void DataListKeyPress(platform::TObject* Sender, platform::Char& Key);

    // Lists the component the designer names S: "Owner.Name" when another component owns it, else
    // its plain name unless it is the edited dataset. Names the designer does not know are passed
    // over.
    void CheckComponent(const platform::String& S);
    // Fills the list and shows the dialog; true when it closed with OK.
    bool Edit();

    // Copy into the packet (SaveToDataPacket) rather than the rows (LoadFromDataSet).
    bool FDataPacket = false;
    TLumoCustomData* FDataSet = nullptr;
    platform::InterfacePtr<platform::IDesigner> FDesigner;
};

// Show the dialog for DataSet, titled "Owner.Name Assign" or "Owner.Name.DataPacket Assign" (the
// plain name for a dataset without an owner), and copy the rows or the packet; true when the
// user chose OK. The dialog is freed in every case.
bool AssignDataSet(TLumoCustomData* DataSet, platform::IDesigner* Designer);
bool AssignDataPacket(TLumoCustomData* DataSet, platform::IDesigner* Designer);

void InitializeIDEDataSet();

}  // namespace lumo
