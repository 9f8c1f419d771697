// Reading components from form streams: component entries, published properties, references and
// event handlers bound by name.
#include <algorithm>

#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/FilerDetail.h"
#include "lumo/platform/rtl/IdentMaps.h"

namespace platform {

using filer_detail::TNestingGuard;

namespace {

[[noreturn]] void ReadError(const String& message) {
    throw EReadError(message);
}

String NameOf(TPersistent* instance) {
    if (auto* component = dynamic_cast<TComponent*>(instance);
        component != nullptr && !component->GetName().empty())
        return component->GetName();
    return String(instance->ClassName());
}

// The component that a reference names from Root: owned components by name, dotted parts going
// down; "Owner" stands for the component the path has reached.
TComponent* FindNestedComponent(TComponent* root, std::string_view path) {
    TComponent* result = root;
    while (result != nullptr && !path.empty()) {
        std::size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        TComponent* next = result->FindComponent(part);
        result = next == nullptr && SameText(part, "Owner") ? result : next;
    }
    return result;
}

void AddOnce(std::vector<TComponent*>& list, TComponent* component) {
    if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
}

// The sub-components read with a component: those it owns, and those without an owner that its
// published properties hold (a component that makes and frees a helper of its own).
std::vector<TComponent*> SubComponentsOf(TComponent* Component) {
    std::vector<TComponent*> result;
    for (Integer i = 0; i < Component->GetComponentCount(); ++i)
        if (TComponent* child = Component->GetComponents(i); child->GetComponentStyle().Contains(csSubComponent))
            result.push_back(child);
    for (PPropInfo info : GetPropList(Component))
        if (info->PropType->Kind == tkClass)
            if (auto* child = dynamic_cast<TComponent*>(GetObjectProp(Component, info));
                child != nullptr && child->GetOwner() == nullptr && child->GetComponentStyle().Contains(csSubComponent))
                AddOnce(result, child);
    return result;
}

} // namespace

TComponent* TReader::CreateComponent(const String& ClassName) {
    TClass cls = FindClass(ClassName);
    if (!cls->InheritsFrom(TComponent::ClassInfo())) ReadError("Class " + ClassName + " is not a component");
    TComponent* component = NewOf<TComponent>(cls, FOwner);
    FCreated.push_back(component);
    return component;
}

// The reading state of a component and of the sub-components it owns.
void TReader::SetReading(TComponent* Component, bool Reading) {
    auto apply = [Reading](TComponent* c) {
        if (Reading) {
            c->FComponentState.Include(csLoading);
            c->FComponentState.Include(csReading);
        } else {
            c->FComponentState.Exclude(csReading);
        }
    };
    apply(Component);
    for (TComponent* child : SubComponentsOf(Component))
        apply(child);
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
    TComponent* result = Root;
    try {
        ReadSignature();
        TFilerFlags flags = 0;
        Integer childPos = 0;
        ReadPrefix(flags, childPos);
        String className = ReadStr();
        String name = ReadStr();
        if (result == nullptr) {
            FOwner = nullptr;
            result = CreateComponent(className);
        }
        if (!result->GetComponentState().Contains(csDesigning)) result->SetName(name);
        FRoot = FLookupRoot = FOwner = result;
        AddLoaded(result);
        SetReading(result, true);
        result->ReadState(this);
        SetReading(result, false);
        FixupReferences();
        for (std::size_t i = 0; i < FLoaded.size(); ++i)
            FLoaded[i]->Loaded();
    } catch (...) {
        FFixups.clear();
        if (Root != nullptr) {
            Root->FComponentState.Exclude(csLoading);
            Root->FComponentState.Exclude(csReading);
        }
        FreeCreated();
        throw;
    }
    FLoaded.clear();
    FCreated.clear();
    return result;
}

void TReader::FreeCreated() {
    // Later components are owned by earlier ones or by the root, never the other way round.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
        (*it)->Free();
    FCreated.clear();
    FLoaded.clear();
}

TComponent* TReader::ReadComponent(TComponent* Component) {
    TNestingGuard guard(FDepth);
    TFilerFlags flags = 0;
    Integer childPos = 0;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    TComponent* result = Component;
    if (result == nullptr && (flags & ffInherited)) {
        result = FLookupRoot != nullptr ? FLookupRoot->FindComponent(name) : nullptr;
        if (result == nullptr) ReadError("Ancestor for '" + name + "' not found");
    } else if (result == nullptr) {
        result = CreateComponent(className);
        if (flags & ffInline) result->SetInline(true);
        // Loading already, so that a component that joins its parent only once its properties are
        // read (a field, which needs its name) can tell.
        result->FComponentState.Include(csLoading);
        result->SetParentComponent(FParent);
        result->SetName(name);
    }
    TComponent* savedLookupRoot = FLookupRoot;
    if (result->GetComponentState().Contains(csInline)) FLookupRoot = result;
    SetReading(result, true);
    result->ReadState(this);
    SetReading(result, false);
    FLookupRoot = savedLookupRoot;
    if ((flags & ffChildPos) && FParent != nullptr) FParent->SetChildOrder(result, childPos);
    AddLoaded(result);
    return result;
}

// A component's sub-components come before it in the list of components to tell Loaded.
void TReader::AddLoaded(TComponent* Component) {
    for (TComponent* child : SubComponentsOf(Component))
        AddOnce(FLoaded, child);
    AddOnce(FLoaded, Component);
}

void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList())
        ReadProperty(Instance);
    ReadListEnd();
    TComponent* savedOwner = FOwner;
    TComponent* savedParent = FParent;
    FOwner = Instance->GetChildOwner();
    if (FOwner == nullptr) FOwner = FRoot;
    FParent = Instance->GetChildParent();
    while (!EndOfList())
        ReadComponent(nullptr);
    ReadListEnd();
    FOwner = savedOwner;
    FParent = savedParent;
}

