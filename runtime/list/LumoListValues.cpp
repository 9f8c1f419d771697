// The common provider's values: fields read from and written to the items' published
// properties, in normal and pivot mode, and the unit's routines of property paths and byte arrays.
#include <cstring>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/vcl/Graphics.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SPropertyNotFound = "Property '%s' not found";
constexpr const char* SInvalidCharset = "'%s' is not a valid character set";

bool StartsWith(const String& Text, const String& Prefix) { return Text.compare(0, Prefix.size(), Prefix) == 0; }

bool IsGraphicProperty(PPropInfo Info) {
    return Info->PropType->Kind == tkClass && Info->PropType->TypeData.ClassType->InheritsFrom(TGraphic::ClassInfo());
}

// The graphic a graphic property holds, or null.
TGraphic* GraphicOf(TObject* Instance, PPropInfo Info) { return static_cast<TGraphic*>(GetObjectProp(Instance, Info)); }

String CharsetText(Int64 Charset) {
    String ident;
    return CharsetToIdent(static_cast<Integer>(Charset), ident) ? ident : String();
}

// A name that is no character set stores nothing.
Integer CharsetOf(const Variant& Value) {
    String text = Value.AsString();
    Integer charset = 0;
    if (!IdentToCharset(text, charset)) throw EConvertError(Format(SInvalidCharset, {text}));
    return charset;
}

// The field's full name, read in place for a field without a parent.
const String& FullNameOf(const TField* Field, String& Buffer) {
    if (Field->GetParentField() == nullptr) return Field->GetFieldName();
    Buffer = Field->GetFullName();
    return Buffer;
}

}  // namespace

// ---- Unit routines -------------------------------------------------------------------------------

void GetPathInstance(TObject*& Instance, String& PropName) {
    std::size_t dot;
    while (Instance != nullptr && (dot = PropName.find('.')) != String::npos) {
        Instance = GetObjectProp(Instance, std::string_view(PropName).substr(0, dot));
        PropName.erase(0, dot + 1);
    }
}

void VariantToStream(const Variant& Value, TMemoryStream* Stream) {
    if (Value.VType() != (varArray | varByte) || VarArrayDimCount(Value) != 1) VarCastError(Value.VType(), varArray | varByte);
    Integer low = VarArrayLowBound(Value, 1);
    Integer size = VarArrayHighBound(Value, 1) - low + 1;
    Stream->SetPosition(0);
    Stream->SetSize(size);
    if (size > 0) {
        void* bytes = VarArrayLock(Value);
        TFinally unlock([&] { VarArrayUnlock(Value); });
        std::memcpy(Stream->GetMemory(), bytes, static_cast<std::size_t>(size));
    }
    Stream->SetPosition(0);
}

void StreamToVariant(Variant& Value, TMemoryStream* Stream) {
    auto size = static_cast<Integer>(Stream->GetSize());
    Value = VarArrayCreate({0, size - 1}, varByte);
    if (size == 0) return;
    void* bytes = VarArrayLock(Value);
    TFinally unlock([&] { VarArrayUnlock(Value); });
    Stream->SetPosition(0);
    Stream->ReadBuffer(bytes, size);
}

void VariantToGraphic(const Variant& Value, TGraphic* Graphic) {
    if (Graphic == nullptr) return;
    auto stream = MakeOwned<TMemoryStream>();
    VariantToStream(Value, stream.get());
    Graphic->LoadFromStream(stream.get());
}

Variant GraphicToVariant(TGraphic* Graphic) {
    Variant result;
    if (Graphic == nullptr || Graphic->GetEmpty()) return result;
    auto stream = MakeOwned<TMemoryStream>();
    Graphic->SaveToStream(stream.get());
    StreamToVariant(result, stream.get());
    return result;
}

// ---- Field values --------------------------------------------------------------------------------

