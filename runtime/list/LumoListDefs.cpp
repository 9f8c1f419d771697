// The common provider's settings and its field definitions from published properties: the extra
// fields, one definition per property with its type and size, object fields with child
// definitions, nested datasets from the provider registry, and the rows of pivot mode.
#include <array>

#include "lumo/platform/vcl/Graphics.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

// Both tables below are indexed by type kind and rely on tkMRecord being the last one. A surplus
// entry does not compile, but a missing one is silently filled with zero, so a new kind needs its
// entry at the same position in both.
constexpr std::size_t TypeKindCount = static_cast<std::size_t>(tkMRecord) + 1;

// Field type by type kind, in the order of TTypeKind.
constexpr std::array<TFieldType, TypeKindCount> KindFieldTypes{
    ftUnknown,  ftInteger, ftWord,    ftString,   ftFloat,    ftString,  ftString,  ftUnknown,
    ftUnknown,  ftWord,    ftString,  ftWideString, ftVariant, ftUnknown, ftUnknown, ftInterface,
    ftLargeint, ftUnknown, ftString,  ftUnknown,  ftUnknown,  ftUnknown, ftUnknown};

// Whether a property of the kind is a row of pivot mode; classes are decided by their class.
constexpr std::array<bool, TypeKindCount> KindPivotRows{
    false, true, true,  true,  true,  true,  true,  false, false, true,  true, true,
    true,  false, false, false, true, false, true, false, false, false, false};

TFieldType KindFieldType(TTypeKind Kind) { return KindFieldTypes[static_cast<std::size_t>(Kind)]; }
bool IsPivotRowKind(TTypeKind Kind) { return KindPivotRows[static_cast<std::size_t>(Kind)]; }

// Integer division drops the remainder: 11 becomes 15 / 5 * 5 = 15, while 10 becomes 14 / 5 * 5 =
// 10. Zero stays zero.
Integer RoundUpToFive(Integer Value) { return (Value + 4) / 5 * 5; }

// The names of an enumeration's base type, from its minimum to its maximum.
const std::vector<String>& EnumNames(PTypeInfo EnumType) {
    // A subrange points to the enumeration it was cut from, so its field may be sized for names
    // outside its own range.
    PTypeInfo base = EnumType->TypeData.BaseType != nullptr ? EnumType->TypeData.BaseType : EnumType;
    return base->TypeData.NameList;
}

Integer LongestEnumName(PTypeInfo EnumType) {
    std::size_t longest = 0;
    for (const String& name : EnumNames(EnumType)) longest = std::max(longest, name.size());
    return static_cast<Integer>(longest);
}

Integer SetNamesLength(PTypeInfo SetType) {
    Integer length = 0;
    // Each name counts one more for a separator. A set of Bold and Italic needs 5 + 7 = 12, which
    // GetDefaultFieldSize rounds up to 15, enough for all elements at once.
    for (const String& name : EnumNames(SetType->TypeData.CompType)) length += static_cast<Integer>(name.size()) + 1;
    return length;
}

template <class A>
A* PropertyAttribute(TClass AClass, PPropInfo PropInfo) {
    // Null means the property does not carry the attribute; callers test for it.
    return TRttiContext().GetType(AClass).GetProperty(PropInfo->Name).GetAttribute<A>();
}

TClass PropertyClass(PPropInfo PropInfo) { return PropInfo->PropType->TypeData.ClassType; }

bool IsObjectFieldClass(TClass PropClass) {
    // Components are references to other objects, not parts of the item, so they are not opened up
    // into child fields.
    return PropClass->InheritsFrom(TPersistent::ClassInfo()) && !PropClass->InheritsFrom(TComponent::ClassInfo());
}

