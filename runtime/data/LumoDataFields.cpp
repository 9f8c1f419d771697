// Fields and field definitions: definitions from a parent's dataset field or from persistent
// fields, internal calculated definitions, the post-processing of created fields, fields added in
// code, and nested datasets.
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SDefaultInternalCalcFieldNames = "RowLevel;RowOrder;RowState";

// Text, memo and object fields, whose display widths DefaultWidth limits.
bool IsWidthLimited(TFieldType Type) {
    switch (Type) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftWideString:
        case ftADT:
        case ftArray:
        case ftWideMemo: return true;
        default: return false;
    }
}

// The definitions among which Field's own stands: its dataset's, or the child definitions of the
// object field that holds it.
TFieldDefs* DefsHolding(TField* Field) {
    TObjectField* parent = Field->GetParentField();
    if (parent == nullptr) return Field->GetDataSet()->GetFieldDefs();
    return DefsHolding(parent)->Find(parent->GetFieldName())->GetChildDefs();
}

// One definition per data or internal calculated field, with child definitions for the child
// fields of object fields.
void AddFieldDefs(TDataSet* DataSet, TFields* Fields, TFieldDefs* Defs) {
    for (TField* field : *Fields) {
        TFieldKind kind = field->GetFieldKind();
        if (kind != fkData && kind != fkInternalCalc) continue;
        TFieldDef* def = Defs->AddFieldDef();
        def->SetName(field->GetFieldName());
        DataSet->SetFieldDefProps(field, def);
        if (!field->GetVisible()) def->SetAttributes(def->GetAttributes() + TFieldAttributes{faHiddenField});
        def->SetInternalCalcField(kind == fkInternalCalc);
        if (Is<TObjectField>(field)) AddFieldDefs(DataSet, static_cast<TObjectField*>(field)->GetFields(), def->GetChildDefs());
        if (def->GetDataType() == ftArray) def->SetSize(def->GetChildDefs()->GetCount());
    }
}

}  // namespace

// ---- Building definitions ------------------------------------------------------------------------

// Runs at every update of the definitions; each step builds only where there is nothing yet.
void TLumoCustomData::InternalInitFieldDefs() {
    InitFieldDefsFromDataSetField();
    InitFieldDefsFromFields();
    InitInternalCalcFieldDefs();
}

void TLumoCustomData::InitFieldDefsFromDataSetField() {
    if (GetFieldDefs()->GetCount() > 0 || GetDataSetField() == nullptr) return;
    TDataSetField* parentField = GetDataSetField();
    TFieldDef* parentDef = DefsHolding(parentField)->Find(parentField->GetFieldName());
    GetFieldDefs()->Assign(parentDef->GetChildDefs());
}

// Definitions that do not cover every persistent field are rebuilt from the fields.
void TLumoCustomData::InitFieldDefsFromFields() {
    TFieldDefs* defs = GetFieldDefs();
    if (defs->GetCount() < GetFields()->GetCount()) defs->Clear();
    if (defs->GetCount() > 0) return;
    defs->BeginUpdate();
    TFinally restore([&] { defs->EndUpdate(); });
    AddFieldDefs(this, GetFields(), defs);
}

// Marks, never clears: a definition flagged by its source stays internal calculated.
void TLumoCustomData::InitInternalCalcFieldDefs() {
    String names = GetInternalCalcFieldNames();
    TFieldDefs* defs = GetFieldDefs();
    for (Integer i = 0; i < defs->GetCount(); ++i) {
        TFieldDef* def = defs->GetItem(i);
        std::size_t pos = 0;
        while (pos < names.size()) {
            if (AnsiCompareText(ExtractFieldName(names, pos), def->GetName()) != 0) continue;
            if (!def->GetInternalCalcField()) def->SetInternalCalcField(true);
            break;
        }
    }
}

String TLumoCustomData::DefaultInternalCalcFieldNames() { return SDefaultInternalCalcFieldNames; }

String TLumoCustomData::GetInternalCalcFieldNames() const {
    return FInternalCalcFieldNames.empty() ? const_cast<TLumoCustomData*>(this)->DefaultInternalCalcFieldNames()
                                           : FInternalCalcFieldNames;
}

void TLumoCustomData::SetInternalCalcFieldNames(const String& Value) {
    String names = Value == DefaultInternalCalcFieldNames() ? String() : Value;
    if (names == FInternalCalcFieldNames) return;
    FInternalCalcFieldNames = names;
    InitInternalCalcFieldDefs();
}

// ---- Creating fields -----------------------------------------------------------------------------

void TLumoCustomData::CreateFields() {
    FInitCreateFields = GetFields()->GetCount() == 0;
    inherited::CreateFields();
    if (GetFields()->GetCount() == 0) return;
    UpdateDataSetFields();
    UpdateFields();
}