void TReader::ReadProperty(TPersistent* Instance) {
    String path = ReadStr();
    try {
        TPersistent* target = Instance;
        std::string_view rest = path;
        for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest = rest.substr(dot + 1)) {
            String part(rest.substr(0, dot));
            PPropInfo info = GetPropInfo(target, part);
            if (info == nullptr) ReadError("Property " + part + " does not exist");
            TObject* object = info->PropType->Kind == tkClass ? GetObjectProp(target, info) : nullptr;
            if (!Is<TPersistent>(object)) ReadError("Invalid property path");
            target = static_cast<TPersistent*>(object);
        }
        FPropName = String(rest);
        if (PPropInfo info = GetPropInfo(target, FPropName); info != nullptr) {
            ReadPropValue(target, info);
        } else {
            target->DefineProperties(this);
            if (!FPropName.empty()) ReadError("Property " + FPropName + " does not exist");
        }
    } catch (const Exception& e) {
        throw EReadError("Error reading " + NameOf(Instance) + "." + path + ": " + e.Message());
    }
}

Int64 TReader::ReadSet(PTypeInfo SetType) {
    CheckValue(vaSet);
    PTypeInfo elementType = GetTypeData(SetType)->CompType;
    Int64 mask = 0;
    for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
        Integer value = GetEnumValue(elementType, name);
        if (value < 0 || value > 63) ReadError("Invalid property value " + name);
        mask |= Int64{1} << value;
    }
    return mask;
}

