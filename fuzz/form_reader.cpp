// Feeds arbitrary bytes to the form-file readers. A binary form stream (it starts with the
// signature) goes to ObjectBinaryToText and is read as components; anything else goes to the text
// parser, and what that makes is read as components too. Errors are expected; crashes, leaks and
// reads past a buffer are what the fuzzer looks for.
#include <cstring>

#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/Filer.h"

using namespace platform;

namespace {

enum class TFuzzKind : Byte { fkOne, fkTwo };
LUMO_ENUM(TFuzzKind, fkOne, fkTwo)
using TFuzzKinds = TSet<TFuzzKind>;
LUMO_SET(TFuzzKinds)

class TFuzzPart : public TPersistent {
    LUMO_CLASS(TFuzzPart, TPersistent)
public:
    // Published as Width and reached directly, without a getter or setter.
    Integer FWidth = 0;
};

// Items hold collections of their own, as field definitions hold child definitions.
class TFuzzItem : public TCollectionItem {
    LUMO_CLASS(TFuzzItem, TCollectionItem)
public:
    // Each item gets a collection of its own class, so the input can nest items to any depth. The
    // new collection starts empty, so creating an item does not recurse.
    void Create(TCollection* Collection) override {
        inherited::Create(Collection);
        FChildren = New<TCollection>(TFuzzItem::ClassInfo());
    }
    void Destroy() override {
        FreeAndNil(FChildren);
        inherited::Destroy();
    }
    String FTitle;
    // Owned by the item: made in Create, released in Destroy.
    TCollection* FChildren = nullptr;
};

// One property of each kind that form files carry, and a defined list and binary property.
class TFuzzComponent : public TComponent {
    LUMO_CLASS(TFuzzComponent, TComponent)
public:
    // The part and the collection are made up front so that nested values in the input have
    // objects to be read into.
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        FPart = New<TFuzzPart>();
        FItems = New<TCollection>(TFuzzItem::ClassInfo());
    }
    // Frees the two objects made in Create. FLink is left alone because it merely refers to a
    // component and does not own it.
    void Destroy() override {
        FItems->Free();
        FPart->Free();
        inherited::Destroy();
    }
    // Does nothing; it exists so that an OnChange value in the input can name a published method.
    void Handle(TObject*) {}

    // Registers the properties of all three classes, then the component class itself, so that a
    // reader can find it by the name in the stream. Each property passes the same field twice, for
    // reading and for writing, so values are stored without a setter in between.
    static void Publish() {
        using C = TFuzzComponent;
        Published<TFuzzPart>().Property("Width", &TFuzzPart::FWidth, &TFuzzPart::FWidth);
        Published<TFuzzItem>()
            .Property("Title", &TFuzzItem::FTitle, &TFuzzItem::FTitle)
            .Property("Children", &TFuzzItem::FChildren, &TFuzzItem::FChildren);
        Published<C>()
            .Property("Count", &C::FCount, &C::FCount)
            .Property("Big", &C::FBig, &C::FBig)
            .Property("Ratio", &C::FRatio, &C::FRatio)
            .Property("Title", &C::FTitle, &C::FTitle)
            .Property("Wide", &C::FWide, &C::FWide)
            .Property("Active", &C::FActive, &C::FActive)
            .Property("Kind", &C::FKind, &C::FKind)
            .Property("Kinds", &C::FKinds, &C::FKinds)
            .Property("Letter", &C::FLetter, &C::FLetter)
            .Property("Part", &C::FPart, &C::FPart)
            .Property("Items", &C::FItems, &C::FItems)
            .Property("Link", &C::FLink, &C::FLink)
            .Property("OnChange", &C::FOnChange, &C::FOnChange)
            .Method<&C::Handle>("Handle");
        RegisterClass(C::ClassInfo());
    }

    Integer FCount = 0;
    Int64 FBig = 0;
    Double FRatio = 0;
    String FTitle;
    WideString FWide;
    Boolean FActive = false;
    TFuzzKind FKind = TFuzzKind::fkOne;
    TFuzzKinds FKinds;
    Char FLetter = 0;
    TFuzzPart* FPart = nullptr;
    TCollection* FItems = nullptr;
    TComponent* FLink = nullptr;
    TNotifyEvent FOnChange;

protected:
    // Both properties can be read but have no writer, and the false says there is nothing to
    // write.
    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(
            "Strings",
            [](TReader* reader) {
                reader->ReadListBegin();
                // The strings are read to move past them and then dropped. The end is tested
                // before each read, so an empty list reads nothing.
                while (!reader->EndOfList())
                    reader->ReadString();
                reader->ReadListEnd();
            },
            nullptr, false);
        Filer->DefineBinaryProperty(
            "Storage", [](TStream*) {}, nullptr, false);
    }
    // Passes on each owned component in index order; the root parameter is ignored.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (Integer i = 0; i < GetComponentCount(); ++i)
            Proc(GetComponents(i));
    }
};

// Copies the bytes into a new stream that the caller must free. Writing leaves the position at the
// end, so it is set back to 0 for the reader.
TMemoryStream* StreamOf(const uint8_t* data, size_t size) {
    TMemoryStream* stream = New<TMemoryStream>();
    stream->WriteBuffer(data, static_cast<NativeInt>(size));
    stream->SetPosition(0);
    return stream;
}

// Both streams are freed after the try block, so a reader that raises an Exception halfway still
// releases them.
void Run(const uint8_t* data, size_t size) {
    TMemoryStream* input = StreamOf(data, size);
    TMemoryStream* output = New<TMemoryStream>();
    try {
        // The size test comes first so that memcmp does not read past a short input; the three
        // bytes TPF, for instance, go to the text parser.
        bool binary = size >= 4 && std::memcmp(data, "TPF0", 4) == 0;
        if (binary) {
            ObjectBinaryToText(input, output);
            // The conversion has moved the input forward, so it is rewound before the same bytes
            // are read as a component. The text made in output is not used further.
            input->SetPosition(0);
            ReadComponent(input)->Free();
        } else {
            ObjectTextToBinary(input, output);
            // Here the component is read from the converted result, so it is output that needs
            // rewinding.
            output->SetPosition(0);
            ReadComponent(output)->Free();
        }
    } catch (const Exception&) {
    }
    input->Free();
    output->Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs Publish on the first call and not again, before any input is
    // read; the comma expression supplies the true.
    static bool published = (TFuzzComponent::Publish(), true);
    (void)published;
    Run(data, size);
    return 0;
}
