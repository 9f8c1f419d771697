/*
 * Tests the reflection layer: type records, published properties and methods, and access to them
 * by name. PublishTestClasses registers several classes declared here, and the tests then look
 * properties up, read and write them with typed or generic accessors, and check that a refused
 * write changes nothing. Registration lives for the whole process, so it has to run once and
 * before the lookups; the TypInfoTest fixture does this and gives each test a fresh gadget. The
 * last test stands apart: it registers a class, forgets its type data and registers it again,
 * clearing the class record by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lumo/platform/rtl/Persistent.h"
#include "lumo/platform/rtl/Rtti.h"
#include "lumo/platform/rtl/TypInfo.h"

using namespace platform;

namespace {

enum class TShade : Byte { Light, Dark, Striped };
// Names are matched to ordinals by position, Light 0, Dark 1 and Striped 2, so the list must keep
// the order of the enum. Renaming or moving one changes the masks and texts expected below.
LUMO_ENUM(TShade, Light, Dark, Striped)
using TShades = TSet<TShade>;
LUMO_SET(TShades)
using TShadeEvent = TEvent<void(TObject* Sender, TShade Shade)>;
LUMO_EVENT(TShadeEvent)
// The same C++ type as TShadeEvent, another type to reflection.
using TTintEvent = TEvent<void(TObject* Sender, TShade Shade)>;
// TypeInfo goes by the C++ type and cannot tell the two aliases apart, so this one is reached
// through TypeInfoTTintEvent().
LUMO_NAMED_EVENT(TTintEvent)

class TPart : public TPersistent {
    LUMO_CLASS(TPart, TPersistent)
public:
    Integer Weight = 0;
};

// Unrelated to TPart and without published members, so it serves as the object of a wrong class
// and as the empty property list.
class TOtherPart : public TPersistent {
    LUMO_CLASS(TOtherPart, TPersistent)
};

// GetCount and Count offer a plain Integer, over which the tests try to register records of
// several types: TColor fits, TDate and TShade do not.
class TLoose : public TPersistent {
    LUMO_CLASS(TLoose, TPersistent)
public:
    Integer Count = 0;
    Integer GetCount() const { return Count; }
};

// One property of every kind the accessors serve; most read and write their field directly.
class TGadget : public TPersistent {
    LUMO_CLASS(TGadget, TPersistent)
public:
    Integer Size = 0;
    Byte Level = 0;
    Int64 Serial = 0;
    Boolean Enabled = false;
    AnsiChar Letter = 'a';
    WideChar Glyph = u'a';
    TShade Shade = TShade::Light;
    TShades Shades;
    Single Ratio = 0;
    Double Weight = 0;
    TDateTime Made = 0;
    Currency Price;
    String Title;
    AnsiString Code;
    WideString Caption;
    Variant Extra;
    TPart* Part = nullptr;
    InterfacePtr<IInterface> Handle;
    TNotifyEvent OnPing;
    // Left and Right share this array: their Index, 0 or 1, is handed to GetCorner and SetCorner
    // to pick the element.
    Integer Corners[2] = {0, 0};

    Integer GetArea() const { return Size * Size; }
    Integer GetCorner(Integer Index) const { return Corners[Index]; }
    void SetCorner(Integer Index, Integer Value) { Corners[Index] = Value; }
    bool IsTitleStored() const { return !Title.empty(); }

    // Keeps the senders in order, so a test can see that the call arrived, on which object and
    // with which argument.
    void Ping(TObject* Sender) { Pinged.push_back(Sender); }
    void Rename(TObject*, String&) {}
    std::vector<TObject*> Pinged;
};

// Two events of one signature under different type names.
class TPen : public TPersistent {
    LUMO_CLASS(TPen, TPersistent)
public:
    TShadeEvent OnShade;
    TTintEvent OnTint;
    void Shaded(TObject*, TShade Shade) { Shades.push_back(Shade); }
    std::vector<TShade> Shades;
};

// Publishes Title again (read-only now) and adds its own property.
class TFancyGadget : public TGadget {
    LUMO_CLASS(TFancyGadget, TGadget)
public:
    Integer Sparkle = 0;
    const String& GetTitle() const { return Title; }
};

class TUnknown : public TInterfacedObject {
    LUMO_CLASS(TUnknown, TInterfacedObject)
};

class TAutomated : public TInterfacedObject, public IDispatch {
    LUMO_CLASS(TAutomated, TInterfacedObject)
protected:
    void* GetInterface(const TGUID& iid) override {
        // The cast must come before the conversion to a void pointer: IDispatch is a second base,
        // so its part of the object may lie at another address than this.
        if (iid == IDispatch::IID) return static_cast<IDispatch*>(this);
        return inherited::GetInterface(iid);
    }
};

class TDispatchHolder : public TPersistent {
    LUMO_CLASS(TDispatchHolder, TPersistent)
public:
    InterfacePtr<IDispatch> Target;
};

void PublishTestClasses() {
    // A function-local static is initialised once, so later calls skip the lambda. Running it
    // twice would publish the same names again, which registration refuses with EPropertyError.
    static const bool published = [] {
        // Default, Stored and Index apply to the property named just before them. Size therefore
        // gets the default 0 and Level after it none. Passing a member pointer twice makes the
        // field both reader and writer; Area passes a getter alone and is read-only. Made names
        // its type record explicitly instead of having it derived from the field.
        Published<TGadget>()
            .Property("Size", &TGadget::Size, &TGadget::Size)
            .Default(0)
            .Property("Level", &TGadget::Level, &TGadget::Level)
            .Property("Serial", &TGadget::Serial, &TGadget::Serial)
            .Property("Enabled", &TGadget::Enabled, &TGadget::Enabled)
            .Property("Letter", &TGadget::Letter, &TGadget::Letter)
            .Property("Glyph", &TGadget::Glyph, &TGadget::Glyph)
            .Property("Shade", &TGadget::Shade, &TGadget::Shade)
            .Default(TShade::Dark)
            .Property("Shades", &TGadget::Shades, &TGadget::Shades)
            .Property("Ratio", &TGadget::Ratio, &TGadget::Ratio)
            .Property("Weight", &TGadget::Weight, &TGadget::Weight)
            .Property("Made", TypeInfoTDateTime(), &TGadget::Made, &TGadget::Made)
            .Property("Price", &TGadget::Price, &TGadget::Price)
            .Property("Title", &TGadget::Title, &TGadget::Title)
            .Stored(&TGadget::IsTitleStored)
            .Property("Code", &TGadget::Code, &TGadget::Code)
            .Property("Caption", &TGadget::Caption, &TGadget::Caption)
            .Property("Extra", &TGadget::Extra, &TGadget::Extra)
            .Property("Part", &TGadget::Part, &TGadget::Part)
            .Property("Handle", &TGadget::Handle, &TGadget::Handle)
            .Property("OnPing", &TGadget::OnPing, &TGadget::OnPing)
            .Property("Area", &TGadget::GetArea)
            .Property("Left", &TGadget::GetCorner, &TGadget::SetCorner)
            .Index(0)
            .Stored(false)
            .Property("Right", &TGadget::GetCorner, &TGadget::SetCorner)
            .Index(1)
            .Method<&TGadget::Ping>("Ping")
            .Method<&TGadget::Rename>("Rename");
        Published<TFancyGadget>()
            .Property("Sparkle", &TFancyGadget::Sparkle, &TFancyGadget::Sparkle)
            .Property("Title", &TFancyGadget::GetTitle);
        Published<TPart>().Property("Weight", &TPart::Weight, &TPart::Weight);
        Published<TDispatchHolder>().Property("Target", &TDispatchHolder::Target, &TDispatchHolder::Target);
        // The getter returns an Integer, but the explicit record makes the property show up as
        // TColor.
        Published<TLoose>().Property("Tint", TypeInfoTColor(), &TLoose::GetCount);
        // Both fields have one C++ type, so OnTint has to name its record; left to deduction it
        // would appear as TShadeEvent.
        Published<TPen>()
            .Property("OnShade", &TPen::OnShade, &TPen::OnShade)
            .Property("OnTint", TypeInfoTTintEvent(), &TPen::OnTint, &TPen::OnTint)
            .Method<&TPen::Shaded>("Shaded");
        return true;
    }();
    (void)published;
}

// Switches NullStrictConvert for one scope.
struct TNullStrictConvert {
    explicit TNullStrictConvert(bool value) : FSaved(NullStrictConvert) { NullStrictConvert = value; }
    // Restores the setting on any way out of the scope, an exception included, because the flag is
    // global and code outside expects it unchanged.
    ~TNullStrictConvert() { NullStrictConvert = FSaved; }
    bool FSaved;
};

class TypInfoTest : public ::testing::Test {
protected:
    // Publishing comes first, since the accessors find properties by the registered names. Each
    // test gets a gadget with its initial field values.
    void SetUp() override {
        PublishTestClasses();
        gadget = New<TGadget>();
    }
    void TearDown() override { gadget->Free(); }

    TGadget* gadget = nullptr;
};

std::vector<std::string> Names(const TPropList& list) {
    std::vector<std::string> names;
    for (PPropInfo info : list) names.push_back(info->Name);
    return names;
}

}  // namespace

TEST(TypeRecords, KindsNamesAndIdentities) {
    struct Case {
        PTypeInfo Type;
        TTypeKind Kind;
        const char* Name;
    };
    const std::vector<Case> cases = {
        {TypeInfo<Integer>(), tkInteger, "Integer"},     {TypeInfo<Cardinal>(), tkInteger, "Cardinal"},
        {TypeInfo<ShortInt>(), tkInteger, "ShortInt"},   {TypeInfo<SmallInt>(), tkInteger, "SmallInt"},
        {TypeInfo<Byte>(), tkInteger, "Byte"},           {TypeInfo<Word>(), tkInteger, "Word"},
        {TypeInfoTColor(), tkInteger, "TColor"},         {TypeInfoTFontCharset(), tkInteger, "TFontCharset"},
        {TypeInfo<Int64>(), tkInt64, "Int64"},           {TypeInfo<Boolean>(), tkEnumeration, "Boolean"},
        {TypeInfo<AnsiChar>(), tkChar, "AnsiChar"},      {TypeInfo<WideChar>(), tkWChar, "WideChar"},
        {TypeInfo<Single>(), tkFloat, "Single"},         {TypeInfo<Double>(), tkFloat, "Double"},
        {TypeInfoExtended(), tkFloat, "Extended"},       {TypeInfo<Currency>(), tkFloat, "Currency"},
        {TypeInfoTDateTime(), tkFloat, "TDateTime"},     {TypeInfoTDate(), tkFloat, "TDate"},
        {TypeInfoTTime(), tkFloat, "TTime"},             {TypeInfo<String>(), tkUString, "string"},
        {TypeInfo<Memo>(), tkUString, "Memo"},           {TypeInfo<AnsiString>(), tkLString, "AnsiString"},
        {TypeInfo<WideString>(), tkWString, "WideString"}, {TypeInfo<WideMemo>(), tkWString, "WideMemo"},
        {TypeInfo<Variant>(), tkVariant, "Variant"},     {TypeInfo<TShade>(), tkEnumeration, "TShade"},
        {TypeInfo<TShades>(), tkSet, "TShades"},         {TypeInfo<TPart*>(), tkClass, "TPart"},
        {TypeInfo<TNotifyEvent>(), tkMethod, "TNotifyEvent"},  {TypeInfo<TShadeEvent>(), tkMethod, "TShadeEvent"},
        {TypeInfo<InterfacePtr<IInterface>>(), tkInterface, "IInterface"},
        {TypeInfo<InterfacePtr<IDispatch>>(), tkInterface, "IDispatch"},
    };
    // The search is by address, not by name: two records with equal contents would still be
    // distinct, while a record shared by two aliases fails here.
    std::vector<PTypeInfo> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Type->Kind, c.Kind);
        EXPECT_EQ(c.Type->Name, c.Name);
        // Each type has a record of its own, aliases of one C++ type included.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), c.Type), seen.end());
        seen.push_back(c.Type);
    }
    // Pins two numeric values, so that a kind inserted ahead of them is noticed.
    EXPECT_EQ(static_cast<int>(tkUString), 18);
    EXPECT_EQ(static_cast<int>(tkMRecord), 22);
}

TEST(TypeRecords, OrdinalRangesFloatWidthsAndReferences) {
    struct Range {
        PTypeInfo Type;
        TOrdType OrdType;
        Int64 Min, Max;
    };
    for (const Range& r : std::vector<Range>{{TypeInfo<ShortInt>(), otSByte, -128, 127},
                                             {TypeInfo<Byte>(), otUByte, 0, 255},
                                             {TypeInfo<SmallInt>(), otSWord, -32768, 32767},
                                             {TypeInfo<Word>(), otUWord, 0, 65535},
                                             {TypeInfo<Integer>(), otSLong, -2147483648LL, 2147483647},
                                             {TypeInfo<Cardinal>(), otULong, 0, 4294967295LL},
                                             {TypeInfo<Boolean>(), otUByte, 0, 1},
                                             {TypeInfo<TShade>(), otUByte, 0, 2}}) {
        SCOPED_TRACE(r.Type->Name);
        EXPECT_EQ(GetTypeData(r.Type)->OrdType, r.OrdType);
        EXPECT_EQ(GetTypeData(r.Type)->MinValue, r.Min);
        EXPECT_EQ(GetTypeData(r.Type)->MaxValue, r.Max);
    }
    EXPECT_EQ(GetTypeData(TypeInfo<Single>())->FloatType, TFloatType::ftSingle);
    EXPECT_EQ(GetTypeData(TypeInfoExtended())->FloatType, TFloatType::ftExtended);
    EXPECT_EQ(GetTypeData(TypeInfo<Currency>())->FloatType, TFloatType::ftCurr);
    EXPECT_EQ(GetTypeData(TypeInfo<TShade>())->BaseType, TypeInfo<TShade>());
    EXPECT_EQ(GetTypeData(TypeInfo<TShades>())->CompType, TypeInfo<TShade>());
    EXPECT_EQ(GetTypeData(TypeInfo<TPart*>())->ClassType, TPart::ClassInfo());
    EXPECT_EQ(GetTypeData(TypeInfo<InterfacePtr<IDispatch>>())->Guid, IDispatch::IID);
    EXPECT_EQ(GetTypeData(TypeInfo<InterfacePtr<IDispatch>>())->IntfParent, TypeInfo<InterfacePtr<IInterface>>());
    // An explicit value would break the rule that position equals ordinal: Two stands at position
    // 1 but asks for 2.
    EXPECT_THROW(MakeEnumTypeInfo("TBad", "One, Two = 2", nullptr), EPropertyError);
}

TEST(TypeRecords, EnumerationNamesBothWays) {
    // Ordinals run from 0 to 2 here, so 3 and -1 have no name and give an empty text, not an
    // exception. An integer type has no names at all and gives the number itself.
    EXPECT_EQ(GetEnumName(TypeInfo<TShade>(), 1), "Dark");
    EXPECT_EQ(GetEnumName(TypeInfo<Boolean>(), 1), "True");
    EXPECT_EQ(GetEnumName(TypeInfo<TShade>(), 3), "");
    EXPECT_EQ(GetEnumName(TypeInfo<TShade>(), -1), "");
    EXPECT_EQ(GetEnumName(TypeInfo<Integer>(), -42), "-42");
    // Searching by name ignores case. Since ordinals count from 0, -1 is free to report a miss.
    EXPECT_EQ(GetEnumValue(TypeInfo<TShade>(), "striped"), 2);
    EXPECT_EQ(GetEnumValue(TypeInfo<Boolean>(), "FALSE"), 0);
    EXPECT_EQ(GetEnumValue(TypeInfo<TShade>(), "Plaid"), -1);
    EXPECT_EQ(GetEnumValue(TypeInfo<TShade>(), ""), -1);
}

TEST(TypeRecords, SetsToTextAndBack) {
    PTypeInfo shades = TypeInfo<TShades>();
    struct Case {
        Int64 Mask;
        bool Brackets;
        const char* Text;
    };
    // Bit n stands for the member with ordinal n: 101 in binary is bit 0, Light, and bit 2,
    // Striped. In the last row bit 3 has no member and is left out of the text without an error.
    for (const Case& c : std::vector<Case>{{0, false, ""}, {0, true, "[]"}, {0b101, false, "Light,Striped"},
                                           {0b110, true, "[Dark,Striped]"}, {0b1000 | 0b1, false, "Light"}}) {
        EXPECT_EQ(SetToString(shades, c.Mask, c.Brackets), c.Text);
    }
    struct Parse {
        const char* Text;
        Int64 Mask;
    };
    // Brackets are optional, blanks around names are skipped, case is ignored, and a repeated name
    // sets the same bit again, so Dark twice is still 10 in binary.
    for (const Parse& p : std::vector<Parse>{{"", 0}, {"[]", 0}, {"[Light, Striped]", 0b101}, {" dark ,light", 0b11},
                                             {"Dark,Dark", 0b10}}) {
        SCOPED_TRACE(p.Text);
        EXPECT_EQ(StringToSet(shades, p.Text), p.Mask);
    }
    EXPECT_THROW(StringToSet(shades, "Light,Plaid"), EPropertyConvertError);
    EXPECT_THROW(SetToString(TypeInfo<TShade>(), 1), EPropertyConvertError);
}

TEST_F(TypInfoTest, PropertiesListInDeclarationOrderBaseClassesFirst) {
    // Serial is missing because Int64 has a kind of its own. Title keeps its inherited place after
    // Level although the descendant published it after Sparkle.
    EXPECT_EQ(Names(GetPropList(TFancyGadget::ClassInfo(), TTypeKinds{tkInteger, tkUString})),
              (std::vector<std::string>{"Size", "Level", "Title", "Area", "Left", "Right", "Sparkle"}));
    EXPECT_EQ(GetPropList(gadget).size(), 22u);
    EXPECT_TRUE(GetPropList(TOtherPart::ClassInfo()).empty());

    // The descendant's Title replaces the inherited one in its place.
    PPropInfo title = GetPropInfo(TFancyGadget::ClassInfo(), "title");
    // The name was given in lower case; lookups ignore case. ASSERT ends the test here on null,
    // since the next lines read through the pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Owner, TFancyGadget::ClassInfo());
    EXPECT_FALSE(title->IsWritable());
    EXPECT_TRUE(GetPropInfo(TGadget::ClassInfo(), "Title")->IsWritable());
    EXPECT_EQ(GetPropInfo(ClassTypeInfo(TGadget::ClassInfo()), "Size")->PropType, TypeInfo<Integer>());
    EXPECT_EQ(GetPropInfo(gadget, "Missing"), nullptr);

    EXPECT_TRUE(IsPublishedProp(gadget, "PART"));
    EXPECT_FALSE(IsPublishedProp(TPart::ClassInfo(), "Size"));
    EXPECT_TRUE(PropIsType(gadget, "Shades", tkSet));
    EXPECT_EQ(PropType(gadget, "OnPing"), tkMethod);
    EXPECT_EQ(GetObjectPropClass(gadget, "Part"), TPart::ClassInfo());
    try {
        PropType(gadget, "Missing");
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Unknown property: 'Missing'");
    }
}

TEST_F(TypInfoTest, DefaultsStoredTestsAndIndexes) {
    EXPECT_EQ(GetPropInfo(gadget, "Size")->Default, 0);
    // The default is Dark, ordinal 1, although a new gadget starts with Light. Default is
    // information about the property and does not set the field.
    EXPECT_EQ(GetPropInfo(gadget, "Shade")->Default, 1);
    // Level follows Size's Default in the chain yet has none, so the modifier does not carry over.
    // NoDefault and NoIndex mark the absence.
    EXPECT_EQ(GetPropInfo(gadget, "Level")->Default, NoDefault);
    EXPECT_EQ(GetPropInfo(gadget, "Level")->Index, NoIndex);

    EXPECT_TRUE(IsStoredProp(gadget, "Size"));
    // Left was registered with a fixed false, Title with IsTitleStored, whose answer changes once
    // the text is set.
    EXPECT_FALSE(IsStoredProp(gadget, "Left"));
    EXPECT_FALSE(IsStoredProp(gadget, "Title"));
    gadget->Title = "set";
    EXPECT_TRUE(IsStoredProp(gadget, "Title"));

    SetOrdProp(gadget, "Left", 3);
    SetOrdProp(gadget, "Right", 4);
    EXPECT_EQ(gadget->Corners[0], 3);
    EXPECT_EQ(gadget->Corners[1], 4);
    EXPECT_EQ(GetOrdProp(gadget, "Right"), 4);
}

TEST_F(TypInfoTest, TypedAccessorsReadAndWriteEveryKind) {
    SetOrdProp(gadget, "Size", -7);
    SetOrdProp(gadget, "Level", 255);
    // Bit 40 lies beyond 32 bits, so a value cut down on its way would come back as 0.
    SetInt64Prop(gadget, "Serial", 1LL << 40);
    SetOrdProp(gadget, "Enabled", 1);
    SetOrdProp(gadget, "Letter", 'Z');
    SetOrdProp(gadget, "Glyph", 0x263A);
    SetEnumProp(gadget, "Shade", "striped");
    SetSetProp(gadget, "Shades", "[Light,Dark]");
    SetFloatProp(gadget, "Ratio", 0.5);
    SetFloatProp(gadget, "Weight", 2.25);
    // Currency counts ten-thousandths: 12.3456 is stored as 123456, exactly, and reads back as the
    // same double.
    SetFloatProp(gadget, "Price", 12.3456);
    SetStrProp(gadget, "Title", "héllo");
    // The string accessors convert between encodings: UTF-8 text goes into a WideString field,
    // UTF-16 text into an AnsiString one.
    SetStrProp(gadget, "Caption", "wide é");
    SetWideStrProp(gadget, "Code", u"ansi");
    EXPECT_EQ(gadget->Size, -7);
    EXPECT_EQ(gadget->Level, 255);
    EXPECT_EQ(gadget->Serial, 1LL << 40);
    EXPECT_TRUE(gadget->Enabled);
    EXPECT_EQ(gadget->Letter, 'Z');
    EXPECT_EQ(gadget->Glyph, u'\u263A');
    EXPECT_EQ(gadget->Shade, TShade::Striped);
    EXPECT_EQ(gadget->Shades, (TShades{TShade::Light, TShade::Dark}));
    EXPECT_EQ(gadget->Ratio, 0.5f);
    EXPECT_EQ(gadget->Price, Currency::FromScaled(123456));
    EXPECT_EQ(gadget->Caption, u"wide é");
    EXPECT_EQ(gadget->Code, AnsiString("ansi"));

    // A set read as an ordinal is its mask: Light sets bit 0 and Dark bit 1, which makes 3.
    EXPECT_EQ(GetOrdProp(gadget, "Shades"), 0b11);
    EXPECT_EQ(GetEnumProp(gadget, "Shade"), "Striped");
    EXPECT_EQ(GetEnumProp(gadget, "Enabled"), "True");
    EXPECT_EQ(GetSetProp(gadget, "Shades", true), "[Light,Dark]");
    EXPECT_EQ(GetFloatProp(gadget, "Price"), 12.3456);
    EXPECT_EQ(GetStrProp(gadget, "Caption"), "wide é");
    EXPECT_EQ(GetWideStrProp(gadget, "Title"), u"héllo");
    EXPECT_EQ(GetOrdProp(gadget, "Area"), 49);

    TPart* part = New<TPart>();
    SetObjectProp(gadget, "Part", part);
    EXPECT_EQ(GetObjectProp(gadget, "Part"), part);
    // A class passed along acts as a filter: the part is no TOtherPart, so null comes back and
    // nothing is raised.
    EXPECT_EQ(GetObjectProp(gadget, "Part", TOtherPart::ClassInfo()), nullptr);
    EXPECT_EQ(GetOrdProp(gadget, "Part"), reinterpret_cast<Int64>(part));
    // The gadget must let go before the part is freed, or its field would point to freed memory.
    SetObjectProp(gadget, "Part", nullptr);
    part->Free();

    InterfacePtr<IInterface> handle(New<TUnknown>());
    SetInterfaceProp(gadget, "Handle", handle);
    EXPECT_EQ(GetInterfaceProp(gadget, "Handle"), handle);
    SetVariantProp(gadget, "Extra", Variant(Integer{5}));
    EXPECT_EQ(GetVariantProp(gadget, "Extra").AsInteger(), 5);
}

TEST_F(TypInfoTest, InterfaceWriterAsksForThePropertysInterface) {
    auto* holder = New<TDispatchHolder>();
    InterfacePtr<IInterface> automated(New<TAutomated>());
    // The writer receives an IInterface and asks the object for IDispatch, the type of Target,
    // which TAutomated grants through GetInterface.
    SetInterfaceProp(holder, "Target", automated);
    EXPECT_TRUE(holder->Target);
    // TUnknown has no IDispatch. The request fails before anything is stored, so Target is still
    // set afterwards.
    EXPECT_THROW(SetInterfaceProp(holder, "Target", InterfacePtr<IInterface>(New<TUnknown>())), EInvalidCast);
    EXPECT_TRUE(holder->Target);
    EXPECT_EQ(GetPropValue(holder, "Target").VType(), varDispatch);
    SetInterfaceProp(holder, "Target", nullptr);
    EXPECT_FALSE(holder->Target);
    holder->Free();
}

TEST_F(TypInfoTest, ValuesThatDoNotFitRaiseAndStoreNothing) {
    auto* other = New<TOtherPart>();
    // Raises is compared with the exact class name, so an exception of a base or derived class
    // does not pass. What labels the case in a failure message.
    struct Case {
        const char* What;
        std::function<void()> Action;
        const char* Raises;
    };
    const std::vector<Case> cases = {
        {"byte beyond range", [&] { SetOrdProp(gadget, "Level", 256); }, "ERangeError"},
        {"enumeration beyond range", [&] { SetOrdProp(gadget, "Shade", 3); }, "ERangeError"},
        {"unknown enumeration name", [&] { SetEnumProp(gadget, "Shade", "Plaid"); }, "EPropertyConvertError"},
        {"unknown set member", [&] { SetSetProp(gadget, "Shades", "Dark,Plaid"); }, "EPropertyConvertError"},
        {"single overflow", [&] { SetFloatProp(gadget, "Ratio", 1e300); }, "EOverflow"},
        {"currency overflow", [&] { SetFloatProp(gadget, "Price", 1e300); }, "EOverflow"},
        {"object of another class", [&] { SetObjectProp(gadget, "Part", other); }, "EPropertyConvertError"},
        {"string accessor on an integer", [&] { SetStrProp(gadget, "Size", "1"); }, "EPropertyError"},
        {"ordinal accessor on a string", [&] { GetOrdProp(gadget, "Title"); }, "EPropertyError"},
        {"read-only property", [&] { SetOrdProp(gadget, "Area", 1); }, "EPropertyError"},
        {"unknown property", [&] { SetOrdProp(gadget, "Nope", 1); }, "EPropertyError"},
        {"no instance", [&] { GetOrdProp(nullptr, "Size"); }, "EPropertyError"},
        {"instance of another class",
         [&] { GetOrdProp(other, GetPropInfo(TGadget::ClassInfo(), "Size")); }, "EInvalidCast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Action();
            // Records the failure and goes on, so the remaining cases still run and other is freed
            // at the end.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), c.Raises) << e.Message();
        }
    }
    EXPECT_EQ(gadget->Level, 0);
    EXPECT_EQ(gadget->Shade, TShade::Light);
    EXPECT_TRUE(gadget->Shades.Empty());
    EXPECT_EQ(gadget->Ratio, 0);
    EXPECT_EQ(gadget->Price, Currency{});
    EXPECT_EQ(gadget->Part, nullptr);
    EXPECT_EQ(gadget->Size, 0);
    other->Free();
}

TEST_F(TypInfoTest, RegistrationRefusesDuplicatesAndTypesThatDoNotFit) {
    // Tint is taken already and names compare without case.
    EXPECT_THROW(Published<TLoose>().Property("TINT", &TLoose::GetCount), EPropertyError);
    // The record must suit what the getter returns: TDate is a floating-point type and TShade an
    // enumeration, while GetCount and Count are Integers.
    EXPECT_THROW(Published<TLoose>().Property("When", TypeInfoTDate(), &TLoose::GetCount), EPropertyError);
    EXPECT_THROW(Published<TLoose>().Property("Kind", TypeInfo<TShade>(), &TLoose::Count), EPropertyError);
    // A refused registration leaves no half-made entry behind; Tint is still the sole property.
    EXPECT_EQ(Names(GetPropList(TLoose::ClassInfo())), std::vector<std::string>{"Tint"});
    EXPECT_EQ(GetPropInfo(TLoose::ClassInfo(), "Tint")->PropType, TypeInfoTColor());
}

TEST_F(TypInfoTest, PublishedMethodsBindEventPropertiesByName) {
    // TFancyGadget publishes no method itself; the search goes on to TGadget, where Ping is.
    void* code = MethodAddress(TFancyGadget::ClassInfo(), "PING");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(MethodAddress(TGadget::ClassInfo(), "Pong"), nullptr);
    EXPECT_EQ(MethodName(TFancyGadget::ClassInfo(), code), "Ping");
    EXPECT_EQ(MethodName(TPart::ClassInfo(), code), "");

    // A second gadget receives the event, so that sender and receiver are different objects and
    // cannot be mixed up unnoticed.
    auto* handler = New<TGadget>();
    SetMethodProp(gadget, "OnPing", TMethod{code, handler});
    ASSERT_TRUE(gadget->OnPing.Assigned());
    gadget->OnPing(gadget);
    EXPECT_EQ(handler->Pinged, std::vector<TObject*>{gadget});
    EXPECT_EQ(GetMethodProp(gadget, "OnPing"), (TMethod{code, handler}));
    // The same code as binding the method in C++.
    EXPECT_EQ(TNotifyEvent::Bind<&TGadget::Ping>(handler).ToMethod().Code, code);

    // A method of another signature would be called with the wrong arguments.
    EXPECT_THROW(SetMethodProp(gadget, "OnPing", TMethod{MethodAddress(TGadget::ClassInfo(), "Rename"), handler}),
                 EPropertyConvertError);
    EXPECT_EQ(GetMethodProp(gadget, "OnPing").Code, code);
    SetMethodProp(gadget, "OnPing", TMethod{});
    EXPECT_FALSE(gadget->OnPing.Assigned());
    handler->Free();
}

TEST_F(TypInfoTest, EventTypesOfOneSignatureKeepTheirOwnNames) {
    PPropInfo shade = GetPropInfo(TPen::ClassInfo(), "OnShade");
    PPropInfo tint = GetPropInfo(TPen::ClassInfo(), "OnTint");
    EXPECT_EQ(shade->PropType, TypeInfo<TShadeEvent>());
    EXPECT_EQ(tint->PropType, TypeInfoTTintEvent());
    EXPECT_NE(tint->PropType, shade->PropType);
    EXPECT_EQ(tint->PropType->Name, "TTintEvent");
    EXPECT_EQ(tint->PropType->Kind, tkMethod);

    // A published method of the signature binds to either by name.
    auto* pen = New<TPen>();
    // Shaded was published once, without naming an event type; its signature decides, so it binds
    // to OnTint as it would to OnShade.
    SetMethodProp(pen, tint, TMethod{MethodAddress(TPen::ClassInfo(), "Shaded"), pen});
    pen->OnTint(pen, TShade::Striped);
    EXPECT_EQ(pen->Shades, std::vector<TShade>{TShade::Striped});
    // A method of another signature does not.
    EXPECT_THROW(SetMethodProp(pen, tint, TMethod{MethodAddress(TGadget::ClassInfo(), "Ping"), pen}),
                 EPropertyConvertError);
    pen->Free();

    // A record of another signature does not fit the C++ type.
    EXPECT_THROW(Published<TPen>().Property("OnPing", TypeInfo<TNotifyEvent>(), &TPen::OnTint, &TPen::OnTint),
                 EPropertyError);
}

TEST_F(TypInfoTest, GenericReaderGivesEachTypeItsVariantForm) {
    gadget->Level = 200;
    gadget->Enabled = true;
    gadget->Shade = TShade::Dark;
    gadget->Shades = {TShade::Dark, TShade::Striped};
    gadget->Ratio = 1.5f;
    gadget->Made = 45000.5;
    // The largest Int64 as ten-thousandths is 922337203685477.5807. A double carries about 16
    // digits, so a detour through one would spoil the last places.
    gadget->Price = Currency::FromScaled(9223372036854775807LL);
    gadget->Title = "t";
    gadget->Code = AnsiString("c");
    gadget->Caption = u"w";
    gadget->Letter = 'x';
    // A null Text skips the text check, as for the date, which is compared as a number after the
    // loop.
    struct Case {
        const char* Name;
        bool PreferStrings;
        TVarType Type;
        const char* Text;
    };
    // PreferStrings matters for enumerations and sets: Shade gives Dark or 1, and Shades gives its
    // names or 6, which is bit 1 plus bit 2. Letter stays a number even so, x being 120.
    for (const Case& c : std::vector<Case>{
             {"Size", true, varInteger, "0"},
             {"Level", true, varByte, "200"},
             {"Serial", true, varInt64, "0"},
             {"Letter", true, varByte, "120"},
             {"Enabled", false, varBoolean, "True"},
             {"Enabled", true, varUString, "True"},
             {"Shade", true, varUString, "Dark"},
             {"Shade", false, varInteger, "1"},
             {"Shades", true, varUString, "Dark,Striped"},
             {"Shades", false, varInt64, "6"},
             {"Ratio", true, varSingle, "1.5"},
             {"Made", true, varDate, nullptr},
             {"Price", true, varCurrency, "922337203685477.5807"},
             {"Title", true, varUString, "t"},
             {"Code", true, varString, "c"},
             {"Caption", true, varOleStr, "w"},
             {"Extra", true, varEmpty, ""},
             {"Part", true, VarObject(), nullptr},
             {"Handle", true, varUnknown, nullptr},
         }) {
        SCOPED_TRACE(c.Name);
        Variant v = GetPropValue(gadget, c.Name, c.PreferStrings);
        EXPECT_EQ(v.VType(), c.Type);
        if (c.Text != nullptr) {
            EXPECT_EQ(VarToStr(v), c.Text);
        }
    }
    EXPECT_EQ(GetPropValue(gadget, "Made").AsDateTime(), 45000.5);
    EXPECT_THROW(GetPropValue(gadget, "OnPing"), EPropertyConvertError);
    EXPECT_THROW(GetPropValue(gadget, "Nope"), EPropertyError);
}

TEST_F(TypInfoTest, GenericWriterConvertsNamesNumbersAndText) {
    // Text is taken as a name for enumerations and sets and parsed as a number for numeric types;
    // in the other direction the Integer 9 becomes the text 9 in Title.
    SetPropValue(gadget, "Shade", "striped");
    SetPropValue(gadget, "Shades", "[Light,Striped]");
    SetPropValue(gadget, "Enabled", "True");
    SetPropValue(gadget, "Size", "42");
    SetPropValue(gadget, "Level", Variant(Integer{7}));
    SetPropValue(gadget, "Price", "1.2345");
    SetPropValue(gadget, "Title", Variant(Integer{9}));
    SetPropValue(gadget, "Caption", "wide");
    SetPropValue(gadget, "Extra", Variant(2.5));
    EXPECT_EQ(gadget->Shade, TShade::Striped);
    EXPECT_EQ(gadget->Shades, (TShades{TShade::Light, TShade::Striped}));
    EXPECT_TRUE(gadget->Enabled);
    EXPECT_EQ(gadget->Size, 42);
    EXPECT_EQ(gadget->Level, 7);
    EXPECT_EQ(gadget->Price, Currency::FromScaled(12345));
    EXPECT_EQ(gadget->Title, "9");
    EXPECT_EQ(gadget->Caption, u"wide");
    EXPECT_EQ(gadget->Extra.AsDouble(), 2.5);

    SetPropValue(gadget, "Enabled", Variant(false));
    SetPropValue(gadget, "Shade", Variant(Integer{1}));
    EXPECT_FALSE(gadget->Enabled);
    EXPECT_EQ(gadget->Shade, TShade::Dark);

    // A value that does not convert, or does not fit, stores nothing.
    EXPECT_THROW(SetPropValue(gadget, "Size", "forty"), EVariantTypeCastError);
    // 300 converts to a number but exceeds Byte's 255, hence a range error and not a cast error as
    // for the word above.
    EXPECT_THROW(SetPropValue(gadget, "Level", Variant(Integer{300})), ERangeError);
    EXPECT_THROW(SetPropValue(gadget, "Shade", "Plaid"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(gadget, "Part", Variant(Int64{0x1234})), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(gadget, "OnPing", Variant(Integer{1})), EPropertyConvertError);
    EXPECT_EQ(gadget->Size, 42);
    EXPECT_EQ(gadget->Level, 7);
    EXPECT_EQ(gadget->Shade, TShade::Dark);
}

// An object travels as an object variant, which no number can pass for.
TEST_F(TypInfoTest, ObjectPropertiesTravelAsObjectVariants) {
    TPart* part = New<TPart>();
    auto* other = New<TOtherPart>();
    gadget->Part = part;
    Variant value = GetPropValue(gadget, "Part");
    EXPECT_TRUE(VarIsObject(value));
    EXPECT_EQ(VarToObject(value), part);
    EXPECT_FALSE(VarIsOrdinal(value));
    EXPECT_THROW(value.AsInt64(), EVariantTypeCastError);
    // The very address of part, but as a number, yields no object, so an integer cannot turn into
    // a pointer.
    EXPECT_EQ(VarToObject(Variant(reinterpret_cast<Int64>(part))), nullptr);
    EXPECT_TRUE(value == VarFromObject(part));

    // An object variant holding null clears the property, even with NullStrictConvert on, since it
    // is not the Null value.
    SetPropValue(gadget, "Part", VarFromObject(nullptr));
    EXPECT_EQ(gadget->Part, nullptr);
    SetPropValue(gadget, "Part", value);
    EXPECT_EQ(gadget->Part, part);
    EXPECT_THROW(SetPropValue(gadget, "Part", VarFromObject(other)), EPropertyConvertError);
    EXPECT_EQ(gadget->Part, part);
    gadget->Part = nullptr;
    other->Free();
    part->Free();
}

TEST_F(TypInfoTest, GenericWriterStoresEmptyValuesForNullOnlyWhileNullStrictConvertIsOff) {
    gadget->Size = 5;
    gadget->Title = "x";
    gadget->Shade = TShade::Dark;
    // The first half depends on the strict setting, so the test stops if another one left it off.
    ASSERT_TRUE(NullStrictConvert);
    EXPECT_THROW(SetPropValue(gadget, "Size", Null()), EVariantTypeCastError);
    EXPECT_THROW(SetPropValue(gadget, "Title", Null()), EVariantTypeCastError);
    EXPECT_EQ(gadget->Size, 5);
    EXPECT_EQ(gadget->Title, "x");

    {
        TNullStrictConvert off(false);
        // One property per kind: Null becomes 0, empty text, the enumerator with ordinal 0 or a
        // null object, depending on the type.
        for (const char* name : {"Size", "Title", "Shade", "Price", "Caption", "Part"})
            SetPropValue(gadget, name, Null());
    }
    EXPECT_EQ(gadget->Size, 0);
    EXPECT_EQ(gadget->Title, "");
    EXPECT_EQ(gadget->Shade, TShade::Light);
    EXPECT_EQ(gadget->Part, nullptr);
    // The guard has ended and strict conversion is on again, yet Unassigned is accepted for an
    // object property.
    SetPropValue(gadget, "Part", Unassigned());
    EXPECT_EQ(gadget->Part, nullptr);
}

namespace {

// Carries no data; it gives the registration an attribute on the class and one on a property, so
// that both kinds are present when type data is forgotten.
class TNoteAttribute : public TCustomAttribute {
    LUMO_CLASS(TNoteAttribute, TCustomAttribute)
};

// A class of a library that unloads.
class TLeavingPart : public TPersistent {
    LUMO_CLASS(TLeavingPart, TPersistent)
public:
    Integer Weight = 0;
    void Ping(TObject*) {}
};

// Has no run-once guard as PublishTestClasses does, because the test needs a second registration
// after forgetting the first.
void PublishLeavingPart() {
    Published<TLeavingPart>()
        .ClassAttribute<TNoteAttribute>()
        .Property("Weight", &TLeavingPart::Weight, &TLeavingPart::Weight)
        .Attribute<TNoteAttribute>()
        .Method<&TLeavingPart::Ping>("Ping");
}

}  // namespace

// The type data of classes whose library left goes; the class records, gone with the library, are
// not read. Here the record stays, so the test clears it as a fresh load of the library would.
TEST(ForgottenTypeData, GoesForTheClassesNamedAndTheirPublishedMethods) {
    // Published before the mark, so the list taken since then can hold TLeavingPart alone.
    PublishTestClasses();
    const Int64 mark = ClassTypeDataMark();
    PublishLeavingPart();
    EXPECT_EQ(ClassesTypedSince(mark), std::vector<TClass>{TLeavingPart::ClassInfo()});
    void* ping = MethodAddress(TLeavingPart::ClassInfo(), "Ping");
    ASSERT_NE(ping, nullptr);
    ForgetClassTypeData({TLeavingPart::ClassInfo()});
    EXPECT_TRUE(ClassesTypedSince(mark).empty());
    // The record still points to the forgotten type data. Without this reset the next registration
    // would find that stale pointer.
    TLeavingPart::ClassInfo()->TypeData = nullptr;
    EXPECT_NE(GetPropInfo(TPart::ClassInfo(), "Weight"), nullptr);  // not named: stays

    PublishLeavingPart();  // publishes afresh instead of twice
    EXPECT_EQ(MethodAddress(TLeavingPart::ClassInfo(), "Ping"), ping);
    EXPECT_EQ(MethodName(TLeavingPart::ClassInfo(), ping), "Ping");
    ForgetClassTypeData({TLeavingPart::ClassInfo()});
    TLeavingPart::ClassInfo()->TypeData = nullptr;
}
