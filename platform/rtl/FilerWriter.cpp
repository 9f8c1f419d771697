// Writing components into form streams: component entries with their children, published
// properties compared with their defaults or an ancestor, references and event handler names.
#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/IdentMaps.h"

namespace platform {

namespace {

// Separates components written in place, as part of the instance's own properties, from those
// written as a reference by name. A sub-component owned by some other object counts as a
// reference.
bool IsSubComponentOf(TComponent* component, TPersistent* instance) {
    return component->GetComponentStyle().Contains(csSubComponent) &&
           (component->GetOwner() == instance || component->GetOwner() == nullptr);
}

// A property without a writer is streamed only when it holds a sub-component.
bool IsStreamable(TPersistent* instance, PPropInfo info) {
    if (info->IsWritable()) return true;
    if (info->PropType->Kind != tkClass) return false;
    auto* component = dynamic_cast<TComponent*>(GetObjectProp(instance, info));
    return component != nullptr && component->GetComponentStyle().Contains(csSubComponent);
}

// The name of an integer constant of a type with registered names (a colour as clRed).
bool IntegerIdent(PTypeInfo type, Int64 value, String& ident) {
    TIntToIdent toIdent = FindIntToIdent(type);
    // False means either that the type has no registered converter or that the converter has no
    // name for this value. WriteProperty then falls back to the plain number.
    return toIdent != nullptr && toIdent(static_cast<Integer>(value), ident);
}

std::vector<String> SetMembers(PTypeInfo setType, Int64 mask) {
    PTypeInfo elementType = GetTypeData(setType)->CompType;
    std::vector<String> members;
    // Bit i stands for the element with ordinal i, so a mask of 5 gives the names of elements 0
    // and 2.
    for (Integer i = 0; i < 64; ++i)
        if (mask & (Int64{1} << i)) members.push_back(GetEnumName(elementType, i));
    return members;
}

// The form stream of one collection, to compare it with the ancestor's.
TBytes CollectionBytes(TCollection* collection, TComponent* root, TComponent* lookupRoot,
                       void (*write)(TWriter*, TCollection*, TComponent*, TComponent*)) {
    auto stream = MakeOwned<TMemoryStream>();
    {
        auto writer = MakeOwned<TWriter>(stream.get(), 4096);
        write(writer.get(), collection, root, lookupRoot);
        // Must come before GetSize below: a small collection may still sit entirely in the
        // writer's 4096-byte buffer.
        writer->FlushBuffer();
    }
    TBytes bytes(static_cast<std::size_t>(stream->GetSize()));
    stream->SetPosition(0);
    stream->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
    return bytes;
}

} // namespace

void TWriter::WriteRootComponent(TComponent* Root) {
    WriteDescendent(Root, nullptr);
}

// Without an ancestor, values are compared with their defaults; with one, with the ancestor's
// values. FRoot and FRootAncestor move to an inline component while its children are written, but
// FLookupRoot stays on the form, because method names and references are resolved against it.
void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    FRoot = Root;
    FLookupRoot = Root;
    FAncestor = AAncestor;
    FRootAncestor = AAncestor;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
    TPersistent* savedAncestor = FAncestor;
    TComponent* savedRoot = FRoot;
    TComponent* savedRootAncestor = FRootAncestor;
    FAncestorPos = -1;
    // Below a parent that has an ancestor, the counterpart is found by name, so reordered children
    // still match. A child added in the descendant finds none and keeps a null FAncestor, which
    // makes its whole subtree count as new. Its position of -1 equals no real position. For the
    // root there is no such list, and the ancestor set by WriteDescendent stays.
    if (FHasAncestorChildren) {
        FAncestor = nullptr;
        for (const auto& [name, child] : FAncestorChildren)
            if (SameText(name, Component->GetName())) {
                FAncestor = child.Component;
                FAncestorPos = child.Position;
            }
    }
    Component->FComponentState.Include(csWriting);
    // Runs after an exception too, so the next sibling starts again from the parent's ancestor and
    // roots.
    TFinally restore([&] {
        Component->FComponentState.Exclude(csWriting);
        FAncestor = savedAncestor;
        FRoot = savedRoot;
        FRootAncestor = savedRootAncestor;
    });
    Component->WriteState(this);
}

