// Attributes on classes and their published properties, and a small context to look them up by
// class and property.
//
//     TRttiContext context;
//     auto* size = context.GetType(cls).GetProperty("LastName").GetAttribute<FieldSizeAttribute>();
//     auto* platforms = context.GetType(cls).GetAttribute<ComponentPlatformsAttribute>();
#pragma once

#include <vector>

#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

// The base of attribute classes. Attributes are made when the class or property is published
// (TPublished::ClassAttribute, TPublished::Attribute) and live as long as the process.
class TCustomAttribute : public TObject {
    LUMO_CLASS(TCustomAttribute, TObject)
};

using TAttributeList = std::vector<TCustomAttribute*>;

// The first attribute of class A or a descendant in the list, or null.
template <class A>
A* FindAttribute(const TAttributeList& attributes) {
    for (TCustomAttribute* attribute : attributes)
        if (Is<A>(attribute)) return static_cast<A*>(attribute);
    return nullptr;
}

// A published property as the context shows it; empty when the looked-up property does not exist.
class TRttiProperty {
public:
    TRttiProperty() = default;
    explicit TRttiProperty(PPropInfo info) : FInfo(info) {}

    explicit operator bool() const { return FInfo != nullptr; }
    PPropInfo PropInfo() const { return FInfo; }
    String Name() const { return FInfo != nullptr ? FInfo->Name : String(); }
    PTypeInfo PropertyType() const { return FInfo != nullptr ? FInfo->PropType : nullptr; }
    bool IsWritable() const { return FInfo != nullptr && FInfo->IsWritable(); }

    // In the order they were given; none for an empty property.
    const TAttributeList& GetAttributes() const;
    // The first attribute of class A or a descendant, or null.
    template <class A>
    A* GetAttribute() const {
        return FindAttribute<A>(GetAttributes());
    }

private:
    PPropInfo FInfo = nullptr;
};

// A class as the context shows it; empty for a null class.
class TRttiType {
public:
    TRttiType() = default;
    explicit TRttiType(TClass cls) : FClass(cls) {}

    explicit operator bool() const { return FClass != nullptr; }
    TClass MetaclassType() const { return FClass; }
    String Name() const { return FClass != nullptr ? String(FClass->ClassName()) : String(); }
    // The published property of that name (the class's own before inherited ones); empty when none.
    TRttiProperty GetProperty(std::string_view name) const;
    // The published properties, base classes first.
    std::vector<TRttiProperty> GetProperties() const;
    // The attributes this class declares, in the order they were given; an ancestor's attributes
    // belong to the ancestor's type.
    const TAttributeList& GetAttributes() const;
    // The first attribute of class A or a descendant that this class declares, or null.
    template <class A>
    A* GetAttribute() const {
        return FindAttribute<A>(GetAttributes());
    }

private:
    TClass FClass = nullptr;
};

class TRttiContext {
public:
    TRttiType GetType(TClass cls) const { return TRttiType(cls); }
    // The class of a tkClass record; empty for other records.
    TRttiType GetType(PTypeInfo typeInfo) const;
};

}  // namespace platform