// "_Values" stands for item 0, "_Values_3" for item 3; anything after the stem that is no number
// counts as 0. A number that names no item of the bound instance fetches nothing.
TObject* TLumoCommonDataProvider::PivotItem(const String& FullName) {
    std::size_t rest = FValuesFieldName.size() + 1;
    Integer item = rest < FullName.size() ? StrToIntDef(std::string_view(FullName).substr(rest), 0) : 0;
    if (FInstance.IsNil() || item < 0 || item >= GetItemCount()) return nullptr;
    return GetItemValue(item);
}

bool TLumoCommonDataProvider::PivotRowName(Integer Index, String& Name) {
    if (Index < 0 || Index >= GetPropCount()) return false;
    Name = FPropNames->GetStrings(Index);
    return true;
}

void TLumoCommonDataProvider::GetFieldData(Integer Index, TField* Field, Variant& Value) {
    String fullName;
    const String& name = FullNameOf(Field, fullName);
    if (FAddIndexField && name == FIndexFieldName) {
        Value = Index;
        return;
    }
    if (FAddRecNoField && name == FRecNoFieldName) {
        Value = Index + 1;
        return;
    }
    if (FItemClass == nullptr) return;
    if (FPivotTable) {
        String row;
        if (FAddClassField && name == FClassFieldName) {
            Value = String(FItemClass->ClassName());
        } else if (name == FNamesFieldName) {
            if (PivotRowName(Index, row)) Value = row;
        } else if (StartsWith(name, FValuesFieldName)) {
            TObject* item = PivotItem(name);
            if (IsItem(item) && PivotRowName(Index, row)) Value = GetPropertyValue(item, row);
        }
        return;
    }
    TObject* item = GetItemValue(Index);
    if (item == nullptr) return;
    if (FAddClassField && name == FClassFieldName)
        Value = String(item->ClassName());
    else if (IsItem(item)) {
        TFieldInUse inUse(this, Field);
        Value = GetPropertyValue(item, name);
    }
}

void TLumoCommonDataProvider::SetFieldData(Integer Index, TField* Field, const Variant& Value) {
    if (FItemClass == nullptr) return;
    String fullName;
    const String& name = FullNameOf(Field, fullName);
    if (FPivotTable) {
        String row;
        TObject* item = StartsWith(name, FValuesFieldName) ? PivotItem(name) : nullptr;
        if (IsItem(item) && PivotRowName(Index, row)) SetPropertyValue(item, row, Value);
        return;
    }
    TObject* item = GetItemValue(Index);
    if (!IsItem(item)) return;
    TFieldInUse inUse(this, Field);
    SetPropertyValue(item, name, Value);
}

void TLumoCommonDataProvider::InsertItem(Integer) { Abort(); }

void TLumoCommonDataProvider::DeleteItem(Integer) { Abort(); }

TObject* TLumoCommonDataProvider::CreateItem() const {
    if (FItemClass->InheritsFrom(TComponent::ClassInfo()))
        return NewOf<TComponent>(FItemClass, static_cast<TComponent*>(nullptr));
    if (FItemClass->Allocate == nullptr) RaiseInvalidCast();
    return FItemClass->Allocate();
}

// ---- Property values -----------------------------------------------------------------------------

TLumoCommonDataProvider::TValueForm TLumoCommonDataProvider::FormOf(PPropInfo Info) {
    PTypeInfo type = Info->PropType;
    if (type == TypeInfoTColor()) return TValueForm::Color;
    if (type == TypeInfoTFontCharset()) return TValueForm::Charset;
    if (type == TypeInfo<Boolean>()) return TValueForm::Boolean;
    if (IsGraphicProperty(Info)) return TValueForm::Graphic;
    if (type->Kind == tkInterface) return TValueForm::Interface;
    return TValueForm::Generic;
}