// Persistent fields that existed before keep their own visibility at run time.
void TLumoCustomData::SetFieldProps(TField* Field, TFieldDef* FieldDef) {
    inherited::SetFieldProps(Field, FieldDef);
    if (!FInitCreateFields && !GetComponentState().Contains(csDesigning)) return;
    if (FieldDef->GetAttributes().Contains(faHiddenField) || Field->GetFieldKind() == fkInternalCalc)
        Field->SetVisible(false);
}

bool TLumoCustomData::IsAutomaticField(TField* Field) const { return Field->GetLifeCycle() == lcAutomatic; }

// A leading "_" hides a column name from the user; one character goes per call.
void TLumoCustomData::UpdateFields() {
    DisableControls();
    TFinally restore([&] { EnableControls(); });
    TFieldList* fields = GetFieldList();
    for (Integer i = 0; i < fields->GetCount(); ++i) {
        TField* field = fields->GetField(i);
        if (!IsAutomaticField(field) && IsCursorOpen()) continue;
        String label = field->GetDisplayLabel();
        if (!label.empty() && label[0] == '_') field->SetDisplayLabel(label.substr(1));
        if (!IsWidthLimited(field->GetDataType())) continue;
        field->SetDisplayWidth(0);
        if (FDefaultWidth > 0 && field->GetDisplayWidth() > FDefaultWidth) field->SetDisplayWidth(FDefaultWidth);
    }
}

void TLumoCustomData::UpdateDataSetFields() {
    // DestroyFields is protected in TDataSet; a member pointer named through this class may call it
    // on any dataset.
    auto destroyFields = &TLumoCustomData::DestroyFields;
    TFieldList* fields = GetFieldList();
    for (Integer i = 0; i < fields->GetCount(); ++i) {
        if (!Is<TDataSetField>(fields->GetField(i))) continue;
        TDataSet* nested = static_cast<TDataSetField*>(fields->GetField(i))->GetNestedDataSet();
        if (nested != nullptr && nested->GetFieldDefs()->GetCount() == 0) (nested->*destroyFields)();
    }
}

void TLumoCustomData::SetDefaultWidth(Integer Value) {
    if (Value < 0) Value = 0;
    if (Value == FDefaultWidth) return;
    FDefaultWidth = Value;
    UpdateFields();
}

// ---- Fields in code ------------------------------------------------------------------------------

void TLumoCustomData::AddAllFields() {
    CheckInactive();
    GetFieldDefs()->SetUpdated(false);
    GetFieldDefs()->Update();
    CreateFields();
}

// The field is made from a definition that lives only while the field is made.
TField* TLumoCustomData::AddField(const String& FieldName, TFieldType DataType, Integer Size, TFieldKind Kind) {
    CheckInactive();
    TOwned<TFieldDef> def(GetFieldDefs()->Add(FieldName, DataType, Size));
    if (Kind != fkData) def->SetAttributes(TFieldAttributes{faReadonly});
    TField* field = def->CreateField(this, nullptr, "", true);
    field->SetFieldKind(Kind);
    return field;
}

TField* TLumoCustomData::AddDataField(const String& FieldName, TFieldType DataType, Integer Size) {
    return AddField(FieldName, DataType, Size, fkData);
}

TField* TLumoCustomData::AddCalcField(const String& FieldName, TFieldType DataType, Integer Size) {
    return AddField(FieldName, DataType, Size, fkCalculated);
}

TField* TLumoCustomData::AddLookupField(const String& FieldName, TFieldType DataType, Integer Size,
                                        TDataSet* LookupDataSet, const String& KeyFields,
                                        const String& LookupKeyFields, const String& LookupResultField) {
    TField* field = AddField(FieldName, DataType, Size, fkLookup);
    field->SetLookupDataSet(LookupDataSet);
    field->SetKeyFields(KeyFields);
    field->SetLookupKeyFields(LookupKeyFields);
    field->SetLookupResultField(LookupResultField);
    return field;
}

void TLumoCustomData::RemoveFields() {
    CheckInactive();
    DestroyFields();
}

// ---- Nested datasets -----------------------------------------------------------------------------

// The handler of OnCreateNested prepares the nested dataset before it is attached.
TDataSet* TLumoCustomData::CreateNestedDataSet(TDataSetField* DataSetField) {
    TOwned<TDataSet> nested(NewOf<TDataSet>(GetNestedDataSetClass(), DataSetField));
    nested->SetObjectView(true);
    RecordOperation([&] { DoOnCreateNestedDataSet(nested.get(), DataSetField); });
    nested->SetDataSetField(DataSetField);
    return nested.release();
}

}  // namespace lumo