// Types are told apart by their type information, not by kind: Boolean is an enumeration and would
// otherwise get the type listed for enumerations. Colours and character sets are integers but
// become strings. A type not named here keeps the type passed in.
TFieldType RefinedFieldType(PTypeInfo Type, TFieldType FieldType) {
    switch (Type->Kind) {
        case tkInteger:
            if (Type == TypeInfo<ShortInt>() || Type == TypeInfo<SmallInt>()) return ftSmallint;
            if (Type == TypeInfo<Byte>() || Type == TypeInfo<Word>()) return ftWord;
            if (Type == TypeInfoTColor() || Type == TypeInfoTFontCharset()) return ftString;
            break;
        case tkEnumeration:
            if (Type == TypeInfo<Boolean>()) return ftBoolean;
            break;
        case tkFloat:
            if (Type == TypeInfo<Currency>()) return ftCurrency;
            if (Type == TypeInfoTDate()) return ftDate;
            if (Type == TypeInfoTTime()) return ftTime;
            if (Type == TypeInfoTDateTime()) return ftDateTime;
            break;
        case tkWString:
            if (Type == TypeInfo<WideMemo>()) return ftWideMemo;
            break;
        case tkUString:
            if (Type == TypeInfo<Memo>()) return ftMemo;
            break;
        case tkInterface:
            if (Type == TypeInfo<InterfacePtr<IDispatch>>()) return ftIDispatch;
            break;
        default: break;
    }
    return FieldType;
}

// Runs on the result of RefinedFieldType and replaces the wider types with exact ones: a Byte goes
// from ftWord to ftByte, a Single from ftFloat to ftSingle. Types not named here, such as Word and
// SmallInt, keep the refined type.
TFieldType ExactFieldType(PTypeInfo Type, TFieldType FieldType) {
    switch (Type->Kind) {
        case tkInteger:
            if (Type == TypeInfo<Byte>()) return ftByte;
            if (Type == TypeInfo<ShortInt>()) return ftShortint;
            if (Type == TypeInfo<Cardinal>()) return ftLongWord;
            break;
        case tkChar: return ftByte;
        case tkFloat:
            if (Type == TypeInfo<Single>()) return ftSingle;
            if (Type == TypeInfoExtended()) return ftExtended;
            break;
        default: break;
    }
    return FieldType;
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------------

void TLumoCommonDataProvider::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // The fields are set directly, not through the setters, so construction announces no change of
    // definitions. Each setter below falls back to the same default.
    FClassFieldName = DefaultClassFieldName();
    FIndexFieldName = DefaultIndexFieldName();
    FNamesFieldName = DefaultNamesFieldName();
    FRecNoFieldName = DefaultRecNoFieldName();
    FValuesFieldName = DefaultValuesFieldName();
    FClassFieldSize = DefaultClassFieldSize();
    FNamesFieldSize = DefaultNamesFieldSize();
    FStringFieldSize = DefaultStringFieldSize();
}

void TLumoCommonDataProvider::SetSwitch(bool& Switch, bool Value) {
    if (Value == Switch) return;
    Switch = Value;
    FieldDefsChanged();
}

void TLumoCommonDataProvider::SetFieldName(String& Name, const String& Value, const String& Default) {
    if (Value == Name) return;
    // An empty name brings the default back, so a setter never leaves a column nameless.
    Name = Value.empty() ? Default : Value;
    FieldDefsChanged();
}

void TLumoCommonDataProvider::SetFieldSize(Integer& Size, Integer Value, Integer Default) {
    // The default replaces zero or a negative size before the comparison, so assigning 0 to a size
    // already at its default changes nothing.
    if (Value < 1) Value = Default;
    if (Value == Size) return;
    Size = Value;
    FieldDefsChanged();
}

void TLumoCommonDataProvider::SetExactMatch(bool Value) { SetSwitch(FExactMatch, Value); }
void TLumoCommonDataProvider::SetAddClassField(bool Value) { SetSwitch(FAddClassField, Value); }
void TLumoCommonDataProvider::SetAddIndexField(bool Value) { SetSwitch(FAddIndexField, Value); }
void TLumoCommonDataProvider::SetAddRecNoField(bool Value) { SetSwitch(FAddRecNoField, Value); }