// An integer written by the name of a constant of its type (a colour as clRed).
Integer TReader::ReadIntegerIdent(PTypeInfo IntegerType) {
    String ident = ReadIdent();
    TIdentToInt toInt = FindIdentToInt(IntegerType);
    Integer value = 0;
    if (toInt == nullptr || !toInt(ident, value)) ReadError("Invalid property value " + ident);
    return value;
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo PropInfo) {
    TTypeKind kind = PropInfo->PropType->Kind;
    if (!PropInfo->IsWritable() && !(kind == tkClass && NextValue() == vaCollection))
        ReadError("Property is read-only");
    switch (kind) {
    case tkInteger:
        SetOrdProp(Instance, PropInfo, NextValue() == vaIdent ? ReadIntegerIdent(PropInfo->PropType) : ReadInt64());
        break;
    case tkChar:
    case tkWChar:
        SetOrdProp(Instance, PropInfo, ReadChar());
        break;
    case tkEnumeration: {
        String ident = ReadIdent();
        Integer value = GetEnumValue(PropInfo->PropType, ident);
        if (value < 0) ReadError("Invalid property value " + ident);
        SetOrdProp(Instance, PropInfo, value);
        break;
    }
    case tkSet:
        SetOrdProp(Instance, PropInfo, ReadSet(PropInfo->PropType));
        break;
    case tkFloat:
        SetFloatProp(Instance, PropInfo, ReadFloat());
        break;
    case tkInt64:
        SetInt64Prop(Instance, PropInfo, ReadInt64());
        break;
    case tkString:
    case tkLString:
    case tkUString:
        SetStrProp(Instance, PropInfo, ReadString());
        break;
    case tkWString:
        SetWideStrProp(Instance, PropInfo, ReadWideString());
        break;
    case tkMethod:
        ReadMethodValue(Instance, PropInfo);
        break;
    case tkClass:
        ReadObjectValue(Instance, PropInfo);
        break;
    default:
        ReadError("Properties of type " + PropInfo->PropType->Name + " cannot be read");
    }
}

void TReader::ReadMethodValue(TPersistent* Instance, PPropInfo PropInfo) {
    if (NextValue() == vaNil) {
        ReadValue();
        SetMethodProp(Instance, PropInfo, TMethod{});
        return;
    }
    String name = ReadIdent();
    const void* code = MethodAddress(FRoot->ClassType(), name);
    if (code == nullptr) ReadError("Method " + name + " not found in " + String(FRoot->ClassName()));
    SetMethodProp(Instance, PropInfo, TMethod{const_cast<void*>(code), FRoot});
}

void TReader::ReadObjectValue(TPersistent* Instance, PPropInfo PropInfo) {
    switch (NextValue()) {
    case vaNil:
        ReadValue();
        SetObjectProp(Instance, PropInfo, nullptr);
        break;
    case vaCollection:
        ReadValue();
        ReadCollection(Instance, PropInfo);
        break;
    default:
        FFixups.push_back({Instance, PropInfo, ReadIdent()});
    }
}

// Items replace the collection's items unless the stream lists none.
void TReader::ReadCollection(TPersistent* Instance, PPropInfo PropInfo) {
    TNestingGuard guard(FDepth);  // items may hold collections of their own
    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, PropInfo));
    if (collection == nullptr) ReadError("Property is not a collection");
    collection->BeginUpdate();
    TFinally restore([&] { collection->EndUpdate(); });
    if (!EndOfList()) collection->Clear();
    while (!EndOfList()) {
        if (TValueType type = NextValue(); type == vaInt8 || type == vaInt16 || type == vaInt32)
            ReadInteger();
        ReadListBegin();
        TCollectionItem* item = collection->Add();
        while (!EndOfList())
            ReadProperty(item);
        ReadListEnd();
    }
    ReadListEnd();
}

// References name components that may come later in the stream, so they are set once the tree
// is complete. A name that finds no component leaves the property as it was, as the platform does
// for components outside the form.
void TReader::FixupReferences() {
    std::vector<TFixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const TFixup& fixup : fixups)
        if (TComponent* target = FindNestedComponent(FRoot, fixup.Name); target != nullptr)
            SetObjectProp(fixup.Instance, fixup.PropInfo, target);
}

TComponent* ReadComponent(TStream* Stream, TComponent* Instance) {
    auto reader = MakeOwned<TReader>(Stream, 4096);
    return reader->ReadRootComponent(Instance);
}

} // namespace platform
