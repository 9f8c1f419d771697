#include "lumo/platform/ide/DSDesign.h"

#include <cctype>

#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"

namespace platform {

namespace {

// The dataset's name followed by the identifier characters of the field's name, numbered when
// Owner already has a component of that name.
String NewFieldComponentName(TComponent* Owner, TDataSet* DataSet, const String& FieldName) {
    String base = DataSet->GetName();
    for (char c : FieldName)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') base += c;
    if (!IsValidIdent(base)) base = "Field" + base;
    String name = base;
    for (Integer number = 1; Owner->FindComponent(name) != nullptr; ++number)
        name = base + IntToStr(number);
    return name;
}

}  // namespace

void TDSDesigner::Create(TDataSet* ADataSet) {
    inherited::Create();
    FDataSet = ADataSet;
}

Integer ShowFieldsEditor(IDesigner* Designer, TDataSet* DataSet, TDSDesignerClass DesignerClass) {
    if (DesignerClass == nullptr || !DesignerClass->InheritsFrom(TDSDesigner::ClassInfo())) RaiseInvalidCast();
    TOwned<TDSDesigner> designer(NewOf<TDSDesigner>(DesignerClass, DataSet));
    TComponent* owner = DataSet->GetOwner() != nullptr ? DataSet->GetOwner() : DataSet;
    bool wasActive = DataSet->GetActive();
    Integer added = 0;
    {
        TFinally reopen([&] {
            if (added > 0 && Designer != nullptr) Designer->Modified();
            if (wasActive) DataSet->Open();
        });
        DataSet->Close();
        TFieldDefs* defs = DataSet->GetFieldDefs();
        defs->Update();
        designer->BeginCreateFields();
        TFinally endCreate([&] { designer->EndCreateFields(); });
        for (Integer i = 0; i < defs->GetCount(); ++i) {
            TFieldDef* def = defs->GetItem(i);
            if (DataSet->GetFields()->FindField(def->GetName()) != nullptr) continue;
            TField* field = def->CreateField(owner);
            ++added;
            field->SetName(NewFieldComponentName(owner, DataSet, def->GetName()));
        }
    }
    return added;
}

void TDataSetEditor::ExecuteVerb(Integer Index) {
    if (Index == 0) ShowFieldsEditor(GetDesigner(), As<TDataSet>(GetComponent()), GetDSDesignerClass());
}

String TDataSetEditor::GetVerb(Integer Index) { return Index == 0 ? "Fields Edit&or..." : String(); }

TDataSet* TFieldLinkProperty::GetDataSet() const { return As<TDataSet>(GetComponent(0)); }

}  // namespace platform
