#include "ListFixture.h"

namespace lumo::test {

void TPerson::Destroy() {
    FreeAndNil(FAddress);
    FreeAndNil(FChildren);
    FreeAndNil(FPicture);
    inherited::Destroy();
}

TAddress* TPerson::GetAddress() const {
    if (FAddress == nullptr) FAddress = New<TAddress>();
    return FAddress;
}

TCollection* TPerson::GetChildren() const {
    if (FChildren == nullptr) FChildren = New<TCollection>(TChild::ClassInfo());
    return FChildren;
}

TBitmap* TPerson::GetPicture() const {
    if (FPicture == nullptr) FPicture = New<TBitmap>();
    return FPicture;
}

TPerson* TPerson::Make(Integer Id, const String& Name) {
    auto* person = New<TPerson>();
    person->Id = Id;
    person->Name = Name;
    return person;
}

void PublishTestClasses() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TAddress>().Property("Street", &TAddress::Street, &TAddress::Street).Property("City", &TAddress::City, &TAddress::City);
    Published<TChild>().Property("Name", &TChild::Name, &TChild::Name).Property("Age", &TChild::Age, &TChild::Age);
    Published<TPerson>()
        .Property("Id", &TPerson::Id, &TPerson::Id)
        .Property("Name", &TPerson::Name, &TPerson::Name).Attribute<FieldSizeAttribute>(20)
        .Property("Note", &TPerson::Note, &TPerson::Note)
        .Property("Title", &TPerson::Title, &TPerson::Title).Attribute<FieldSizeAttribute>(24)
        .Property("Born", TypeInfoTDate(), &TPerson::Born, &TPerson::Born)
        .Property("Active", &TPerson::Active, &TPerson::Active)
        .Property("Shade", &TPerson::Shade, &TPerson::Shade)
        .Property("Shades", &TPerson::Shades, &TPerson::Shades)
        .Property("Colour", TypeInfoTColor(), &TPerson::Colour, &TPerson::Colour)
        .Property("Charset", TypeInfoTFontCharset(), &TPerson::Charset, &TPerson::Charset)
        .Property("Balance", &TPerson::Balance, &TPerson::Balance)
        .Property("Score", &TPerson::Score, &TPerson::Score)
        .Property("Small", &TPerson::Small, &TPerson::Small)
        .Property("Tiny", &TPerson::Tiny, &TPerson::Tiny)
        .Property("Big", &TPerson::Big, &TPerson::Big)
        .Property("Secret", &TPerson::Secret, &TPerson::Secret).Attribute<FieldInvisibleAttribute>()
        .Property("Extra", &TPerson::Extra, &TPerson::Extra)
        .Property("Area", &TPerson::GetArea)
        .Property("Address", &TPerson::GetAddress)
        .Property("Children", &TPerson::GetChildren)
        .Property("Agent", &TPerson::Agent, &TPerson::Agent)
        .Property("Picture", &TPerson::GetPicture, &TPerson::SetPicture);
}

void ListProviderTest::SetUp() {
    PublishTestClasses();
    FList = New<TObjectList>();
    for (Integer i = 0; i < 3; ++i) FList->Add(TPerson::Make(i + 1, "p" + std::to_string(i + 1)));
    FProvider = New<TPersonListProvider>(nullptr);
    FDataSet = New<TLumoDataSet>(nullptr);
    FDataSet->SetDataProvider(FProvider);
    FDataSet->SetDataInstance(FList);
}

void ListProviderTest::TearDown() {
    FreeAndNil(FDataSet);
    FreeAndNil(FProvider);
    FreeAndNil(FList);
}

}  // namespace lumo::test
