// A design-time package for the IDE tests. Its units tell the test program when they initialize,
// finalize and register; the test program can make one unit's Register raise.
#include "lumo/platform/ide/DesignEditors.h"
#include "lumo/platform/ide/DesignPackage.h"
#include "lumo/platform/rtl/DataModule.h"

extern "C" void IdeTestTrace(const char* Event);
extern "C" const char* IdeTestFailingUnit();

namespace {

using namespace platform;

class TPackageModuleEditor : public TComponentEditor {
    LUMO_CLASS(TPackageModuleEditor, TComponentEditor)
public:
    String GetVerb(Integer) override { return "From the package"; }
    Integer GetVerbCount() override { return 1; }
};

class TPackageTagProperty : public TPropertyEditor {
    LUMO_CLASS(TPackageTagProperty, TPropertyEditor)
};

class TPackageWidget : public TComponent {
    LUMO_CLASS(TPackageWidget, TComponent)
};
class TPackageGadget : public TPackageWidget {
    LUMO_CLASS(TPackageGadget, TPackageWidget)
};
class TPackageTool : public TComponent {
    LUMO_CLASS(TPackageTool, TComponent)
};

void Trace(const char* Event) { IdeTestTrace(Event); }

void RegisterUnit(const char* Unit) {
    Trace((String("register ") + Unit).c_str());
    if (const char* failing = IdeTestFailingUnit(); failing != nullptr && String(failing) == Unit)
        throw Exception(String("Register of ") + Unit + " failed");
}

void RegisterEditors() {
    RegisterUnit("EditorsReg");
    RegisterComponents("Package Widgets", {TPackageGadget::ClassInfo(), TPackageWidget::ClassInfo()});
    RegisterComponentEditor(TDataModule::ClassInfo(), TPackageModuleEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<NativeInt>(), TComponent::ClassInfo(), "Tag", TPackageTagProperty::ClassInfo());
}

void RegisterLast() {
    ForceDemandLoadState(dlDisable);
    RegisterComponents("Package Tools", {TPackageTool::ClassInfo()});
    RegisterUnit("LastReg");
}

}  // namespace

LUMO_DESIGN_PACKAGE("IDE Test Package 1.0",
                    {"EditorsReg", [] { Trace("init EditorsReg"); }, [] { Trace("final EditorsReg"); }, RegisterEditors},
                    {"Plain", [] { Trace("init Plain"); }, [] { Trace("final Plain"); }},
                    {"LastReg", nullptr, [] { Trace("final LastReg"); }, RegisterLast})
