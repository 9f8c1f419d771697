// The published properties of the field and definition classes, and their registration for
// streaming by class name.
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"

namespace platform {

namespace {

// Builds the table from data type to field class, indexed by the ordinal of TFieldType. Several
// types may share a class: ftString, ftFixedChar and ftOraInterval all lead to TStringField. It
// returns a fresh array on each call and depends on no other static data of this unit, which lets
// InitializeFieldsUnit call it at any time.
std::array<TFieldClass, FieldTypeCount> MakeDefaultFieldClasses() {
    // The braces set every slot to null, so a type without an entry below, such as ftUnknown,
    // reads as having no default class. Without them those slots would be indeterminate.
    std::array<TFieldClass, FieldTypeCount> classes{};
    // The enum value itself is the index, so the order of the calls below is free, and a second
    // call for the same type would replace the first. Each value has to stay below FieldTypeCount,
    // since the access is unchecked.
    auto set = [&classes](TFieldType type, TFieldClass cls) { classes[static_cast<std::size_t>(type)] = cls; };
    set(ftString, TStringField::ClassInfo());
    set(ftSmallint, TSmallintField::ClassInfo());
    set(ftInteger, TIntegerField::ClassInfo());
    set(ftWord, TWordField::ClassInfo());
    set(ftBoolean, TBooleanField::ClassInfo());
    set(ftFloat, TFloatField::ClassInfo());
    set(ftCurrency, TCurrencyField::ClassInfo());
    set(ftBCD, TBCDField::ClassInfo());
    set(ftDate, TDateField::ClassInfo());
    set(ftTime, TTimeField::ClassInfo());
    set(ftDateTime, TDateTimeField::ClassInfo());
    set(ftBytes, TBytesField::ClassInfo());
    set(ftVarBytes, TVarBytesField::ClassInfo());
    set(ftAutoInc, TAutoIncField::ClassInfo());
    set(ftBlob, TBlobField::ClassInfo());
    set(ftMemo, TMemoField::ClassInfo());
    set(ftGraphic, TGraphicField::ClassInfo());
    set(ftFmtMemo, TBlobField::ClassInfo());
    set(ftParadoxOle, TBlobField::ClassInfo());
    set(ftDBaseOle, TBlobField::ClassInfo());
    set(ftTypedBinary, TBlobField::ClassInfo());
    set(ftFixedChar, TStringField::ClassInfo());
    set(ftWideString, TWideStringField::ClassInfo());
    set(ftLargeint, TLargeintField::ClassInfo());
    set(ftADT, TADTField::ClassInfo());
    set(ftArray, TArrayField::ClassInfo());
    set(ftReference, TReferenceField::ClassInfo());
    set(ftDataSet, TDataSetField::ClassInfo());
    set(ftOraBlob, TBlobField::ClassInfo());
    set(ftOraClob, TMemoField::ClassInfo());
    set(ftVariant, TVariantField::ClassInfo());
    set(ftInterface, TInterfaceField::ClassInfo());
    set(ftIDispatch, TIDispatchField::ClassInfo());
    set(ftGuid, TGuidField::ClassInfo());
    set(ftTimeStamp, TSQLTimeStampField::ClassInfo());
    set(ftFMTBcd, TFMTBCDField::ClassInfo());
    set(ftFixedWideChar, TWideStringField::ClassInfo());
    set(ftWideMemo, TWideMemoField::ClassInfo());
    set(ftOraTimeStamp, TSQLTimeStampField::ClassInfo());
    set(ftOraInterval, TStringField::ClassInfo());
    set(ftLongWord, TLongWordField::ClassInfo());
    set(ftShortint, TShortintField::ClassInfo());
    set(ftByte, TByteField::ClassInfo());
    set(TFieldType::ftExtended, TExtendedField::ClassInfo());
    set(ftStream, TBlobField::ClassInfo());
    set(ftTimeStampOffset, TSQLTimeStampOffsetField::ClassInfo());
    set(TFieldType::ftSingle, TSingleField::ClassInfo());
    return classes;
}

// Publishes what all field classes have in common. The strings are the names under which the
// properties are streamed, so renaming one breaks the loading of forms saved with the old name.
void PublishField() {
    // A Default is the value that need not be written, so it must equal what a new field starts
    // with. Stored asks a method whether to write, as for DisplayLabel, or rules writing out
    // altogether, as for Index. HasConstraints has no setter and can only be read. The events pass
    // the same member pointer for reading and writing.
    Published<TField>()
        .Property("Alignment", &TField::GetAlignment, &TField::SetAlignment).Default(taLeftJustify)
        .Property("CustomConstraint", &TField::GetCustomConstraint, &TField::SetCustomConstraint)
        .Property("ConstraintErrorMessage", &TField::GetConstraintErrorMessage, &TField::SetConstraintErrorMessage)
        .Property("DefaultExpression", &TField::GetDefaultExpression, &TField::SetDefaultExpression)
        .Property("DisplayLabel", &TField::GetDisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored)
        .Property("DisplayWidth", &TField::GetDisplayWidth, &TField::SetDisplayWidth).Stored(&TField::IsDisplayWidthStored)
        .Property("FieldKind", &TField::GetFieldKind, &TField::SetFieldKind).Default(fkData)
        .Property("FieldName", &TField::GetFieldName, &TField::SetFieldName)
        .Property("HasConstraints", &TField::GetHasConstraints)
        .Property("Index", &TField::GetIndex, &TField::SetIndex).Stored(false)
        .Property("ImportedConstraint", &TField::GetImportedConstraint, &TField::SetImportedConstraint)
        .Property("LookupDataSet", &TField::GetLookupDataSet, &TField::SetLookupDataSet)
        .Property("LookupKeyFields", &TField::GetLookupKeyFields, &TField::SetLookupKeyFields)
        .Property("LookupResultField", &TField::GetLookupResultField, &TField::SetLookupResultField)
        .Property("KeyFields", &TField::GetKeyFields, &TField::SetKeyFields)
        .Property("LookupCache", &TField::GetLookupCache, &TField::SetLookupCache).Default(false)
        .Property("Origin", &TField::GetOrigin, &TField::SetOrigin)
        .Property("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly).Default(false)
        .Property("Required", &TField::GetRequired, &TField::SetRequired).Default(false)
        .Property("Visible", &TField::GetVisible, &TField::SetVisible).Default(true)
        .Property("OnChange", &TField::OnChange, &TField::OnChange)
        .Property("OnGetText", &TField::OnGetText, &TField::OnGetText)
        .Property("OnSetText", &TField::OnSetText, &TField::OnSetText)
        .Property("OnValidate", &TField::OnValidate, &TField::OnValidate);
}

// Adds the properties of the descendants to those of TField. Each Default here is tied to the
// Create method of its class: change a starting value in one place only, and an omitted property
// comes back with the wrong value.
void PublishDescendants() {
    Published<TStringField>()
        .Property("FixedChar", &TStringField::GetFixedChar, &TStringField::SetFixedChar).Default(false)
        .Property("Size", &TStringField::GetSize, &TStringField::SetSize).Default(20)
        .Property("Transliterate", &TStringField::GetTransliterate, &TStringField::SetTransliterate).Default(true);
    // Alignment is published again because numeric fields start right-justified, whereas TField
    // declares taLeftJustify as its default.
    Published<TNumericField>()
        .Property("Alignment", &TNumericField::GetAlignment, &TNumericField::SetAlignment).Default(taRightJustify)
        .Property("DisplayFormat", &TNumericField::GetDisplayFormat, &TNumericField::SetDisplayFormat)
        .Property("EditFormat", &TNumericField::GetEditFormat, &TNumericField::SetEditFormat);
    // The default 0 is also the mark for "no limits" in CheckRange, so a field without limits
    // writes neither property.
    Published<TIntegerField>()
        .Property("MaxValue", &TIntegerField::GetMaxValue, &TIntegerField::SetMaxValue).Default(0)
        .Property("MinValue", &TIntegerField::GetMinValue, &TIntegerField::SetMinValue).Default(0);
    // TLargeintField has limits and accessors of its own, and its SetAsLargeInt reads 0 for both
    // in the same way.
    Published<TLargeintField>()
        .Property("MaxValue", &TLargeintField::GetMaxValue, &TLargeintField::SetMaxValue).Default(0)
        .Property("MinValue", &TLargeintField::GetMinValue, &TLargeintField::SetMinValue).Default(0);
    // The limits are given no default here, unlike those of the integer fields. Precision 15 is
    // the upper end of what SetPrecision accepts; TSingleField starts with 7, so its untouched
    // precision differs from this default and is written.
    Published<TFloatField>()
        .Property("Currency", &TFloatField::GetCurrency, &TFloatField::SetCurrency).Default(false)
        .Property("MaxValue", &TFloatField::GetMaxValue, &TFloatField::SetMaxValue)
        .Property("MinValue", &TFloatField::GetMinValue, &TFloatField::SetMinValue)
        .Property("Precision", &TFloatField::GetPrecision, &TFloatField::SetPrecision).Default(15);
    // Size 4 repeats the value set in TBCDField::Create. Precision 0 stands for "not given", the
    // case in which GetDefaultWidth falls back to the inherited width.
    Published<TBCDField>()
        .Property("Currency", &TBCDField::GetCurrency, &TBCDField::SetCurrency).Default(false)
        .Property("MaxValue", &TBCDField::GetMaxValue, &TBCDField::SetMaxValue)
        .Property("MinValue", &TBCDField::GetMinValue, &TBCDField::SetMinValue)
        .Property("Precision", &TBCDField::GetPrecision, &TBCDField::SetPrecision).Default(0)
        .Property("Size", &TBCDField::GetSize, &TBCDField::SetSize).Default(4);
    // No MinValue and MaxValue appear here, in line with SetAsBCD, which checks no limits. Size 8
    // repeats the value from TFMTBCDField::Create.
    Published<TFMTBCDField>()
        .Property("Currency", &TFMTBCDField::GetCurrency, &TFMTBCDField::SetCurrency).Default(false)
        .Property("Precision", &TFMTBCDField::GetPrecision, &TFMTBCDField::SetPrecision).Default(15)
        .Property("Size", &TFMTBCDField::GetSize, &TFMTBCDField::SetSize).Default(8);
    Published<TBooleanField>().Property("DisplayValues", &TBooleanField::GetDisplayValues,
                                        &TBooleanField::SetDisplayValues);
    Published<TDateTimeField>().Property("DisplayFormat", &TDateTimeField::GetDisplayFormat,
                                         &TDateTimeField::SetDisplayFormat);
    Published<TSQLTimeStampField>().Property("DisplayFormat", &TSQLTimeStampField::GetDisplayFormat,
                                             &TSQLTimeStampField::SetDisplayFormat);
    Published<TBinaryField>().Property("Size", &TBinaryField::GetSize, &TBinaryField::SetSize).Default(16);
    // BlobType is given no default, while Size counts as unset at 0.
    Published<TBlobField>()
        .Property("BlobType", &TBlobField::GetBlobType, &TBlobField::SetBlobType)
        .Property("Size", &TBlobField::GetSize, &TBlobField::SetSize).Default(0)
        .Property("Transliterate", &TBlobField::GetTransliterate, &TBlobField::SetTransliterate);
    Published<TObjectField>().Property("ObjectType", &TObjectField::GetObjectType, &TObjectField::SetObjectType);
    // The 10 repeats the size that TArrayField::Create sets.
    Published<TArrayField>().Property("Size", &TArrayField::GetSize, &TArrayField::SetSize).Default(10);
    // The setter calls CheckInactive first, so this property has to be loaded before the dataset
    // is opened.
    Published<TDataSetField>().Property("IncludeObjectField", &TDataSetField::GetIncludeObjectField,
                                        &TDataSetField::SetIncludeObjectField).Default(false);
}

// Publishes the definition classes, which describe fields and are not fields themselves; they have
// no slot in the class table and are not registered by InitializeFieldsUnit.
void PublishFieldDefs() {
    Published<TNamedItem>().Property("Name", &TNamedItem::GetName, &TNamedItem::SetName);
    // ChildDefs is written only when HasChildDefs says so, which keeps an empty nested collection
    // out of the stream of a plain definition. The other properties are skipped at their unset
    // values, ftUnknown for the type and 0 for Precision and Size.
    Published<TFieldDef>()
        .Property("Attributes", &TFieldDef::GetAttributes, &TFieldDef::SetAttributes).Default(TFieldAttributes{})
        .Property("ChildDefs", &TFieldDef::GetChildDefs, &TFieldDef::SetChildDefs).Stored(&TFieldDef::HasChildDefs)
        .Property("DataType", &TFieldDef::GetDataType, &TFieldDef::SetDataType).Default(ftUnknown)
        .Property("Precision", &TFieldDef::GetPrecision, &TFieldDef::SetPrecision).Default(0)
        .Property("Size", &TFieldDef::GetSize, &TFieldDef::SetSize).Default(0);
}

}  // namespace

// Filled during static initialization. Code in another source file that runs earlier in that phase
// would still find null in every slot.
const std::array<TFieldClass, FieldTypeCount> DefaultFieldClasses = MakeDefaultFieldClasses();

// The library's load hook may run before the table above is built, so it registers from a table
// of its own.
void InitializeFieldsUnit() {
    // The properties are published before the classes are registered, so a class that can be found
    // by name already has its property table.
    PublishField();
    PublishDescendants();
    PublishFieldDefs();
    // The loop keeps the returned array alive until it ends. A class shared by several types comes
    // up once for each of them, TBlobField for ftBlob, ftFmtMemo and others, so RegisterClass has
    // to accept repeats.
    for (TFieldClass fieldClass : MakeDefaultFieldClasses())
        if (fieldClass != nullptr) RegisterClass(fieldClass);
}

}  // namespace platform