void TLumoCommonDataProvider::SetClassFieldName(const String& Value) {
    SetFieldName(FClassFieldName, Value, DefaultClassFieldName());
}
void TLumoCommonDataProvider::SetIndexFieldName(const String& Value) {
    SetFieldName(FIndexFieldName, Value, DefaultIndexFieldName());
}
void TLumoCommonDataProvider::SetNamesFieldName(const String& Value) {
    SetFieldName(FNamesFieldName, Value, DefaultNamesFieldName());
}
void TLumoCommonDataProvider::SetRecNoFieldName(const String& Value) {
    SetFieldName(FRecNoFieldName, Value, DefaultRecNoFieldName());
}
void TLumoCommonDataProvider::SetValuesFieldName(const String& Value) {
    SetFieldName(FValuesFieldName, Value, DefaultValuesFieldName());
}
void TLumoCommonDataProvider::SetClassFieldSize(Integer Value) {
    SetFieldSize(FClassFieldSize, Value, DefaultClassFieldSize());
}
void TLumoCommonDataProvider::SetNamesFieldSize(Integer Value) {
    SetFieldSize(FNamesFieldSize, Value, DefaultNamesFieldSize());
}
void TLumoCommonDataProvider::SetStringFieldSize(Integer Value) {
    SetFieldSize(FStringFieldSize, Value, DefaultStringFieldSize());
}

// ---- Field definitions ---------------------------------------------------------------------------

// The extra fields and the names column are read-only; the value columns of pivot mode are not.
void TLumoCommonDataProvider::AddFieldDefs(TFieldDefs* FieldDefs) {
    auto addDef = [FieldDefs](const String& Name, TFieldType DataType, Integer Size, bool ReadOnly) {
        TFieldDef* def = FieldDefs->Add(Name, DataType, Size);
        if (ReadOnly) def->SetAttributes(TFieldAttributes{faReadonly});
    };
    // The order of these calls is the order of the fields: index, record number and class come
    // ahead of the property or pivot columns.
    if (FAddIndexField) addDef(FIndexFieldName, ftInteger, 0, true);
    if (FAddRecNoField) addDef(FRecNoFieldName, ftInteger, 0, true);
    if (FAddClassField) addDef(FClassFieldName, ftString, FClassFieldSize, true);
    // Without an item class there are no properties to describe, so the extra fields are all there
    // is.
    if (FItemClass == nullptr) return;
    if (!FPivotTable) {
        AddDefaultFieldDefs(FieldDefs, FItemClass);
        return;
    }
    addDef(FNamesFieldName, ftString, FNamesFieldSize, true);
    addDef(FValuesFieldName, ftVariant, 0, false);
    // Without an instance there is no item to count: the first value column only.
    Integer items = FInstance.IsNil() ? 0 : GetItemCount();
    // Counting starts at 1 because the first item uses the column without a number. With three
    // items and the name V the columns are V, V_1 and V_2.
    for (Integer i = 1; i < items; ++i) addDef(Format("%s_%d", {FValuesFieldName, i}), ftVariant, 0, false);
}

TFieldType TLumoCommonDataProvider::PropertyFieldType(TClass AClass, PPropInfo PropInfo) const {
    PTypeInfo type = PropInfo->PropType;
    // The table gives a type by kind, which is then refined by the exact type. For classes the
    // table holds ftUnknown, and that stands unless a case below applies.
    TFieldType fieldType = RefinedFieldType(type, KindFieldType(type->Kind));
    if (type->Kind == tkClass) {
        TClass propClass = PropertyClass(PropInfo);
        // The registry is asked first, so a registered class becomes a nested dataset even if it
        // is also a graphic or a persistent object. A class already on FClassPath is not opened
        // again and yields no field, which ends the recursion for a class with a property of its
        // own type.
        if (TLumoProviderList::GetProviderClass(AClass, PropInfo->Name, propClass) != nullptr)
            fieldType = ftDataSet;
        else if (propClass->InheritsFrom(TGraphic::ClassInfo()))
            fieldType = ftGraphic;
        else if (IsObjectFieldClass(propClass) && std::ranges::find(FClassPath, propClass) == FClassPath.end())
            fieldType = ftADT;
    }
    return FExactMatch ? ExactFieldType(type, fieldType) : fieldType;
}