// Writes one entry: optional prefix, class name, component name, properties, end mark, children,
// end mark. Both end marks are written even for empty lists, as nothing else separates properties
// from children.
void TWriter::WriteData(TComponent* Instance) {
    TComponentState state = Instance->GetComponentState();
    TFilerFlags flags = 0;
    // An inline component counts as inherited only if it is marked csAncestor and its parent has
    // an ancestor too; otherwise it gets ffInline even when FAncestor is set.
    if (FAncestor != nullptr &&
        (!state.Contains(csInline) || (state.Contains(csAncestor) && FHasAncestorChildren)))
        flags = ffInherited;
    else if (state.Contains(csInline))
        flags = ffInline;
    // A position is written where it differs from the ancestor's. With ancestor children A, B and
    // the order New, A, B here, New has no counterpart, A is at 1 instead of 0 and B at 2 instead
    // of 1, so all three carry one. With New last, only New does.
    if (FHasAncestorChildren && (FCurrentPos != FAncestorPos || FAncestor == nullptr)) flags |= ffChildPos;

    WritePrefix(flags, FCurrentPos);
    WriteStr(String(Instance->ClassName()));
    WriteStr(Instance->GetName());
    // Counts this child for its next sibling, so it must follow WritePrefix, which needs the old
    // value.
    if (FHasAncestorChildren) ++FCurrentPos;
    WriteProperties(Instance);
    WriteListEnd();
    WriteChildren(Instance);
    WriteListEnd();
}

// The ancestor's child list, the position counter and the roots belong to one parent. They are
// saved, replaced for this level and put back at the end, so nested calls do not disturb the
// siblings of Component.
void TWriter::WriteChildren(TComponent* Component) {
    auto savedChildren = std::move(FAncestorChildren);
    bool savedHasChildren = FHasAncestorChildren;
    Integer savedPos = FCurrentPos;
    TComponent* savedRoot = FRoot;
    TComponent* savedRootAncestor = FRootAncestor;
    FAncestorChildren.clear();
    FHasAncestorChildren = false;
    FCurrentPos = 0;
    if (Component->GetComponentState().Contains(csInline)) FRoot = Component;
    if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor)) {
        // Set even when the ancestor turns out to have no children, so each child here then counts
        // as added and gets a position. The list must be complete before the first WriteComponent
        // below, which searches it by name.
        FHasAncestorChildren = true;
        if (ancestor->GetComponentState().Contains(csInline)) FRootAncestor = ancestor;
        Integer position = 0;
        ancestor->GetChildren(
            [&](TComponent* child) {
                FAncestorChildren.push_back({child->GetName(), {child, position++}});
            },
            FRootAncestor);
    }
    TFinally restore([&] {
        FAncestorChildren = std::move(savedChildren);
        FHasAncestorChildren = savedHasChildren;
        FCurrentPos = savedPos;
        FRoot = savedRoot;
        FRootAncestor = savedRootAncestor;
    });
    Component->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
}

