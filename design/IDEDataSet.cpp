/*
 * Lets the user pick another dataset known to the form designer and copies from it into the
 * dataset being edited, either as data or as a data packet. Both entry points go through
 * ShowAssignForm and differ only in one flag and the caption. Edit fills the list through
 * CheckComponent and runs the dialog, and OKButtonClick does the copying while the dialog is still
 * open, so a failed copy can be followed by another choice.
 */
#include "lumo/design/IDEDataSet.h"

#include "lumo/platform/vcl/Dialogs.h"

namespace lumo {

using namespace platform;

namespace {

// "Owner.Name" followed by Suffix; the plain name for a dataset without an owner.
String AssignCaption(TLumoCustomData* DataSet, const char* Suffix) {
    TComponent* owner = DataSet->GetOwner();
    String prefix = owner != nullptr ? owner->GetName() : String();
    String dot = owner != nullptr ? "." : "";
    // Gives, for example, "Form1.Data1.DataPacket Assign". Suffix becomes part of the format
    // string, so it must not contain a percent sign.
    return Format(String("%s%s%s") + Suffix, {prefix, dot, DataSet->GetName()});
}

bool ShowAssignForm(TLumoCustomData* DataSet, IDesigner* Designer, bool DataPacket) {
    // The three fields have to be set before Edit, which needs the designer and the dataset to
    // build the list.
    auto form = MakeOwned<TLumoAssignDataForm>(Application);
    form->SetCaption(AssignCaption(DataSet, DataPacket ? ".DataPacket Assign" : " Assign"));
    form->FDataPacket = DataPacket;
    form->FDataSet = DataSet;
    form->FDesigner = InterfacePtr<IDesigner>(Designer);
    return form->Edit();
}

}  // namespace

void TLumoAssignDataForm::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    GroupBox = FormField<TGroupBox>("GroupBox");
    DataList = FormField<TListBox>("DataList");
    OKButton = FormField<TButton>("OKButton");
    CancelButton = FormField<TButton>("CancelButton");
    HelpButton = FormField<TButton>("HelpButton");
}

void TLumoAssignDataForm::CheckComponent(const String& S) {
    TComponent* component = FDesigner->GetComponent(S);
    if (component == nullptr) return;
    TComponent* owner = component->GetOwner();
    // Components of another owner are listed with that owner's name in front, those beside the
    // dataset by bare name. The texts are more than labels: OKButtonClick passes the chosen one
    // back to the designer to find the component. The dataset itself is left out, by a comparison
    // that ignores case.
    if (owner != FDataSet->GetOwner())
        DataList->GetItems()->Add((owner != nullptr ? owner->GetName() + "." : String()) + component->GetName());
    else if (!SameText(component->GetName(), FDataSet->GetName()))
        DataList->GetItems()->Add(component->GetName());
}

bool TLumoAssignDataForm::Edit() {
    DataList->GetItems()->Clear();
    FDesigner->GetComponentNames(TypeInfo<TDataSet*>(), [this](const String& S) { CheckComponent(S); });
    // Without candidates the list and the OK button are not enabled here, and the focus goes to
    // Cancel.
    if (DataList->GetItems()->GetCount() > 0) {
        DataList->SetEnabled(true);
        DataList->SetItemIndex(0);
        OKButton->SetEnabled(true);
        SetActiveControl(DataList);
    } else {
        SetActiveControl(CancelButton);
    }
    return ShowModal() == mrOk;
}

void TLumoAssignDataForm::OKButtonClick(TObject*) {
    const Integer index = DataList->GetItemIndex();
    if (index < 0) return;
    Screen->SetCursor(crHourGlass);
    // Restores the cursor on every way out, including the exception passed on below.
    TFinally restoreCursor([] { Screen->SetCursor(crDefault); });
    // A button click sets the form's modal result before this handler runs, so a failed copy has
    // to take it back or the dialog would close as if it had succeeded.
    try {
        TDataSet* source = As<TDataSet>(FDesigner->GetComponent(DataList->GetItems()->GetStrings(index)));
        if (FDataPacket)
            FDataSet->SaveToDataPacket(source);
        else
            FDataSet->LoadFromDataSet(source, false);
    } catch (...) {
        SetModalResult(mrNone);  // the dialog stays open for another choice
        throw;
    }
}

void TLumoAssignDataForm::HelpButtonClick(TObject*) {
    MessageDlg("Select an open DataSet to assign data from.", mtInformation, {mbOK}, 0);
}

void TLumoAssignDataForm::DataListDblClick(TObject*) {
    // Goes through the button, so a double click takes the same path as OK, and does nothing while
    // the button is disabled.
    if (OKButton->GetEnabled()) OKButton->Click();
}

void TLumoAssignDataForm::DataListKeyPress(TObject*, Char& Key) {
    // 13 is the Enter key.
    if (Key == 13 && OKButton->GetEnabled()) OKButton->Click();
}

bool AssignDataSet(TLumoCustomData* DataSet, IDesigner* Designer) { return ShowAssignForm(DataSet, Designer, false); }

bool AssignDataPacket(TLumoCustomData* DataSet, IDesigner* Designer) {
    return ShowAssignForm(DataSet, Designer, true);
}

// Publishes the handlers by name; the package runs this as the unit's initialization.
void InitializeIDEDataSet() {
    Published<TLumoAssignDataForm>()
        .Method<&TLumoAssignDataForm::OKButtonClick>("OKButtonClick")
        .Method<&TLumoAssignDataForm::HelpButtonClick>("HelpButtonClick")
        .Method<&TLumoAssignDataForm::DataListDblClick>("DataListDblClick")
        .Method<&TLumoAssignDataForm::DataListKeyPress>("DataListKeyPress");
}

}  // namespace lumo
