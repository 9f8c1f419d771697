// Shared pieces of the design-time tests: modules read from form files by the headless form
// designer, datasets of the library in them, and a modal driver that plays a list of turns.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lumo/platform/db/Fields.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/runtime/data/LumoData.h"
#include "lumo/runtime/samples/LumoPick.h"
#include "platform/ide/IdeFixture.h"

namespace lumo::test {

using namespace platform;

// A pick list on Owner with the given lines.
inline TLumoPickList* NewPickList(TComponent* Owner, const String& Name, std::initializer_list<const char*> Lines) {
    auto* pick = New<TLumoPickList>(Owner);
    pick->SetName(Name);
    for (const char* line : Lines) pick->GetListInstance()->Add(line);
    return pick;
}

inline std::vector<String> Lines(TStrings* List) {
    std::vector<String> lines;
    for (Integer i = 0; i < List->GetCount(); ++i) lines.push_back(List->GetStrings(i));
    return lines;
}

// An editor of the property for the selected components, the first one first.
template <class E>
TOwned<E> PropertyEditor(PPropInfo Property, std::initializer_list<TPersistent*> Selected,
                         const InterfacePtr<IDesigner>& Designer = nullptr) {
    auto editor = MakeOwned<E>(Designer, static_cast<Integer>(Selected.size()));
    Integer index = 0;
    for (TPersistent* component : Selected) editor->SetPropEntry(index++, component, Property);
    return editor;
}

inline std::vector<String> Values(TPropertyEditor* Editor) {
    std::vector<String> values;
    Editor->GetValues([&](const String& S) { values.push_back(S); });
    return values;
}

// Modules in form files, opened by the designer; the modal driver is reset after each test.
struct DesignTest : platform::test::ModuleFilesTest {
    void TearDown() override {
        ModalDriver() = {};
        Application->SetOnException(nullptr);
        ModuleFilesTest::TearDown();
    }

    // Writes Root (which goes afterwards) as a form file and opens it as a module.
    TFormDesigner* OpenModule(TOwned<TDataModule> Root) {
        String path = WriteForm(Root.get(), Root->GetName() + ".dfm");
        Root.reset();
        return Modules->OpenModule(path);
    }

    template <class T>
    static T* Component(TFormDesigner* Module, const String& Name) {
        return As<T>(Module->GetComponent(Name));
    }

    // The driver plays one turn per call of ShowModal's loop, in order; a turn returns whether it
    // acted. An exception of a turn reaches the application as the IDE's report: it is kept in
    // Reported and the form stays.
    void PlayTurns(std::vector<std::function<bool(TCustomForm*)>> Turns) {
        FTurns = std::move(Turns);
        FTurn = 0;
        ModalDriver().FormTurn = [this](TCustomForm* Form) {
            if (FTurn >= FTurns.size()) return false;
            return FTurns[FTurn++](Form);
        };
        Application->SetOnException(TExceptionEvent::Bind<&DesignTest::Report>(this));
    }

    std::vector<String> Reported;

private:
    void Report(TObject*, Exception& E) { Reported.push_back(String(E.ClassName()) + ": " + E.Message()); }

    std::vector<std::function<bool(TCustomForm*)>> FTurns;
    std::size_t FTurn = 0;
};

}  // namespace lumo::test
