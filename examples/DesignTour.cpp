/*
 * Plays a design session without a visible IDE. It writes a form file from live components, loads
 * the design package into a host, opens the form in a designer, runs verbs through their editors
 * and saves the result. The order matters: the demo classes must be registered before the form is
 * written and read, and the IDE services must be in place before the package loads. Modal dialogs
 * are answered by a callback that RunVerb installs for the length of one call.
 */
#include "DesignTour.h"

#include <iostream>

#include "DemoOutput.h"
#include "lumo/platform/ide/DesignEditors.h"
#include "lumo/platform/ide/FormDesigner.h"
#include "lumo/platform/ide/PackageHost.h"
#include "lumo/platform/ide/ToolsAPI.h"
#include "lumo/platform/rtl/DataModule.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;
using namespace lumo;

namespace demo {

namespace {

// The items of the table that the form file holds.
class TCity : public TPersistent {
    LUMO_CLASS(TCity, TPersistent)
public:
    // Published under the same names in RegisterDemoClasses, which is where the table's columns
    // come from.
    String Name;
    Integer Population = 0;
};

// The form's class: it answers the table's question for its item class, by the handler's name
// that the form file records.
class TShopModule : public TDataModule {
    LUMO_CLASS(TShopModule, TDataModule)
public:
    // ItemClass is the answer: the table learns from it which class its items have.
    void CitiesInitInstance(TDataSet*, TClass& ItemClass) { ItemClass = TCity::ClassInfo(); }
};

void RegisterDemoClasses() {
    // The size 20 equals that of Summary's Name column in WriteShopForm, so that the packet of one
    // fits the other.
    Published<TCity>()
        .Property("Name", &TCity::Name, &TCity::Name).Attribute<FieldSizeAttribute>(20)
        .Property("Population", &TCity::Population, &TCity::Population);
    // The form file stores the handler as text, so this string must match the method name for the
    // link to be restored on reading.
    Published<TShopModule>().Method<&TShopModule::CitiesInitInstance>("CitiesInitInstance");
    // Lets the reader find the class by the name written in the form file.
    RegisterClass(TShopModule::ClassInfo());
}

// A table of cities on Module, with OnInitInstance naming the module's handler, open.
TLumoTable* NewCityTable(TShopModule* Module, const String& Name) {
    TLumoTable* table = CreateFor<TLumoTable>(Module, TCity::ClassInfo());
    table->SetName(Name);
    table->SetOnInitInstance(TInitTableInstanceEvent::Bind<&TShopModule::CitiesInitInstance>(Module));
    // Opened last, once the handler that supplies the item class is set.
    table->Open();
    return table;
}

// The form file of the tour: Cities with three rows in its packet, an empty Archive of the same
// kind, and Summary, a TLumoData with the same columns and no handlers, all three open.
String WriteShopForm(const String& Folder) {
    auto module = MakeOwned<TShopModule>(nullptr);
    module->SetName("Shop");
    TLumoTable* cities = NewCityTable(module.get(), "Cities");
    // The values follow the column order, Name and then Population.
    for (auto [name, population] : {std::pair{"Lisbon", 545000}, {"Porto", 232000}, {"Braga", 193000}})
        cities->AppendRecord({name, population});
    // Source and target are the same dataset: its current rows go into its own packet, which is
    // the part that the form file stores.
    cities->SaveToDataPacket(cities);
    NewCityTable(module.get(), "Archive");
    auto* summary = New<TLumoData>(module.get());
    summary->SetName("Summary");
    // This dataset has no item class to derive columns from, so they are defined by hand.
    summary->GetFieldDefs()->Add("Name", ftString, 20);
    summary->GetFieldDefs()->Add("Population", ftInteger);
    summary->Open();

    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), module.get());
    // Writing left the position at the end; the conversion reads from the current position and
    // would find nothing without the rewind.
    binary->SetPosition(0);
    auto text = MakeOwned<TMemoryStream>();
    ObjectBinaryToText(binary.get(), text.get());
    // Folder is joined as it stands, so it must end with a path separator.
    String path = Folder + "Shop.dfm";
    text->SaveToFile(path);
    return path;
}

void PrintPalette() {
    for (const String& page : GetPalettePages()) {
        std::cout << page << ":";
        for (TComponentClass cls : GetPaletteClasses(page)) std::cout << " " << cls->ClassName();
        std::cout << "\n";
    }
}

