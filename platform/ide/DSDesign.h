// The database designer: the dataset component editor with its fields editor, the fields editor's
// designer that descendants hook into, and the property editor of master-detail links.
#pragma once

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/ide/DesignEditors.h"

namespace platform {

// Watches the fields editor of one dataset; descendants act around the fields it creates.
class TDSDesigner : public TObject {
    LUMO_CLASS(TDSDesigner, TObject)
public:
    using inherited::Create;  // reintroduced
    virtual void Create(TDataSet* ADataSet);

    // Called before and after the fields editor creates persistent fields.
    virtual void BeginCreateFields() {}
    virtual void EndCreateFields() {}

    TDataSet* GetDataSet() const { return FDataSet; }

private:
    TDataSet* FDataSet = nullptr;
};

using TDSDesignerClass = TClass;

// The fields editor of the headless IDE runs its "add all fields" command: for every field
// definition without a field it adds a persistent field, owned by the dataset's owner (the dataset
// itself when it has none) and named after the dataset and the field, between the designer's
// BeginCreateFields and EndCreateFields. The dataset is closed meanwhile and reopened when it was
// open. Returns the number of fields added; when any was, the module is marked modified.
Integer ShowFieldsEditor(IDesigner* Designer, TDataSet* DataSet, TDSDesignerClass DesignerClass);

// The component editor of datasets: one verb, the fields editor, which double-click opens too.
class TDataSetEditor : public TComponentEditor {
    LUMO_CLASS(TDataSetEditor, TComponentEditor)
public:
    void ExecuteVerb(Integer Index) override;
    String GetVerb(Integer Index) override;
    Integer GetVerbCount() override { return 1; }
    // The designer class of the fields editor.
    virtual TDSDesignerClass GetDSDesignerClass() { return TDSDesigner::ClassInfo(); }
};

// The property editor of a detail dataset's link to its master: the detail side's index fields
// and the master's fields, as ";"-separated names, which descendants read and write on their
// dataset. Edit shows the field link designer, a modal dialog (named "FieldLinkDesigner") with the
// list boxes DetailList and MasterList of the fields not joined yet, JoinedList of the joined pairs
// ("Detail -> Master"), and the buttons AddButton (joins the selected fields), DeleteButton (parts
// the selected pair), ClearButton (parts all), OKButton and CancelButton. It starts with the pairs
// of the current link; OK writes them back and marks the module modified.
class TFieldLinkProperty : public TStringProperty {
    LUMO_CLASS(TFieldLinkProperty, TStringProperty)
public:
    TPropertyAttributes GetAttributes() override { return {paDialog}; }
    void Edit() override;

    // The selected component as a dataset; EInvalidCast when it is none.
    TDataSet* GetDataSet() const;
    // The detail side's field names: the dataset's.
    virtual void GetFieldNames(TStrings* List);
    // The master's field names: those of the dataset of the data source that the dataset's
    // published MasterSource names; none without one.
    virtual void GetMasterFieldNames(TStrings* List);
    virtual String GetIndexFieldNames() = 0;
    virtual void SetIndexFieldNames(const String& Value) = 0;
    virtual String GetMasterFields() = 0;
    virtual void SetMasterFields(const String& Value) = 0;
    // Whether the last Edit wrote a link.
    bool GetChanged() const { return FChanged; }

private:
    bool FChanged = false;
};

}  // namespace platform