void TWriter::WriteProperties(TPersistent* Instance) {
    for (PPropInfo info : GetPropList(Instance))
        if (IsStoredProp(Instance, info) && IsStreamable(Instance, info)) WriteProperty(Instance, info);
    // Data that is not a published property follows here, through DefineProperty and
    // DefineBinaryProperty, with FPropPath still in effect.
    Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo PropInfo) {
    // The ancestor's values count only if it has the same class as Instance or if Instance is the
    // root, whose class may differ from its ancestor's. Otherwise the declared defaults decide.
    TPersistent* ancestor =
        FAncestor != nullptr && (Instance == FRoot || Instance->ClassType() == FAncestor->ClassType())
            ? FAncestor
            : nullptr;
    PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64: {
        Int64 value = GetOrdProp(Instance, PropInfo);
        // An ancestor's value takes the place of the declared default. With a default of 0, an
        // ancestor value of 5 and a value of 0, the 0 is written, since leaving it out would keep
        // the 5. With neither ancestor nor default the value is always written.
        bool hasDefault = ancestor != nullptr || PropInfo->Default != NoDefault;
        Int64 defaultValue = ancestor != nullptr ? GetOrdProp(ancestor, PropInfo) : PropInfo->Default;
        if (hasDefault && value == defaultValue) return;
        WritePropName(PropInfo->Name);
        if (type->Kind == tkEnumeration)
            WriteIdent(GetEnumName(type, static_cast<Integer>(value)));
        else if (type->Kind == tkSet)
            WriteSet(SetMembers(type, value));
        else if (type->Kind == tkChar)
            WriteString(String(1, static_cast<char>(value)));
        else if (type->Kind == tkWChar)
            WriteChar(static_cast<Char>(value));
        else if (String ident; type->Kind == tkInteger && IntegerIdent(type, value, ident))
            WriteIdent(ident);
        else
            WriteInteger(value);
        return;
    }
    case tkFloat: {
        Extended value = GetFloatProp(Instance, PropInfo);
        // Floats use zero as their default when there is no ancestor. The comparison is exact, and
        // a NaN equals nothing, so it is always written.
        if (value == (ancestor != nullptr ? GetFloatProp(ancestor, PropInfo) : 0)) return;
        WritePropName(PropInfo->Name);
        WriteFloat(value);
        return;
    }
    case tkString:
    case tkLString:
    case tkUString: {
        String value = GetStrProp(Instance, PropInfo);
        // An empty string is written only to override a non-empty one in the ancestor.
        if (value == (ancestor != nullptr ? GetStrProp(ancestor, PropInfo) : String())) return;
        WritePropName(PropInfo->Name);
        WriteString(value);
        return;
    }
    case tkWString: {
        WideString value = GetWideStrProp(Instance, PropInfo);
        if (value == (ancestor != nullptr ? GetWideStrProp(ancestor, PropInfo) : WideString())) return;
        WritePropName(PropInfo->Name);
        WriteWideString(value);
        return;
    }
    case tkMethod:
        WriteMethodProperty(Instance, PropInfo, ancestor);
        return;
    case tkClass:
        WriteObjectProperty(Instance, PropInfo, ancestor);
        return;
    default:
        return; // variants, interfaces and the like have no form-file value here
    }
}

void TWriter::WriteMethodProperty(TPersistent* Instance, PPropInfo PropInfo, TPersistent* Ancestor) {
    TMethod value = GetMethodProp(Instance, PropInfo);
    TMethod defaultValue = Ancestor != nullptr ? GetMethodProp(Ancestor, PropInfo) : TMethod{};
    // Only the code address counts. The object a handler is bound to is left out, as it can differ
    // between form and ancestor for the same handler.
    if (value.Code == defaultValue.Code) return;
    // Reached only if the ancestor has a handler, which the nil removes.
    if (value.Code == nullptr) {
        WritePropName(PropInfo->Name);
        WriteValue(vaNil);
        return;
    }
    String name = MethodName(FLookupRoot->ClassType(), value.Code);
    if (name.empty()) return; // not a published method of the form: nothing to bind it by
    WritePropName(PropInfo->Name);
    WriteIdent(name);
}

// The name of a component as the form's references give it: the owned components of the
// lookup root by name, others by the path of their owners.
String TWriter::ComponentReference(TComponent* Component) const {
    String name;
    TComponent* c = Component;
    // Climbs the owners, putting each name in front. Button1 owned by Frame1, itself owned by the
    // lookup root, gives "Button1", then "Frame1.Button1", and stops. Query1 in Data1, whose owner
    // has no name, gives "Data1.Query1"; the lookup root itself gives "Owner". A component without
    // a name gives an empty string, and WriteObjectProperty then writes nothing.
    while (c != nullptr && !c->GetName().empty()) {
        if (!name.empty()) name.insert(0, ".");
        if (c->GetOwner() == FLookupRoot) {
            name.insert(0, c->GetName());
            break;
        }
        if (c == FLookupRoot) {
            name.insert(0, "Owner");
            break;
        }
        name.insert(0, c->GetName());
        c = c->GetOwner();
    }
    return name;
}

