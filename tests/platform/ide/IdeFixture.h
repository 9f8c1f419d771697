// Shared pieces of the IDE tests: a designer that counts its modifications, and an editor group
// that takes back what a test registered.
#pragma once

#include <gtest/gtest.h>

#include "lumo/platform/ide/DesignEditors.h"

namespace platform::test {

class TCountingDesigner : public TInterfacedObject, public IDesigner {
    LUMO_CLASS(TCountingDesigner, TInterfacedObject)
public:
    Integer ModifiedCount = 0;

    void Modified() override { ++ModifiedCount; }
    TComponent* GetRoot() override { return nullptr; }
    void GetComponentNames(PTypeInfo, const TGetStrProc&) override {}
    TComponent* GetComponent(const String&) override { return nullptr; }

protected:
    void* GetInterface(const TGUID& iid) override {
        if (iid == IDesigner::IID) return static_cast<IDesigner*>(this);
        return inherited::GetInterface(iid);
    }
};

inline InterfacePtr<TCountingDesigner> NewCountingDesigner() {
    return InterfacePtr<TCountingDesigner>(New<TCountingDesigner>());
}

// Registrations made while a test runs belong to a group of its own, freed when it ends.
struct EditorGroupTest : ::testing::Test {
    Integer Group = NewEditorGroup();
    Integer Previous = SetCurrentEditorGroup(Group);

    void TearDown() override {
        SetCurrentEditorGroup(Previous);
        FreeEditorGroup(Group);
    }
};

}  // namespace platform::test