void TLumoCommonDataProvider::AddDefaultFieldDefs(TFieldDefs* FieldDefs, TClass AClass) {
    if (AClass == nullptr) return;
    // PropertyFieldType reads this path, so the class must be on it before the first property is
    // examined. It is taken off on each exit, exceptions included, or later calls would refuse to
    // open the class.
    FClassPath.push_back(AClass);
    TFinally leave([this] { FClassPath.pop_back(); });
    for (PPropInfo info : GetPropList(AClass)) {
        TFieldDef* def = AddPropertyFieldDef(FieldDefs, AClass, info, PropertyFieldType(AClass, info), 0);
        // An object field gets its properties as child definitions, by the same method one level
        // down. The definition is null for a property with no field type.
        if (def != nullptr && def->GetDataType() == ftADT) AddDefaultFieldDefs(def->GetChildDefs(), PropertyClass(info));
    }
}

TFieldDef* TLumoCommonDataProvider::AddPropertyFieldDef(TFieldDefs* FieldDefs, TClass AClass, PPropInfo PropInfo,
                                                        TFieldType FieldType, Integer FieldSize) {
    // No definition is created for an unknown type, so the property just does not appear as a
    // field.
    if (FieldType == ftUnknown) return nullptr;
    TFieldDef* def = FieldDefs->AddFieldDef();
    def->SetName(PropInfo->Name);
    def->SetDataType(FieldType);
    // Zero means "not given" and asks for the default. If that is zero as well, as for types other
    // than strings, the definition's size is left alone.
    if (FieldSize == 0) FieldSize = GetDefaultFieldSize(AClass, PropInfo, FieldType);
    if (FieldSize > 0) def->SetSize(FieldSize);
    if (!PropInfo->IsWritable()) def->SetAttributes(TFieldAttributes{faReadonly});
    // The flag is joined to the attributes already there, so a hidden property without a setter
    // stays read-only as well.
    if (PropertyAttribute<FieldInvisibleAttribute>(AClass, PropInfo) != nullptr)
        def->SetAttributes(def->GetAttributes() + TFieldAttributes{faHiddenField});
    return def;
}

Integer TLumoCommonDataProvider::GetDefaultFieldSize(TClass AClass, PPropInfo PropInfo, TFieldType FieldType) {
    if (FieldType != ftString && FieldType != ftWideString) return 0;
    PTypeInfo type = PropInfo->PropType;
    if (type == TypeInfoTColor()) return 25;
    if (type == TypeInfoTFontCharset()) return 20;
    // A longest name of 12 characters gives a size of 15.
    if (type->Kind == tkEnumeration) return RoundUpToFive(LongestEnumName(type));
    if (type->Kind == tkSet) return RoundUpToFive(SetNamesLength(type));
    // The attribute is looked at last, so it has no effect on colours, character sets,
    // enumerations and sets, whose sizes are settled above.
    auto* size = PropertyAttribute<FieldSizeAttribute>(AClass, PropInfo);
    return size != nullptr ? size->GetValue() : FStringFieldSize;
}

// ---- Pivot rows ----------------------------------------------------------------------------------

Integer TLumoCommonDataProvider::GetPropCount() {
    // The list is filled on first use, and names already in it are kept, so it must be emptied for
    // another item class to take effect.
    if (FPropNames->GetCount() == 0) AddDefaultPropNames(FPropNames, FItemClass, "");
    return FPropNames->GetCount();
}

void TLumoCommonDataProvider::AddDefaultPropNames(TStrings* Strings, TClass AClass, const String& Prefix) {
    if (AClass == nullptr) return;
    // The path is shared with AddDefaultFieldDefs and does the same work here: PropertyFieldType
    // refuses a class that is already open.
    FClassPath.push_back(AClass);
    TFinally leave([this] { FClassPath.pop_back(); });
    for (PPropInfo info : GetPropList(AClass)) {
        TTypeKind kind = info->PropType->Kind;
        if (kind != tkClass) {
            // Kinds without a row, such as methods, are passed over.
            if (IsPivotRowKind(kind)) Strings->Add(Prefix + info->Name);
        } else if (PropertyFieldType(AClass, info) == ftADT) {
            // An object gets no row of its own, only rows for its properties: Width inside
            // property Border becomes "Border.Width". Graphics, nested datasets and classes
            // already open get none at all.
            AddDefaultPropNames(Strings, PropertyClass(info), Prefix + info->Name + ".");
        }
    }
}

}  // namespace lumo
