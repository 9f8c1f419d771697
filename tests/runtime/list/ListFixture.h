// Application-like item classes for the provider tests: a person with properties of every kind
// the providers map, a sub-object, a nested collection and a component reference.
#pragma once

#include <gtest/gtest.h>

#include "lumo/platform/vcl/Graphics.h"
#include "lumo/runtime/list/LumoList.h"

namespace lumo::test {

using namespace platform;

enum class TShade : Byte { Light, Dark, Striped };
LUMO_ENUM(TShade, Light, Dark, Striped)
using TShades = TSet<TShade>;
LUMO_SET(TShades)

// A persistent sub-object: an object field with child fields.
class TAddress : public TPersistent {
    LUMO_CLASS(TAddress, TPersistent)
public:
    String Street;
    String City;
};

class TChild : public TCollectionItem {
    LUMO_CLASS(TChild, TCollectionItem)
public:
    String Name;
    Integer Age = 0;
};

// A person as an application keeps it. Made without its Create (a provider's new item), it creates
// its sub-objects on first use.
class TPerson : public TPersistent {
    LUMO_CLASS(TPerson, TPersistent)
public:
    void Destroy() override;

    Integer Id = 0;
    String Name;
    Memo Note;
    WideString Title;
    TDate Born = 0;
    bool Active = false;
    TShade Shade = TShade::Light;
    TShades Shades;
    Integer Colour = 0;
    Byte Charset = 0;
    Currency Balance;
    Double Score = 0;
    ShortInt Small = 0;
    Byte Tiny = 0;
    Int64 Big = 0;
    String Secret;
    Variant Extra;
    TComponent* Agent = nullptr;

    Integer GetArea() const { return Id * 10; }
    TAddress* GetAddress() const;
    TCollection* GetChildren() const;
    TBitmap* GetPicture() const;
    void SetPicture(TBitmap* Value) { GetPicture()->Assign(Value); }

    static TPerson* Make(Integer Id, const String& Name);

private:
    mutable TAddress* FAddress = nullptr;
    mutable TCollection* FChildren = nullptr;
    mutable TBitmap* FPicture = nullptr;
};

// Publishes the classes above once per process.
void PublishTestClasses();

// A list provider whose default item class is TPerson, as an application's typed provider.
class TPersonListProvider : public TLumoListProvider {
    LUMO_CLASS(TPersonListProvider, TLumoListProvider)
protected:
    TClass GetItemClass() const override { return TPerson::ClassInfo(); }
};

// People in a TObjectList that owns them, served by a list provider through a TLumoDataSet.
class ListProviderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TPerson* Person(Integer Index) const { return static_cast<TPerson*>(FList->GetItems(Index)); }

    TObjectList* FList = nullptr;
    TPersonListProvider* FProvider = nullptr;
    TLumoDataSet* FDataSet = nullptr;
};

}  // namespace lumo::test
