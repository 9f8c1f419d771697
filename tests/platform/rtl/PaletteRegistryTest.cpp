// The component palette: pages and their classes in registration order, and registrations refused
// whole. The palette lives for the process, so every test works on pages of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lumo/platform/rtl/Components.h"

using namespace platform;

namespace {

class TPaletteA : public TComponent {
    LUMO_CLASS(TPaletteA, TComponent)
};
class TPaletteB : public TComponent {
    LUMO_CLASS(TPaletteB, TComponent)
};
class TPaletteC : public TPaletteA {
    LUMO_CLASS(TPaletteC, TPaletteA)
};
class TPaletteD : public TComponent {
    LUMO_CLASS(TPaletteD, TComponent)
};
class TPaletteE : public TComponent {
    LUMO_CLASS(TPaletteE, TComponent)
};
class TPaletteF : public TComponent {
    LUMO_CLASS(TPaletteF, TComponent)
};
class TPaletteG : public TComponent {
    LUMO_CLASS(TPaletteG, TComponent)
};
// Descends from TPersistent but not from TComponent. It still has a ClassInfo to pass, so the
// refusal shows only when the call runs.
class TNotAComponent : public TPersistent {
    LUMO_CLASS(TNotAComponent, TPersistent)
};

using TClasses = std::vector<TComponentClass>;

// Compares the spelling exactly. For an unknown page the result is the number of pages, one past
// the last position, which the tests take as the sign of absence.
std::ptrdiff_t PagePosition(const String& Page) {
    std::vector<String> pages = GetPalettePages();
    return std::find(pages.begin(), pages.end(), Page) - pages.begin();
}

TEST(PaletteRegistry, PagesAndClassesKeepTheOrderOfRegistration) {
    TClass a = TPaletteA::ClassInfo(), b = TPaletteB::ClassInfo(), c = TPaletteC::ClassInfo();
    RegisterComponents("Order Second", {b});
    RegisterComponents("Order First", {c, a});
    // Differs from the first page's name only in case and brings no classes, so it must neither
    // add a page nor empty the old one.
    RegisterComponents("ORDER SECOND", {});
    EXPECT_LT(PagePosition("Order Second"), PagePosition("Order First"));
    EXPECT_EQ(PagePosition("ORDER SECOND"), static_cast<std::ptrdiff_t>(GetPalettePages().size()))
        << "the page keeps the spelling of its first registration";

    // A later call appends; a class already on its page stays at its place.
    RegisterComponents("order first", {a, TPaletteD::ClassInfo()});
    // c and a hold places 0 and 1 although a was named again, and TPaletteD lands at 2.
    EXPECT_EQ(GetPaletteClasses("Order First"), (TClasses{c, a, TPaletteD::ClassInfo()}));
    EXPECT_EQ(GetPaletteClasses("Order Second"), (TClasses{b}));
    EXPECT_TRUE(GetPaletteClasses("No Such Page").empty());
}

TEST(PaletteRegistry, BadRegistrationsRaiseAndRegisterNothing) {
    // Both pages are filled first, so that the cases have contents to leave unchanged and a class
    // that already sits on another page.
    RegisterComponents("Refusing", {TPaletteE::ClassInfo()});
    RegisterComponents("Holding", {TPaletteF::ClassInfo()});
    struct TCase {
        const char* Name;
        String Page;
        // Refers to an array that lives as long as the cases themselves, because their braces
        // initialize this member directly.
        std::initializer_list<TComponentClass> Classes;
        const char* Message;
    };
    // TPaletteG is acceptable and comes first in the two-class lists: registering classes one by
    // one before checking the rest would leave it on Refusing.
    const TCase cases[] = {
        {"empty page name", "", {TPaletteG::ClassInfo()}, "the page has no name"},
        {"missing class", "Refusing", {TPaletteG::ClassInfo(), nullptr}, "a class for the page Refusing is missing"},
        {"no component class", "Refusing", {TPaletteG::ClassInfo(), TNotAComponent::ClassInfo()},
         "TNotAComponent is not a component class"},
        {"class on another page", "Refusing", {TPaletteG::ClassInfo(), TPaletteF::ClassInfo()},
         "TPaletteF is already on the page Holding"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        try {
            RegisterComponents(test.Page, test.Classes);
            ADD_FAILURE() << "no error";
        } catch (const EComponentError& error) {
            EXPECT_EQ(error.Message(), String("Invalid component registration: ") + test.Message);
        }
        // Compared after each case, so a page that changed is reported under the case that changed
        // it.
        EXPECT_EQ(GetPaletteClasses("Refusing"), (TClasses{TPaletteE::ClassInfo()}));
        EXPECT_EQ(GetPaletteClasses("Holding"), (TClasses{TPaletteF::ClassInfo()}));
    }
    EXPECT_EQ(PagePosition(""), static_cast<std::ptrdiff_t>(GetPalettePages().size()));
}

}  // namespace