void TWriter::WriteObjectProperty(TPersistent* Instance, PPropInfo PropInfo, TPersistent* Ancestor) {
    TObject* value = GetObjectProp(Instance, PropInfo);
    TObject* ancestorValue = Ancestor != nullptr ? GetObjectProp(Ancestor, PropInfo) : nullptr;
    auto* component = dynamic_cast<TComponent*>(value);
    // The ancestor's component of the same name stands for the descendant's own.
    if (auto* ancestorComponent = dynamic_cast<TComponent*>(ancestorValue);
        component != nullptr && ancestorComponent != nullptr && component != ancestorComponent &&
        ancestorComponent->GetOwner() == FRootAncestor && component->GetOwner() == FRoot &&
        SameText(ancestorComponent->GetName(), component->GetName()))
        ancestorValue = value;

    if (value == nullptr) {
        // Null is the default of an object property, so nil is written only to undo an object the
        // ancestor has.
        if (ancestorValue != nullptr) {
            WritePropName(PropInfo->Name);
            WriteValue(vaNil);
        }
        return;
    }
    auto* persistent = dynamic_cast<TPersistent*>(value);
    if (persistent == nullptr) return;
    if (component != nullptr && !IsSubComponentOf(component, Instance)) {
        if (value == ancestorValue || component->GetComponentStyle().Contains(csTransient)) return;
        if (String name = ComponentReference(component); !name.empty()) {
            WritePropName(PropInfo->Name);
            WriteIdent(name);
        }
        return;
    }

    const String savedPath = FPropPath;
    {
        TPersistent* savedAncestor = FAncestor;
        // Nested objects get no entry of their own; their properties appear under a dotted name.
        // Inside Font, Size is written as "Font.Size", and deeper levels extend the path further.
        FPropPath += PropInfo->Name + ".";
        FAncestor = Ancestor != nullptr ? dynamic_cast<TPersistent*>(ancestorValue) : nullptr;
        TFinally restore([&] {
            FPropPath = savedPath;
            FAncestor = savedAncestor;
        });
        WriteProperties(persistent);
    }

    auto* collection = dynamic_cast<TCollection*>(value);
    if (collection == nullptr) return;
    // Without an ancestor a collection is written even when it is empty.
    if (Ancestor != nullptr && CollectionsEqual(collection, dynamic_cast<TCollection*>(ancestorValue)))
        return;
    WritePropName(PropInfo->Name);
    // Must follow WritePropName, which still needs the path for the collection's own name. Names
    // inside the items are relative to the item and start with an empty path.
    FPropPath.clear();
    TFinally restore([&] { FPropPath = savedPath; });
    WriteCollection(collection);
}

void TWriter::WriteCollection(TCollection* Value) {
    TPersistent* savedAncestor = FAncestor;
    FAncestor = nullptr; // items are written whole
    TFinally restore([&] { FAncestor = savedAncestor; });
    // Two items give vaCollection, vaList, properties, vaNull, vaList, properties, vaNull and a
    // final vaNull that ends the collection. A null collection is written like an empty one.
    WriteValue(vaCollection);
    for (Integer i = 0; Value != nullptr && i < Value->GetCount(); ++i) {
        WriteListBegin();
        WriteProperties(Value->GetItems(i));
        WriteListEnd();
    }
    WriteListEnd();
}

// Collections are equal if they would be written as the same bytes, so the order of items matters.
// Each side is written by its own temporary writer against its own root, so references to
// components of the same name in form and ancestor match. Comparing the counts first saves that
// work when they differ.
bool TWriter::CollectionsEqual(TCollection* A, TCollection* B) const {
    if (A == nullptr || B == nullptr) return A == B;
    if (A->GetCount() != B->GetCount()) return false;
    auto write = [](TWriter* writer, TCollection* collection, TComponent* root, TComponent* lookupRoot) {
        writer->FRoot = root;
        writer->FLookupRoot = lookupRoot;
        writer->WriteCollection(collection);
    };
    return CollectionBytes(A, FRoot, FLookupRoot, write) ==
           CollectionBytes(B, FRootAncestor, FRootAncestor, write);
}

namespace {

void WriteWith(TStream* stream, TComponent* instance, TComponent* ancestor) {
    auto writer = MakeOwned<TWriter>(stream, 4096);
    writer->WriteDescendent(instance, ancestor);
    // Empties the buffer while the stream is surely in use; the flush in Destroy then finds
    // nothing left to write.
    writer->FlushBuffer();
}

} // namespace

void WriteComponent(TStream* Stream, TComponent* Instance) {
    WriteWith(Stream, Instance, nullptr);
}

void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor) {
    WriteWith(Stream, Instance, Ancestor);
}

} // namespace platform