const TLumoCommonDataProvider::TPropertyRoute& TLumoCommonDataProvider::Route(TObject* Owner, std::string_view Name) {
    TClass cls = Owner->ClassType();
    for (const TPropertyRoute& route : FRoutes)
        if (route.Class == cls && route.Name == Name) return route;
    PPropInfo info = GetPropInfo(cls, Name);
    if (info == nullptr) DatabaseErrorFmt(SPropertyNotFound, {String(Name)}, this);
    return FRoutes.emplace_back(TPropertyRoute{cls, String(Name), info, FormOf(info), TPropValueReader(info, true)});
}

const TLumoCommonDataProvider::TPropertyRoute* TLumoCommonDataProvider::PathRoute(TObject*& Instance,
                                                                                const String& PropName) {
    if (PropName.find('.') == String::npos) return &Route(Instance, PropName);
    String name = PropName;
    GetPathInstance(Instance, name);
    return Instance != nullptr ? &Route(Instance, name) : nullptr;
}

void TLumoCommonDataProvider::ClearPropNames() {
    FFieldRoutes.clear();
    inherited::ClearPropNames();
}

Integer TLumoCommonDataProvider::GetRecordCount() {
    FFieldRoutes.clear();
    return inherited::GetRecordCount();
}

const TLumoCommonDataProvider::TPropertyRoute* TLumoCommonDataProvider::FindFieldRoute(TObject*& Instance,
                                                                                     const String& PropName) {
    const TField* field = FFieldInUse;
    bool ownName = field != nullptr && field->GetFieldNo() > 0 && &PropName == &field->GetFieldName();
    if (!ownName || PropName.find('.') != String::npos) return PathRoute(Instance, PropName);
    auto slot = static_cast<std::size_t>(field->GetFieldNo() - 1);
    TClass cls = Instance->ClassType();
    const TPropertyRoute& route = Route(Instance, PropName);
    if (slot >= FFieldRoutes.size()) FFieldRoutes.resize(slot + 1);
    FFieldRoutes[slot] = TFieldRoute{field, cls, static_cast<std::size_t>(&route - FRoutes.data())};
    return &route;
}

Variant TLumoCommonDataProvider::GetPropertyValue(TObject* Instance, const String& PropName) {
    const TPropertyRoute* route = FieldRoute(Instance, PropName);
    if (route == nullptr) return Null();
    PPropInfo info = route->Info;
    switch (route->Form) {
        case TValueForm::Color: return ColorToString(static_cast<TColor>(GetOrdProp(Instance, info)));
        case TValueForm::Charset: return CharsetText(GetOrdProp(Instance, info));
        case TValueForm::Boolean: return GetOrdProp(Instance, info) != 0;
        case TValueForm::Graphic: {
            // A nil or empty graphic is a null field, not a value that is asked for again at every read.
            Variant bytes = GraphicToVariant(GraphicOf(Instance, info));
            return VarIsEmpty(bytes) ? Null() : bytes;
        }
        default: return route->Generic.Read(Instance);
    }
}

void TLumoCommonDataProvider::SetPropertyValue(TObject* Instance, const String& PropName, const Variant& Value) {
    const TPropertyRoute* route = FieldRoute(Instance, PropName);
    if (route == nullptr) return;
    PPropInfo info = route->Info;
    switch (route->Form) {
        case TValueForm::Color: SetOrdProp(Instance, info, StringToColor(Value.AsString())); break;
        case TValueForm::Charset: SetOrdProp(Instance, info, CharsetOf(Value)); break;
        case TValueForm::Boolean: SetOrdProp(Instance, info, Value.AsBoolean() ? 1 : 0); break;
        case TValueForm::Graphic: VariantToGraphic(Value, GraphicOf(Instance, info)); break;
        case TValueForm::Interface: SetInterfaceProp(Instance, info, Value.AsInterface()); break;
        case TValueForm::Generic: {
            bool strict = NullStrictConvert;
            NullStrictConvert = false;
            TFinally restore([strict] { NullStrictConvert = strict; });
            SetPropValue(Instance, info, Value);
            break;
        }
    }
}

}  // namespace lumo
