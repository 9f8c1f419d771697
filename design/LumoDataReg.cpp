/*
 * Gives the engine's datasets their design-time behaviour in the IDE. RegisterLumoDataReg ties a
 * component editor, the master-detail link editor and a field name list to TLumoCustomData. A
 * verb's index passes through GetVerb for its caption, PrepareItem for its enabled state and
 * ExecuteVerb for its action, so these must agree on TDataSetVerb. The two file verbs share one
 * remembered folder, which FinalizeLumoDataReg empties.
 */
#include "lumo/design/LumoDataReg.h"

#include "lumo/design/IDEDataDlg.h"
#include "lumo/design/IDEDataSet.h"
#include "lumo/platform/vcl/Dialogs.h"

namespace lumo {

using namespace platform;

namespace {

// The data verbs and the fields editor's verb after them.
enum TDataSetVerb : Integer {
    // The values are menu positions and indexes into VerbCaptions as well; vOwnVerbs must stay
    // last, because it serves as their count, 7.
    vAbout, vSeparator, vClearDataPacket, vAssignDataPacket, vAssignDataSet, vLoadFromFile, vSaveToFile, vOwnVerbs
};
// Entries follow the order of TDataSetVerb. A new verb needs its caption at the same position: a
// list that is too short still compiles and leaves null pointers at its end.
constexpr const char* VerbCaptions[vOwnVerbs] = {LumoProductName,         "-",
                                                 "Clear &DataPacket",     "Assign Data&Packet...",
                                                 "&Assign DataSet...",    "&Load from File...",
                                                 "&Save to File..."};

// Descriptions and patterns alternate, separated by a bar.
constexpr const char* FileFilter = "Text files (*.txt)|*.txt|CSV files (*.csv)|*.csv|All files (*.*)|*.*";

// Shared by the open and save dialogs of every dataset editor while the package is loaded.
String RememberedFolder;

}  // namespace

// ---- TLumoDataSetEditor -----------------------------------------------------------------------

TLumoCustomData* TLumoDataSetEditor::GetDataSet() const { return As<TLumoCustomData>(GetComponent()); }

// Calls the inherited verb directly, because index 0 of this class's own ExecuteVerb is the about
// box.
void TLumoDataSetEditor::Edit() { inherited::ExecuteVerb(0); }

// With one inherited verb, for example, the count is 8 and that verb sits at index 7.
Integer TLumoDataSetEditor::GetVerbCount() { return inherited::GetVerbCount() + vOwnVerbs; }

String TLumoDataSetEditor::GetVerb(Integer Index) {
    // The range check keeps reads inside VerbCaptions; an index of 7 or more, or a negative one,
    // gets the caption of inherited verb 0.
    if (Index >= 0 && Index < vOwnVerbs) return VerbCaptions[Index];
    return inherited::GetVerb(0);
}

void TLumoDataSetEditor::ExecuteVerb(Integer Index) {
    // The data verbs go through virtual methods, so a descendant can change an action without
    // touching the indexes.
    switch (Index) {
        case vAbout: ShowAboutForm(); break;
        case vSeparator: break;
        case vClearDataPacket: ClearDataPacket(); break;
        case vAssignDataPacket: SaveToDataPacket(); break;
        case vAssignDataSet: LoadFromDataSet(); break;
        case vLoadFromFile: LoadFromFile(); break;
        case vSaveToFile: SaveToFile(); break;
        default: inherited::ExecuteVerb(0);
    }
}

void TLumoDataSetEditor::PrepareItem(Integer Index, IMenuItem* AItem) {
    TLumoCustomData* dataSet = GetDataSet();
    // Clearing needs a packet with lines, and assigning a packet needs a dataset with fields. The
    // verbs that bring rows in share one condition, GetActive with GetDataStored; saving tests
    // GetDataReaded instead.
    switch (Index) {
        case vClearDataPacket: AItem->SetEnabled(dataSet->GetDataPacket()->GetCount() > 0); break;
        case vAssignDataPacket: AItem->SetEnabled(dataSet->GetFields()->GetCount() > 0); break;
        case vAssignDataSet:
        case vLoadFromFile: AItem->SetEnabled(dataSet->GetActive() && dataSet->GetDataStored()); break;
        case vSaveToFile: AItem->SetEnabled(dataSet->GetActive() && dataSet->GetDataReaded()); break;
        default: break;
    }
}

// Handing out this class is what brings TLumoDataSetDesigner::EndCreateFields into play for the
// fields editor.
TDSDesignerClass TLumoDataSetEditor::GetDSDesignerClass() { return TLumoDataSetDesigner::ClassInfo(); }

void TLumoDataSetEditor::ClearDataPacket() {
    GetDataSet()->ClearDataPacket();
    GetDesigner()->Modified();
}

void TLumoDataSetEditor::SaveToDataPacket() {
    // Fills this dataset's packet from the dataset chosen in the dialog. The result is not looked
    // at, so the module is marked modified after Cancel too.
    AssignDataPacket(GetDataSet(), GetDesigner());
    GetDesigner()->Modified();
}

void TLumoDataSetEditor::LoadFromDataSet() {
    AssignDataSet(GetDataSet(), GetDesigner());
    GetDesigner()->Modified();
}

namespace {

// Shows a file dialog with the editors' settings; true when the user chose a file, whose folder
// is then remembered.
bool ExecuteFileDialog(TOpenDialog* Dialog, TOpenOptions Options) {
    Dialog->SetDefaultExt("txt");
    Dialog->SetFilter(FileFilter);
    Dialog->SetInitialDir(RememberedFolder);
    Dialog->SetOptions(Options);
    if (!Dialog->Execute()) return false;
    // Set before the caller loads or saves, so the folder is kept even when that operation raises.
    RememberedFolder = ExtractFilePath(Dialog->GetFileName());
    return true;
}

}  // namespace

void TLumoDataSetEditor::LoadFromFile() {
    // The dialog has no owner; the local pointer frees it, also when loading raises.
    auto dialog = MakeOwned<TOpenDialog>(nullptr);
    if (ExecuteFileDialog(dialog.get(), {ofPathMustExist, ofFileMustExist}))
        GetDataSet()->LoadFromFile(dialog->GetFileName(), false);
    GetDesigner()->Modified();
}

void TLumoDataSetEditor::SaveToFile() {
    auto dialog = MakeOwned<TSaveDialog>(nullptr);
    if (ExecuteFileDialog(dialog.get(), {ofOverwritePrompt, ofPathMustExist}))
        GetDataSet()->SaveToFile(dialog->GetFileName(), false);
    GetDesigner()->Modified();
}

// ---- TLumoDataSetDesigner ---------------------------------------------------------------------

void TLumoDataSetDesigner::EndCreateFields() {
    // For a dataset of another class the cast gives null, and the inherited step runs alone.
    if (auto* dataSet = dynamic_cast<TLumoCustomData*>(GetDataSet())) {
        dataSet->UpdateDataSetFields();
        dataSet->UpdateFields();
    }
    inherited::EndCreateFields();
}

// ---- Property editors -------------------------------------------------------------------------

void TLumoDataFieldLinkProperty::Edit() {
    // The four accessors below dereference FDataSet, so it must be set before the inherited Edit
    // opens the designer.
    FDataSet = As<TLumoCustomData>(GetDataSet());
    inherited::Edit();
}

// The base class edits index field names against master fields; here the index side is redirected
// to DetailFields, so the dataset's IndexFieldNames stays untouched.
String TLumoDataFieldLinkProperty::GetIndexFieldNames() { return FDataSet->GetDetailFields(); }
void TLumoDataFieldLinkProperty::SetIndexFieldNames(const String& Value) { FDataSet->SetDetailFields(Value); }
String TLumoDataFieldLinkProperty::GetMasterFields() { return FDataSet->GetMasterFields(); }
void TLumoDataFieldLinkProperty::SetMasterFields(const String& Value) { FDataSet->SetMasterFields(Value); }

// paSortList leaves the sorting to the IDE, so GetValueList may add names in whatever order it
// finds them.
TPropertyAttributes TLumoValueListProperty::GetAttributes() { return {paValueList, paMultiSelect, paSortList}; }

// Descendants override GetValueList alone; the temporary list is freed also when Proc raises.
void TLumoValueListProperty::GetValues(const TGetStrProc& Proc) {
    auto list = MakeOwned<TStringList>();
    GetValueList(list.get());
    for (Integer i = 0; i < list->GetCount(); ++i) Proc(list->GetStrings(i));
}

void TLumoIndexFieldNamesProperty::GetValueList(TStrings* List) {
    // Without a selected component there is no component 0 to ask, and the list stays empty.
    if (GetPropCount() == 0) return;
    if (TDataSet* dataSet = As<TDataSet>(GetComponent(0))) dataSet->GetFieldNames(List);
}

// ---- Registration -----------------------------------------------------------------------------

String GetRememberedFolder() { return RememberedFolder; }

void RegisterLumoDataReg() {
    RegisterProduct();
    RegisterComponents("LumoData", {TLumoData::ClassInfo()});
    RegisterComponentEditor(TLumoCustomData::ClassInfo(), TLumoDataSetEditor::ClassInfo());
    // One editor class serves both names, so opening either property edits both halves of the
    // link.
    for (const char* link : {"MasterFields", "DetailFields"})
        RegisterPropertyEditor(TypeInfo<String>(), TLumoCustomData::ClassInfo(), link,
                               TLumoDataFieldLinkProperty::ClassInfo());
    RegisterPropertyEditor(TypeInfo<String>(), TLumoCustomData::ClassInfo(), "IndexFieldNames",
                           TLumoIndexFieldNamesProperty::ClassInfo());
}

void FinalizeLumoDataReg() { RememberedFolder = String(); }

}  // namespace lumo
