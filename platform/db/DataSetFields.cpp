// The dataset's side of its fields: creating and binding them, finding them by name, calculated
// and lookup values.
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Lists.h"

namespace platform {

namespace {

// A field made from the definitions, with the child fields made with it, goes when the dataset
// closes.
void MarkAutomatic(TField* Field) {
    Field->SetLifeCycle(lcAutomatic);
    // DestroyFields walks the top-level list and frees by this mark; the recursion gives nested
    // fields the same mark as the object field they were made with.
    if (Is<TObjectField>(Field))
        for (TField* child : *static_cast<TObjectField*>(Field)->GetFields()) MarkAutomatic(child);
}

// Climbs the parent definitions and puts each name in front, so a definition Street below Address
// yields "Address.Street". Without a parent the plain name comes back.
String FullDefName(TFieldDef* Def) {
    String name = Def->GetName();
    for (TFieldDef* parent = Def->GetParentDef(); parent != nullptr; parent = parent->GetParentDef())
        name = parent->GetName() + "." + name;
    return name;
}

}  // namespace

// ---- Finding fields ----------------------------------------------------------------------------

Integer TDataSet::GetFieldCount() const { return FFields->GetCount(); }

void TDataSet::SetFieldDefs(TFieldDefs* Value) { FFieldDefs->Assign(Value); }

TField* TDataSet::FindField(const String& FieldName) {
    TField* field = FFields->FindField(FieldName);
    // Nested fields are looked for in FFieldList just when the object view is on and the top-level
    // search failed. Null is a normal answer here, unlike in FieldByName.
    if (field == nullptr && FObjectView) field = FFieldList->Find(FieldName);
    return field;
}

TField* TDataSet::FieldByName(const String& FieldName) {
    TField* field = FindField(FieldName);
    // The callers use the result without a null check, so they rely on this error leaving the
    // method by exception.
    if (field == nullptr) DatabaseErrorFmt(SFieldNotFound, {FieldName}, this);
    return field;
}

TField* TDataSet::FieldByNumber(Integer FieldNo) { return FFields->FieldByNumber(FieldNo); }

// Appends to List without clearing it first. ExtractFieldName moves pos past each name it reads,
// which ends the loop. An unknown name raises an error after the earlier names were already added,
// so a caller that keeps the list has to clear it itself.
void TDataSet::GetFieldList(TList* List, const String& FieldNames) {
    std::size_t pos = 0;
    while (pos < FieldNames.size()) List->Add(FieldByName(ExtractFieldName(FieldNames, pos)));
}

void TDataSet::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TField* field : *FFields)
        if (field->GetOwner() == Root) Proc(field);
}

// The names of the fields, or of the definitions while there are no fields.
void TDataSet::GetFieldNames(TStrings* List) {
    if (FFields->GetCount() > 0) {
        FFields->GetFieldNames(List);
        return;
    }
    // With no fields to ask, the definitions are brought up to date before their names are read.
    FFieldDefs->Update();
    FFieldDefs->GetItemNames(List);
}

// A name list with a ";" reads as a variant array, one element per name.
Variant TDataSet::GetFieldValue(const String& FieldName) {
    if (FieldName.find(';') == String::npos) return FieldByName(FieldName)->GetValue();
    auto fields = MakeOwned<TList>();
    GetFieldList(fields.get(), FieldName);
    // The bounds are inclusive: "A;B" gives two fields and an array running from 0 to 1.
    Variant values = VarArrayCreate({0, fields->GetCount() - 1}, varVariant);
    for (Integer i = 0; i < fields->GetCount(); ++i)
        VarArrayPut(values, static_cast<TField*>(fields->GetItems(i))->GetValue(), i);
    return values;
}

// With several names, element i of Value, counted from 0, goes to the i-th name. The fields are
// set one after another, so an error at a later one leaves the earlier ones changed.
void TDataSet::SetFieldValue(const String& FieldName, const Variant& Value) {
    if (FieldName.find(';') == String::npos) {
        FieldByName(FieldName)->SetValue(Value);
        return;
    }
    auto fields = MakeOwned<TList>();
    GetFieldList(fields.get(), FieldName);
    for (Integer i = 0; i < fields->GetCount(); ++i)
        static_cast<TField*>(fields->GetItems(i))->SetValue(VarArrayGet(Value, i));
}

// ---- Creating and binding fields ---------------------------------------------------------------

TClass TDataSet::GetFieldClass(TFieldType FieldType) {
    // The table is indexed by the numeric value of the type, so its order must follow TFieldType.
    // A null entry makes BindFieldsOf skip its class check.
    return DefaultFieldClasses[static_cast<std::size_t>(FieldType)];
}

// Automatic fields join persistent ones only as the field options allow.
bool TDataSet::ShouldCreateAutomaticFields() {
    switch (FFieldOptions->GetAutoCreateMode()) {
        case acExclusive: return FFields->GetCount() == 0;
        // One field that is not calculated is enough to stop the creation; an empty list passes.
        case acCombineComputed:
            for (TField* field : *FFields)
                if (!field->GetCalculated()) return false;
            return true;
        case acCombineAlways: return true;
    }
    return false;
}

bool TDataSet::IsCreatableDef(TFieldDef* Def) {
    return Def->GetDataType() != ftUnknown &&
           !(Def->GetAttributes().Contains(faHiddenCol) && !FFieldDefs->GetHiddenFields());
}

