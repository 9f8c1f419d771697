/*
 * Publishes a small family of application classes and checks what the runtime type information
 * then says about them. PublishSampleClasses ties property names to getters, setters and
 * attributes; the tests reach these either through TRttiContext, which describes types, or through
 * SetPropValue, GetPropValue and their relatives, which act on a live object. The fixture
 * publishes before each test body, so the tests do not depend on their order. TCustomer adds one
 * property to those of TContact, which lets the tests tell inherited properties from inherited
 * class attributes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Rtti.h"

using namespace platform;

namespace {

// Two attributes of the kind applications put on properties.
class SizeAttribute : public TCustomAttribute {
    LUMO_CLASS(SizeAttribute, TCustomAttribute)
protected:
    using inherited::Create;  // reintroduced
public:
    // Takes the arguments given to Attribute or ClassAttribute, as the 80 in
    // ClassAttribute<SizeAttribute>(80). The inherited Create is redeclared as protected, so code
    // outside that names this class has to supply a value.
    void Create(Integer value) {
        inherited::Create();
        FValue = value;
    }
    Integer Value() const { return FValue; }

private:
    Integer FValue = 0;
};

// Carries no data; being present is the whole message.
class HiddenAttribute : public TCustomAttribute {
    LUMO_CLASS(HiddenAttribute, TCustomAttribute)
};

// An application class as a data-aware list would show it: one line per property below.
enum class TContactKind : Byte { Private, Business, Supplier };
// The names listed here become the NameList of the type data, in this order, and text such as
// "business" is matched against them when a property is set.
LUMO_ENUM(TContactKind, Private, Business, Supplier)

class TAddress : public TPersistent {
    LUMO_CLASS(TAddress, TPersistent)
public:
    const String& GetStreet() const { return FStreet; }
    void SetStreet(const String& Value) { FStreet = Value; }
    const String& GetCity() const { return FCity; }
    void SetCity(const String& Value) { FCity = Value; }

private:
    String FStreet, FCity;
};

// Owns its address, which lives from Create to Destroy, but only refers to its agent. Whoever sets
// an agent remains responsible for freeing it.
class TContact : public TPersistent {
    LUMO_CLASS(TContact, TPersistent)
public:
    void Create() override {
        inherited::Create();
        FAddress = New<TAddress>();
    }
    void Destroy() override {
        // Freed before the inherited Destroy, in the reverse of the order in Create.
        FreeAndNil(FAddress);
        inherited::Destroy();
    }

    Integer GetId() const { return FId; }
    void SetId(Integer Value) { FId = Value; }
    Boolean GetActive() const { return FActive; }
    void SetActive(Boolean Value) { FActive = Value; }
    TDateTime GetBorn() const { return FBorn; }
    void SetBorn(TDateTime Value) { FBorn = Value; }
    Currency GetBalance() const { return FBalance; }
    void SetBalance(Currency Value) { FBalance = Value; }
    // Memo and String both report the kind tkUString; only their type infos tell a Notes property
    // from an Email property.
    const Memo& GetNotes() const { return FNotes; }
    void SetNotes(const Memo& Value) { FNotes = Value; }
    const WideString& GetLastName() const { return FLastName; }
    void SetLastName(const WideString& Value) { FLastName = Value; }
    const String& GetEmail() const { return FEmail; }
    void SetEmail(const String& Value) { FEmail = Value; }
    TContactKind GetKind() const { return FKind; }
    void SetKind(TContactKind Value) { FKind = Value; }
    Integer GetColor() const { return FColor; }
    void SetColor(Integer Value) { FColor = Value; }
    // Has no setter, so the property is published read-only. The address it returns can still be
    // changed through its own properties.
    TAddress* GetAddress() const { return FAddress; }
    TComponent* GetAgent() const { return FAgent; }
    void SetAgent(TComponent* Value) { FAgent = Value; }

private:
    Integer FId = 0;
    Boolean FActive = false;
    TDateTime FBorn = 0;
    Currency FBalance;
    Memo FNotes;
    WideString FLastName;
    String FEmail;
    TContactKind FKind = TContactKind::Private;
    Integer FColor = 0;
    TAddress* FAddress = nullptr;
    TComponent* FAgent = nullptr;
};

// A descendant that adds a property and inherits the attributes of the others.
class TCustomer : public TContact {
    LUMO_CLASS(TCustomer, TContact)
public:
    // Without a setter too, so VatId cannot be written through its property.
    const String& GetVatId() const { return FVatId; }

private:
    String FVatId;
};

void PublishSampleClasses() {
    // The initializer of a local static runs on the first call only, so the classes are published
    // once although SetUp calls this before each test.
    static const bool published = [] {
        Published<TAddress>()
            .Property("Street", &TAddress::GetStreet, &TAddress::SetStreet)
            .Property("City", &TAddress::GetCity, &TAddress::SetCity);
        // Attribute belongs to the Property just before it, ClassAttribute to the class. Born and
        // Color name their type info explicitly: from its Integer getter alone, Color would look
        // like Id. The order of the calls is the order in which the properties are listed.
        Published<TContact>()
            .ClassAttribute<SizeAttribute>(80)
            .ClassAttribute<HiddenAttribute>()
            .Property("Id", &TContact::GetId, &TContact::SetId)
            .Property("Active", &TContact::GetActive, &TContact::SetActive)
            .Property("Born", TypeInfoTDateTime(), &TContact::GetBorn, &TContact::SetBorn)
            .Property("Balance", &TContact::GetBalance, &TContact::SetBalance)
            .Property("Notes", &TContact::GetNotes, &TContact::SetNotes)
            .Property("LastName", &TContact::GetLastName, &TContact::SetLastName).Attribute<SizeAttribute>(24)
            .Property("Email", &TContact::GetEmail, &TContact::SetEmail)
            .Property("Kind", &TContact::GetKind, &TContact::SetKind)
            .Property("Color", TypeInfoTColor(), &TContact::GetColor, &TContact::SetColor)
            .Property("Address", &TContact::GetAddress).Attribute<HiddenAttribute>()
            .Property("Agent", &TContact::GetAgent, &TContact::SetAgent);
        // Two SizeAttributes with different values show which one a lookup picks: 12, the first.
        Published<TCustomer>()
            .Property("VatId", &TCustomer::GetVatId)
            .Attribute<SizeAttribute>(12)
            .Attribute<HiddenAttribute>()
            .Attribute<SizeAttribute>(99);
        return true;
    }();
    (void)published;
}

class RttiTest : public ::testing::Test {
protected:
    void SetUp() override { PublishSampleClasses(); }
    TRttiContext context;
};

}  // namespace

TEST_F(RttiTest, AnApplicationClassDescribesItsPropertiesInOrder) {
    struct Expected {
        const char* Name;
        TTypeKind Kind;
        PTypeInfo Type;
        Integer Size;  // from SizeAttribute, 0 without
        bool Hidden;
        bool Writable;
    };
    // Inherited properties come first, in the order of TContact, and VatId follows. The checks
    // after the loop rely on the positions: 7 is Kind and 9 is Address.
    const std::vector<Expected> expected = {
        {"Id", tkInteger, TypeInfo<Integer>(), 0, false, true},
        {"Active", tkEnumeration, TypeInfo<Boolean>(), 0, false, true},
        {"Born", tkFloat, TypeInfoTDateTime(), 0, false, true},
        {"Balance", tkFloat, TypeInfo<Currency>(), 0, false, true},
        {"Notes", tkUString, TypeInfo<Memo>(), 0, false, true},
        {"LastName", tkWString, TypeInfo<WideString>(), 24, false, true},
        {"Email", tkUString, TypeInfo<String>(), 0, false, true},
        {"Kind", tkEnumeration, TypeInfo<TContactKind>(), 0, false, true},
        {"Color", tkInteger, TypeInfoTColor(), 0, false, true},
        {"Address", tkClass, TypeInfo<TAddress*>(), 0, true, false},
        {"Agent", tkClass, TypeInfo<TComponent*>(), 0, false, true},
        {"VatId", tkUString, TypeInfo<String>(), 12, true, false},
    };
    std::vector<TRttiProperty> properties = context.GetType(TCustomer::ClassInfo()).GetProperties();
    // Stops the test here on a mismatch, since the loop indexes properties by the length of
    // expected.
    ASSERT_EQ(properties.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const TRttiProperty& p = properties[i];
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(p.Name(), e.Name);
        EXPECT_EQ(p.PropertyType()->Kind, e.Kind);
        EXPECT_EQ(p.PropertyType(), e.Type);
        auto* size = p.GetAttribute<SizeAttribute>();
        EXPECT_EQ(size != nullptr ? size->Value() : 0, e.Size);
        EXPECT_EQ(p.GetAttribute<HiddenAttribute>() != nullptr, e.Hidden);
        EXPECT_EQ(p.IsWritable(), e.Writable);
    }
    EXPECT_EQ(GetTypeData(properties[7].PropertyType())->NameList,
              (std::vector<String>{"Private", "Business", "Supplier"}));
    // The type data of a class property leads on to its class: TAddress publishes Street and City.
    EXPECT_EQ(GetPropList(GetTypeData(properties[9].PropertyType())->ClassType).size(), 2u);
}

TEST_F(RttiTest, AnApplicationObjectReadsAndWritesThroughItsProperties) {
    auto* customer = New<TCustomer>();
    // Created with nullptr and freed at the end of the test, as the customer does not own it.
    auto* agent = New<TComponent>(nullptr);
    // The text is converted to the Integer type of the property.
    SetPropValue(customer, "Id", "7");
    SetPropValue(customer, "Active", true);
    // Day 36526 is 1 January 2000 and .25 is six in the morning. A quarter is exact in binary, so
    // the value can be compared for equality below.
    SetPropValue(customer, "Born", VarFromDateTime(36526.25));
    SetPropValue(customer, "Balance", Currency::FromScaled(-15));
    SetPropValue(customer, "Notes", "line 1\r\nline 2");
    SetPropValue(customer, "LastName", u"Müller");
    SetPropValue(customer, "Kind", "business");
    SetPropValue(customer, "Color", Variant(Integer{0xFF00}));
    SetObjectProp(customer, "Agent", agent);
    // Goes through the read-only Address to the object behind it and writes there.
    SetStrProp(GetObjectProp(customer, "Address"), "City", "Graz");

    EXPECT_EQ(customer->GetId(), 7);
    EXPECT_TRUE(customer->GetActive());
    EXPECT_EQ(customer->GetBorn(), 36526.25);
    EXPECT_EQ(customer->GetBalance(), Currency::FromScaled(-15));
    EXPECT_EQ(customer->GetNotes(), "line 1\r\nline 2");
    EXPECT_EQ(customer->GetLastName(), u"Müller");
    EXPECT_EQ(customer->GetKind(), TContactKind::Business);
    EXPECT_EQ(customer->GetColor(), 0xFF00);
    EXPECT_EQ(customer->GetAgent(), agent);
    EXPECT_EQ(customer->GetAddress()->GetCity(), "Graz");

    // Reads back the declared spelling, not the lower case that was written.
    EXPECT_EQ(GetPropValue(customer, "Kind").AsString(), "Business");
    // The published type decides the kind of the variant: WideString gives varOleStr, Memo gives
    // varUString, and Born gives varDate because it was published with TypeInfoTDateTime.
    EXPECT_EQ(GetPropValue(customer, "LastName").VType(), varOleStr);
    EXPECT_EQ(GetPropValue(customer, "Notes").VType(), varUString);
    EXPECT_EQ(GetPropValue(customer, "Born").VType(), varDate);
    EXPECT_EQ(GetPropValue(customer, "Balance").VType(), varCurrency);
    EXPECT_EQ(VarToObject(GetPropValue(customer, "Agent")), agent);
    EXPECT_THROW(SetPropValue(customer, "Address", Null()), EPropertyError);  // read-only
    // The order is free here: Destroy of the customer frees its address and does not touch FAgent.
    agent->Free();
    customer->Free();
}

TEST_F(RttiTest, AttributesAreFoundByClassAndPropertyName) {
    TRttiType customer = context.GetType(TCustomer::ClassInfo());
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer.Name(), "TCustomer");
    // Inherited properties keep their attributes; the first attribute of a class decides.
    EXPECT_EQ(customer.GetProperty("lastname").GetAttribute<SizeAttribute>()->Value(), 24);
    EXPECT_EQ(customer.GetProperty("VatId").GetAttribute<SizeAttribute>()->Value(), 12);
    // The hidden attribute and both sizes are kept, even though lookup by class returns only the
    // first size.
    EXPECT_EQ(customer.GetProperty("VatId").GetAttributes().size(), 3u);
    // A lookup by an ancestor class also finds attributes of its descendants.
    EXPECT_NE(customer.GetProperty("VatId").GetAttribute<TCustomAttribute>(), nullptr);
    EXPECT_TRUE(customer.GetProperty("Email").GetAttributes().empty());
    // Lookup goes from a class to its ancestors, not down: TContact knows nothing of the property
    // its descendant adds.
    EXPECT_EQ(context.GetType(TContact::ClassInfo()).GetProperty("VatId").PropInfo(), nullptr);

    // An unknown name gives an empty property instead of an exception. It tests false, and asking
    // it for attributes is allowed.
    TRttiProperty missing = customer.GetProperty("Missing");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.GetAttributes().empty());
    EXPECT_EQ(missing.GetAttribute<SizeAttribute>(), nullptr);
    // The type is spelled out because GetType also accepts a type info, so a bare nullptr would
    // not say which is meant.
    EXPECT_FALSE(context.GetType(TClass{nullptr}));
    EXPECT_FALSE(context.GetType(TClass{nullptr}).GetProperty("Id"));
    // The type info of a class pointer leads to its class. Integer has no class, so its result is
    // empty.
    EXPECT_EQ(context.GetType(TypeInfo<TAddress*>()).MetaclassType(), TAddress::ClassInfo());
    EXPECT_FALSE(context.GetType(TypeInfo<Integer>()));
}

TEST_F(RttiTest, ClassAttributesBelongToTheClassThatDeclaresThem) {
    TRttiType contact = context.GetType(TContact::ClassInfo());
    // Guards the dereference that follows: contact declares a size and a hidden attribute.
    ASSERT_EQ(contact.GetAttributes().size(), 2u);
    EXPECT_EQ(contact.GetAttribute<SizeAttribute>()->Value(), 80);
    EXPECT_NE(contact.GetAttribute<HiddenAttribute>(), nullptr);
    // Class attributes stay apart from the attributes of the class's properties.
    EXPECT_TRUE(contact.GetProperty("Id").GetAttributes().empty());
    // A descendant that declares none has none, and a class never published has none either.
    EXPECT_TRUE(context.GetType(TCustomer::ClassInfo()).GetAttributes().empty());
    // Contrast with LastName, whose size TCustomer does inherit: property attributes come along
    // with their property, class attributes stay behind.
    EXPECT_EQ(context.GetType(TCustomer::ClassInfo()).GetAttribute<SizeAttribute>(), nullptr);
    EXPECT_TRUE(context.GetType(TObject::ClassInfo()).GetAttributes().empty());
    EXPECT_TRUE(context.GetType(TClass{nullptr}).GetAttributes().empty());
}
