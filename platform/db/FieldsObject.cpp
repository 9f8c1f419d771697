// Object fields (abstract data types and arrays) with their child fields, and dataset fields with
// their nested datasets.
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/Fields.h"

namespace platform {

// ---- TObjectField -----------------------------------------------------------------------------

void TObjectField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FOwnedFields = New<TFields>(nullptr);
}

void TObjectField::Destroy() {
    FreeAndNil(FOwnedFields);
    inherited::Destroy();
}

void TObjectField::SetDataSet(TDataSet* Value) {
    inherited::SetDataSet(Value);
    SetChildrenDataSet(Value);
}

// The child fields, down to the last level, belong to the same dataset as their parent.
void TObjectField::SetChildrenDataSet(TDataSet* Value) {
    FOwnedFields->FDataSet = Value;
    for (TField* child : *FOwnedFields) {
        child->FDataSet = Value;
        if (Is<TObjectField>(child)) static_cast<TObjectField*>(child)->SetChildrenDataSet(Value);
    }
}

Integer TObjectField::GetFieldCount() const { return FOwnedFields->GetCount(); }

Variant TObjectField::GetFieldValues(Integer Index) { return FOwnedFields->GetField(Index)->GetAsVariant(); }

void TObjectField::SetFieldValues(Integer Index, const Variant& Value) {
    FOwnedFields->GetField(Index)->SetAsVariant(Value);
}

bool TObjectField::GetIsNull() {
    for (TField* child : *FOwnedFields)
        if (!child->GetIsNull()) return false;
    return true;
}

// The children's values as a variant array, one element per child.
Variant TObjectField::GetAsVariant() {
    if (GetIsNull()) return Null();
    Variant values = VarArrayCreate({0, GetFieldCount() - 1}, varVariant);
    for (Integer i = 0; i < GetFieldCount(); ++i) VarArrayPut(values, GetFieldValues(i), i);
    return values;
}

void TObjectField::SetVarValue(const Variant& Value) {
    if (VarArrayDimCount(Value) != 1) DatabaseErrorFmt(SFieldValueError, {GetDisplayName()});
    Integer low = VarArrayLowBound(Value, 1);
    Integer count = std::min(GetFieldCount(), VarArrayHighBound(Value, 1) - low + 1);
    for (Integer i = 0; i < count; ++i) SetFieldValues(i, VarArrayGet(Value, low + i));
}

void TObjectField::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TField* child : *FOwnedFields)
        if (child->GetOwner() == Root) Proc(child);
}

// "(value, value, ...)" of the children's display texts.
String TObjectField::GetAsString() {
    String text = "(";
    for (Integer i = 0; i < GetFieldCount(); ++i) {
        if (i > 0) text += ", ";
        text += FOwnedFields->GetField(i)->GetDisplayText();
    }
    return text + ")";
}

void TADTField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftADT);
}

void TArrayField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftArray);
    SetSize(10);
}

// ---- TDataSetField ----------------------------------------------------------------------------

void TDataSetField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftDataSet);
}

void TReferenceField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftReference);
}

// The nested dataset lets go of this field before the field goes; when the field owns it, it is
// freed with the field's owned components.
void TDataSetField::Destroy() {
    if (FNestedDataSet != nullptr) {
        FNestedDataSet->Close();
        FNestedDataSet->SetDataSetField(nullptr);
    }
    inherited::Destroy();
}

TDataSet* TDataSetField::GetNestedDataSet() {
    if (FNestedDataSet == nullptr && GetDataSet() != nullptr &&
        !GetDataSet()->GetComponentState().Contains(csReading))
        FNestedDataSet = GetDataSet()->CreateNestedDataSet(this);
    return FNestedDataSet;
}

void TDataSetField::Bind(bool Binding) {
    inherited::Bind(Binding);
    if (FNestedDataSet == nullptr) return;
    if (!Binding)
        FNestedDataSet->Close();
    else if (!FNestedDataSet->GetActive())
        FNestedDataSet->Open();
}

void TDataSetField::AssignNestedDataSet(TDataSet* Value) {
    if (FNestedDataSet != nullptr && FNestedDataSet != Value) FNestedDataSet->Close();
    FNestedDataSet = Value;
}

void TDataSetField::SetIncludeObjectField(bool Value) {
    CheckInactive();
    FIncludeObjectField = Value;
}

}  // namespace platform