void TDataSet::CreateFields() {
    if (!ShouldCreateAutomaticFields()) return;
    if (FObjectView) {
        for (Integer i = 0; i < FFieldDefs->GetCount(); ++i) {
            TFieldDef* def = FFieldDefs->GetItem(i);
            // A name that already has a field is skipped, so a persistent field keeps its place
            // and is not doubled.
            if (IsCreatableDef(def) && FFields->FindField(def->GetName()) == nullptr)
                MarkAutomatic(def->CreateField(this));
        }
        return;
    }
    // Without the object view every definition below an object one is a field of its own.
    for (Integer i = 0; i < FFieldDefList->GetCount(); ++i) {
        TFieldDef* def = FFieldDefList->GetFieldDef(i);
        String name = FullDefName(def);
        // Object and array definitions get no field here because their members stand in the same
        // flat list. The full name keeps members apart that share a short name under different
        // parents.
        if (IsCreatableDef(def) && def->GetDataType() != ftADT && def->GetDataType() != ftArray &&
            FFields->FindField(name) == nullptr)
            MarkAutomatic(def->CreateField(this, nullptr, name, false));
    }
}

void TDataSet::DestroyFields() {
    // Runs from the end so that the indexes still to visit stay right when a freed field drops out
    // of the list.
    for (Integer i = FFields->GetCount() - 1; i >= 0; --i) {
        TField* field = FFields->GetField(i);
        if (field->GetLifeCycle() == lcAutomatic) field->Free();
    }
}

void TDataSet::SetFieldProps(TField*, TFieldDef*) {}

void TDataSet::SetFieldDefProps(TField* Field, TFieldDef* FieldDef) {
    FieldDef->SetDataType(Field->GetDataType());
    FieldDef->SetSize(Field->GetSize());
    // Attributes are added to those the definition already has and none is removed: a definition
    // marked faRequired stays so even if the field is not required.
    TFieldAttributes attributes = FieldDef->GetAttributes();
    if (Field->GetRequired()) attributes.Include(faRequired);
    if (Field->GetReadOnly()) attributes.Include(faReadonly);
    FieldDef->SetAttributes(attributes);
    if (Is<TBCDField>(Field)) FieldDef->SetPrecision(static_cast<TBCDField*>(Field)->GetPrecision());
    if (Is<TFMTBCDField>(Field)) FieldDef->SetPrecision(static_cast<TFMTBCDField*>(Field)->GetPrecision());
    FieldDef->SetInternalCalcField(Field->GetFieldKind() == fkInternalCalc);
}

// Binding gives data fields the number of their definition and calculated and lookup fields an
// offset in the calculated area of the record buffer. A field without a definition, or of a type
// its definition does not allow, cannot be bound.
void TDataSet::BindFields(bool Binding) {
    // The totals are reset here and not in BindFieldsOf, because that method calls itself for
    // child fields and must go on counting. After unbinding they stay at zero and false, which
    // makes GetCalcFields return at once.
    FCalcFieldsSize = 0;
    FInternalCalcFields = false;
    BindFieldsOf(FFields, Binding);
}

void TDataSet::BindFieldsOf(TFields* Fields, bool Binding) {
    for (TField* field : *Fields) {
        if (!Binding) {
            field->FFieldNo = 0;
            field->FOffset = 0;
        } else if (field->GetCalculated()) {
            field->FFieldNo = -1;
            field->FOffset = FCalcFieldsSize;
            // Each calculated field takes one byte more than its data. With data sizes 4 and 8 the
            // offsets are 0 and 5, and the area ends up 14 bytes long.
            FCalcFieldsSize += field->GetDataSize() + 1;
        } else {
            TFieldDef* def = FFieldDefList->Find(field->GetFullName());
            if (def == nullptr) DatabaseErrorFmt(SFieldNotFound, {field->GetDisplayName()}, this);
            TClass expected = GetFieldClass(def->GetDataType());
            if (expected != nullptr && !field->InheritsFrom(expected))
                DatabaseErrorFmt(SFieldTypeMismatch,
                                 {field->GetDisplayName(), FieldTypeName(def->GetDataType()),
                                  FieldTypeName(field->GetDataType())},
                                 this);
            // Internally calculated fields add nothing to FCalcFieldsSize, so this flag is what
            // lets GetCalcFields run for a dataset that has no other calculated fields.
            if (def->GetInternalCalcField()) FInternalCalcFields = true;
            field->FFieldNo = def->GetFieldNo();
        }
        // Number and offset are set before this call, so Bind finds them in place.
        field->Bind(Binding);
        if (Is<TObjectField>(field)) BindFieldsOf(static_cast<TObjectField*>(field)->GetFields(), Binding);
    }
}

// ---- Calculated and lookup values --------------------------------------------------------------

void TDataSet::GetCalcFields(TRecordBuffer Buffer) {
    if (FCalcFieldsSize == 0 && !FInternalCalcFields) return;
    TDataSetState saved = FState;
    FState = dsCalcFields;
    // Puts the former state back even if an OnCalcFields handler throws; otherwise the dataset
    // would be stuck in dsCalcFields.
    TFinally restore([&] { FState = saved; });
    CalculateFields(Buffer);
}

void TDataSet::CalculateFields(TRecordBuffer Buffer) {
    FCalcBuffer = Buffer;
    if (FState != dsInternalCalc) {
        // The order matters: clearing after the lookups would wipe their results, and the handler
        // runs last so that it can read the lookup values. In dsInternalCalc both steps are left
        // out and just the handler runs.
        ClearCalcFields(Buffer);
        for (TField* field : *FFields)
            if (field->GetFieldKind() == fkLookup) field->CalcLookupValue();
    }
    DoOnCalcFields();
}

TStream* TDataSet::CreateBlobStream(TField*, TBlobStreamMode) { return nullptr; }

}  // namespace platform