void PrintVerbs(TFormDesigner* Module, const String& Name) {
    TComponent* component = Module->GetComponent(Name);
    std::cout << Name << " (" << component->ClassName() << "):\n";
    // A caption of "-" stands for a separator and is drawn as a line without a check mark.
    for (const TVerbItem& item : GetVerbItems(GetComponentEditor(component, Module).get()))
        std::cout << "  " << (item.Caption == "-" ? "----" : (item.Enabled ? "[x] " : "[ ] ") + item.Caption) << "\n";
}

// Runs the verb of that caption on the component, choosing Source in the assign dialog.
void RunVerb(TFormDesigner* Module, const String& Name, const String& Caption, const String& Source) {
    // The callback is called while the verb below shows its dialog, and it refers to Source by
    // reference.
    ModalDriver().FormTurn = [&](TCustomForm* Form) {
        auto* list = As<TListBox>(Form->FindComponent("DataList"));
        std::cout << Form->GetCaption() << ": choosing " << Source << " of";
        for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) std::cout << " " << list->GetItems()->GetStrings(i);
        std::cout << "\n";
        // IndexOf gives -1 for a name that is not listed, which selects nothing.
        list->SetItemIndex(list->GetItems()->IndexOf(Source));
        return UserClick(As<TButton>(Form->FindComponent("OKButton")));
    };
    // Clears the driver also when the verb raises; otherwise it would keep references to this
    // call's arguments.
    TFinally noDriver([] { ModalDriver() = {}; });
    TOwned<TComponentEditor> editor = GetComponentEditor(Module->GetComponent(Name), Module);
    // The caption must match exactly, ampersand included; without a match nothing runs.
    for (Integer i = 0; i < editor->GetVerbCount(); ++i)
        if (editor->GetVerb(i) == Caption) editor->ExecuteVerb(i);
}

// The lines of the form file that hold the packets.
void PrintPackets(const String& Path) {
    auto lines = MakeOwned<TStringList>();
    lines->LoadFromFile(Path);
    for (Integer i = 0; i < lines->GetCount(); ++i) {
        const String line = lines->GetStrings(i);
        // Packet lines are recognised by their indentation: a component of the module is indented
        // by 2, its properties by 4 and the strings of a list by 6, followed by a quote.
        if (line.find("object ") != String::npos || line.find("DataPacket.Strings") != String::npos ||
            line.find("      '") == 0)
            std::cout << line << "\n";
    }
}

}  // namespace

void DesignTour(const String& PackageFile, const String& Folder) {
    // Must come first: WriteShopForm relies on the published properties and handler name.
    RegisterDemoClasses();
    String form = WriteShopForm(Folder);

    Say("The design-time package in the IDE host: its palette pages");
    auto aboutBox = InterfacePtr<TIDEAboutBox>(New<TIDEAboutBox>());
    auto services = InterfacePtr<IInterface>(static_cast<IInterface*>(New<TIDEServices>(aboutBox.Get())));
    BorlandIDEServices = services.Get();
    // Declared after services and before host, so on an error the host goes first, then the global
    // is cleared, and the services are released last.
    TFinally noServices([] { BorlandIDEServices = nullptr; });
    auto host = MakeOwned<TPackageHost>();
    TDesignPackage* package = host->LoadPackage(PackageFile);
    std::cout << package->GetDescription() << ", listed in the IDE's about box as \""
              << aboutBox->GetEntries().at(0)->Title << "\"\n";
    PrintPalette();

    Say("The form file " + form + " in the form designer: each dataset's verbs, [x] where enabled");
    auto modules = MakeOwned<TDesignModules>();
    TFormDesigner* shop = modules->OpenModule(form);
    // Run before the assignments below, so the check marks show the state as read from the file.
    for (const char* name : {"Cities", "Archive", "Summary"}) PrintVerbs(shop, name);

    Say("Assign DataSet on Archive, and Assign DataPacket on Summary, both from Cities");
    // The captions repeat those of VerbCaptions in LumoDataReg.cpp; a change there has to be made
    // here too.
    RunVerb(shop, "Archive", "&Assign DataSet...", "Cities");
    RunVerb(shop, "Summary", "Assign Data&Packet...", "Cities");
    std::cout << "Archive now holds " << As<TDataSet>(shop->GetComponent("Archive"))->GetRecordCount()
              << " rows; the module is " << (shop->GetModified() ? "modified" : "unchanged") << "\n";

    Say("Saving the form file: the packets of Archive and Summary now hold the rows");
    // Writes the changed module back, so that PrintPackets reads the new content from the same
    // path.
    modules->SaveAll();
    PrintPackets(form);
    // The open module is released while the package is still loaded; the host goes after it.
    modules.reset();
    host.reset();
}

}  // namespace demo
