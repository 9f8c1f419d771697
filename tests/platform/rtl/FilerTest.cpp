/*
 * Checks component streaming both ways: look-alike component trees are written with
 * WriteDescendent, read back with ReadComponent, and their bytes compared with stored fixtures.
 * SetUpTestSuite publishes the properties and registers the classes before the FormFileTest cases
 * run, because the reader and writer work from that registration. FullyConfigured builds the
 * reference tree, Written and Read carry it through memory streams, and Binary and Text let a test
 * state a form as text. Roots go into Owned and are freed after the test, taking their children
 * with them. The closing part assembles a deeply nested collection stream by hand to test the
 * reader's nesting limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/Filer.h"

using namespace platform;

namespace {

// Look-alikes of the classes of the Free Pascal fixture generator (tests/platform/rtl/fpc), with
// the same published properties in the same order.
enum class TFixtureKind : Byte { fkNone, fkSmall, fkLarge };
LUMO_ENUM(TFixtureKind, fkNone, fkSmall, fkLarge)
enum class TFixtureOption : Byte { foRead, foWrite, foShare };
LUMO_ENUM(TFixtureOption, foRead, foWrite, foShare)
using TFixtureOptions = TSet<TFixtureOption>;
LUMO_SET(TFixtureOptions)

class TFixturePart : public TPersistent {
    LUMO_CLASS(TFixturePart, TPersistent)
public:
    Integer FWidth = 0;
    String FCaption;
};

class TFixtureItem : public TCollectionItem {
    LUMO_CLASS(TFixtureItem, TCollectionItem)
public:
    String FTitle;
    Integer FValue = 0;
};

class TFixtureInner : public TComponent {
    LUMO_CLASS(TFixtureInner, TComponent)
public:
    Integer FDepth = 0;
};

// Shared by the whole test program and appended to whenever a TFixtureComponent is loaded, so a
// test that checks it has to clear it before reading.
std::vector<String> loadedTrace;

class TFixtureComponent : public TComponent {
    LUMO_CLASS(TFixtureComponent, TComponent)
public:
    // FInner gets this component as its owner, while FPart and FItems have none. That difference
    // decides what Destroy has to free by hand.
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        FPart = New<TFixturePart>();
        FInner = New<TFixtureInner>(this);
        FInner->SetName("Inner");
        // GetChildren skips components with this mark. Without it Inner would be written twice,
        // once as a published property and once as a child object.
        FInner->SetSubComponent(true);
        FItems = New<TCollection>(TFixtureItem::ClassInfo());
    }
    // Frees just the two objects that have no owner. FInner is an owned component and goes with
    // the inherited Destroy, so freeing it here as well is not needed.
    void Destroy() override {
        FItems->Free();
        FPart->Free();
        inherited::Destroy();
    }

    void HandleChange(TObject*) { ++FChanges; }

    // The published properties; called once.
    static void Publish() {
        using C = TFixtureComponent;
        // The order of the Property calls matters, since it is the order in which values are
        // written and the fixtures are compared byte by byte. A property with a Default is left
        // out of the stream while it holds that value.
        Published<TFixturePart>()
            .Property("Width", &TFixturePart::FWidth, &TFixturePart::FWidth)
            .Default(0)
            .Property("Caption", &TFixturePart::FCaption, &TFixturePart::FCaption);
        Published<TFixtureItem>()
            .Property("Title", &TFixtureItem::FTitle, &TFixtureItem::FTitle)
            .Property("Value", &TFixtureItem::FValue, &TFixtureItem::FValue)
            .Default(0);
        Published<TFixtureInner>()
            .Property("Depth", &TFixtureInner::FDepth, &TFixtureInner::FDepth)
            .Default(0);
        // Big has no Default, so a new component still writes Big = 0, as the child Third shows in
        // the inherited form below, while Count at 0 is omitted. Inner has a getter and no setter:
        // its own properties can be streamed, but an assignment such as Inner = nil is refused as
        // read-only. HandleChange is published under its name because a stream stores an event as
        // the name of a method.
        Published<C>()
            .Property("Count", &C::FCount, &C::FCount)
            .Default(0)
            .Property("Small", &C::FSmall, &C::FSmall)
            .Default(0)
            .Property("Big", &C::FBig, &C::FBig)
            .Property("Ratio", &C::FRatio, &C::FRatio)
            .Property("Title", &C::FTitle, &C::FTitle)
            .Property("Active", &C::FActive, &C::FActive)
            .Default(true)
            .Property("Kind", &C::FKind, &C::FKind)
            .Default(TFixtureKind::fkNone)
            .Property("Options", &C::FOptions, &C::FOptions)
            .Default(TFixtureOptions{})
            .Property("Letter", &C::FLetter, &C::FLetter)
            .Default('a')
            .Property("Part", &C::FPart, &C::FPart)
            .Property("Inner", &C::FInner)
            .Property("Items", &C::FItems, &C::FItems)
            .Property("Link", &C::FLink, &C::FLink)
            .Property("OnChange", &C::FOnChange, &C::FOnChange)
            .Method<&C::HandleChange>("HandleChange");
        // The reader finds the class of an object by the name in the stream, so component classes
        // must be registered. TFixturePart and TFixtureItem need no entry: the part already exists
        // after Create, and the collection makes its items from the class it was given.
        RegisterClasses({TFixtureComponent::ClassInfo(), TFixtureInner::ClassInfo()});
    }

    Integer FCount = 0;
    ShortInt FSmall = 0;
    Int64 FBig = 0;
    Double FRatio = 0;
    String FTitle;
    // Must agree with Default(true) in Publish. A value equal to the default is not in the stream,
    // so a newly created component has to hold it already; the same goes for FLetter and 'a'.
    Boolean FActive = true;
    TFixtureKind FKind = TFixtureKind::fkNone;
    TFixtureOptions FOptions;
    AnsiChar FLetter = 'a';
    TFixturePart* FPart = nullptr;
    TFixtureInner* FInner = nullptr;
    TCollection* FItems = nullptr;
    // A plain reference that Destroy leaves alone. The stream holds the name of the target, which
    // the reader turns back into a pointer.
    TComponent* FLink = nullptr;
    TNotifyEvent FOnChange;
    // FLines and FStorage are not published; DefineProperties streams them under the names Strings
    // and Storage.
    std::vector<String> FLines;
    TBytes FStorage;
    Integer FChanges = 0;

protected:
    // Serves reading and writing alike: the filer picks the reader or the writer callback, and the
    // last argument tells a writer whether there is anything to write.
    void DefineProperties(TFiler* Filer) override {
        inherited::DefineProperties(Filer);
        // Like a string list: with an ancestor, only lines that differ from its lines are data.
        auto* ancestor = dynamic_cast<TFixtureComponent*>(Filer->GetAncestor());
        // The comparison covers the whole list. With ancestor lines "a,b" and "1,2" and a third
        // line "3,4" added here, all three lines are written, not just the new one.
        bool hasLines = ancestor != nullptr ? FLines != ancestor->FLines : !FLines.empty();
        Filer->DefineProperty(
            "Strings", [this](TReader* reader) { ReadLines(reader); },
            [this](TWriter* writer) { WriteLines(writer); }, hasLines);
        // Unlike the lines, the bytes are not compared with the ancestor. Any non-empty storage is
        // written, which is why Storage appears in the inherited form below although both trees
        // hold the same bytes.
        Filer->DefineBinaryProperty(
            "Storage",
            [this](TStream* stream) {
                // The stream passed in holds this property's data, so its size is the length to
                // read. The array must be resized first because ReadBuffer fills memory that
                // already exists.
                FStorage.resize(static_cast<std::size_t>(stream->GetSize()));
                stream->ReadBuffer(FStorage.data(), static_cast<NativeInt>(FStorage.size()));
            },
            [this](TStream* stream) {
                stream->WriteBuffer(FStorage.data(), static_cast<NativeInt>(FStorage.size()));
            },
            !FStorage.empty());
    }
    // Reports the owned components in index order, and that order becomes the order of the child
    // objects in the stream. The second parameter is not used.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (Integer i = 0; i < GetComponentCount(); ++i)
            if (!GetComponents(i)->GetComponentStyle().Contains(csSubComponent)) Proc(GetComponents(i));
    }
    void Loaded() override {
        // The state is taken before the inherited Loaded, which ends the loading state. Taken
        // afterwards, the trace would miss " loading".
        TComponentState state = GetComponentState();
        loadedTrace.push_back(GetName() + (state.Contains(csLoading) ? " loading" : "") +
                              (state.Contains(csReading) ? " reading" : "") + (FLink ? " linked" : ""));
        inherited::Loaded();
    }

private:
    void ReadLines(TReader* reader) {
        reader->ReadListBegin();
        // The lines from the stream replace those already present. A rebuilt descendant starts
        // with the two ancestor lines and reads three, and must end with three, not five.
        FLines.clear();
        while (!reader->EndOfList())
            FLines.push_back(reader->ReadString());
        reader->ReadListEnd();
    }
    // No count is written. The list markers bound the strings, and ReadLines relies on the end
    // marker to stop, so an empty list works too.
    void WriteLines(TWriter* writer) {
        writer->WriteListBegin();
        for (const String& line : FLines)
            writer->WriteString(line);
        writer->WriteListEnd();
    }
};

// A container that owns the components it holds, as a frame does, and puts a child read from an
// inherited form where the form says.
class TFixtureBox : public TFixtureComponent {
    LUMO_CLASS(TFixtureBox, TFixtureComponent)
public:
    // Logs the name and requested position of each SetChildOrder call, in call order.
    std::vector<std::pair<String, Integer>> FOrders;

protected:
    // Makes this box the owner of children read inside it. They are then found through the box and
    // not through the root, so two containers could hold children of the same name.
    TComponent* GetChildOwner() override { return this; }
    // Reached for a child that carries a position in the stream, such as Hinge [0]. The box then
    // holds Inner, Lid and Hinge, and moving Hinge to index 0 puts it before both.
    void SetChildOrder(TComponent* Child, Integer Order) override {
        FOrders.emplace_back(Child->GetName(), Order);
        Child->SetComponentIndex(Order);
    }
};

class FormFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static initializer runs once per process, so setting up the suite again does not
        // publish the properties a second time. TFixtureBox publishes nothing of its own and is
        // just registered.
        static bool published = (TFixtureComponent::Publish(), RegisterClass(TFixtureBox::ClassInfo()), true);
        (void)published;
    }
    // Frees the roots, including those made by a test that failed halfway, because a failed
    // assertion returns from the test body but still leads here.
    void TearDown() override {
        for (TComponent* component : Owned)
            component->Free();
    }

    template <class T = TFixtureComponent> T* Make(TComponent* owner, const char* name) {
        T* component = New<T>(owner);
        component->SetName(name);
        // A component with an owner is freed by that owner; listing it here too would free it
        // twice.
        if (owner == nullptr) Owned.push_back(component);
        return component;
    }

    // The tree that the fixture generator writes as components.bin.
    TFixtureComponent* FullyConfigured() {
        TFixtureComponent* root = Make(nullptr, "Root");
        // The numbers are spread over several integer sizes: -5 fits in one byte, -200 needs two,
        // 100000 and 40000 are beyond signed 16 bits, and 5000000000 is beyond 32 bits.
        root->FCount = 100000;
        root->FSmall = -5;
        root->FBig = 5000000000;
        root->FRatio = 2.5;
        root->FTitle = "It's a title";
        root->FActive = false;
        root->FKind = TFixtureKind::fkLarge;
        root->FOptions = {TFixtureOption::foRead, TFixtureOption::foShare};
        root->FLetter = 'z';
        root->FPart->FWidth = 300;
        root->FPart->FCaption = "part";
        root->FInner->FDepth = 3;
        auto* one = static_cast<TFixtureItem*>(root->FItems->Add());
        one->FTitle = "one";
        one->FValue = 1;
        static_cast<TFixtureItem*>(root->FItems->Add())->FTitle = "two";
        root->FOnChange = TNotifyEvent::Bind<&TFixtureComponent::HandleChange>(root);
        root->FLines = {"a,b", "1,2"};
        root->FStorage = {0x0A, 0, 0, 0, 'a', ',', 'b', 0x0D, 0x0A, '1', ',', '2', 0x0D, 0x0A};
        // First comes before Second in the stream but links to it, so reading has to cope with a
        // reference to a component that does not exist yet.
        TFixtureComponent* first = Make(root, "First");
        first->FCount = -200;
        // 300 characters are more than the 255 that a one-byte length can express, so this title
        // needs the long string form.
        first->FTitle = String(300, 'x');
        TFixtureComponent* second = Make(root, "Second");
        second->FCount = 40000;
        second->FRatio = -0.125;
        first->FLink = second;
        root->FLink = first;
        return root;
    }

    // Opened in binary mode so that line-end bytes arrive unchanged. A file that cannot be opened
    // yields an empty array.
    static TBytes Fixture(const char* name) {
        std::ifstream in(String(LUMO_TEST_DATA_DIR) + "/forms/" + name, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(in), {});
    }

    // With no ancestor the whole tree is written; with one, its values are left out where they
    // agree.
    static TBytes Written(TComponent* root, TComponent* ancestor = nullptr) {
        TMemoryStream* stream = New<TMemoryStream>();
        WriteDescendent(stream, root, ancestor);
        TBytes bytes(static_cast<std::size_t>(stream->GetSize()));
        // Writing leaves the position at the end, so the stream is rewound before its content is
        // copied out.
        stream->SetPosition(0);
        stream->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
        stream->Free();
        return bytes;
    }

    // Reads bytes into Instance (or a new root, which the test then owns).
    TFixtureComponent* Read(const TBytes& bytes, TComponent* instance = nullptr) {
        // Held by an owning handle because ReadComponent throws in several tests, and the stream
        // must be freed then as well.
        auto stream = MakeOwned<TMemoryStream>();
        stream->WriteBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
        stream->SetPosition(0);
        TComponent* result = ReadComponent(stream.get(), instance);
        // A given instance already belongs to someone, usually Owned through Make, so just a newly
        // created root is added. Nothing is added when the read throws.
        if (instance == nullptr) Owned.push_back(result);
        return As<TFixtureComponent>(result);
    }

    // Turns form text into the binary stream that Read expects, so a test can show its input in
    // readable form.
    static TBytes Binary(const String& text) {
        TStringStream* input = New<TStringStream>(text);
        TMemoryStream* output = New<TMemoryStream>();
        ObjectTextToBinary(input, output);
        TBytes bytes(static_cast<std::size_t>(output->GetSize()));
        output->SetPosition(0);
        output->ReadBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
        input->Free();
        output->Free();
        return bytes;
    }

    static String Text(const TBytes& binary) {
        TBytesStream* input = New<TBytesStream>(binary);
        TStringStream* output = New<TStringStream>(String());
        ObjectBinaryToText(input, output);
        String text = output->GetDataString();
        input->Free();
        output->Free();
        return text;
    }

    // Holds roots only. Their order does not matter, since the trees do not refer to one another.
    std::vector<TComponent*> Owned;
};

} // namespace

TEST_F(FormFileTest, WritesTheStreamFreePascalWritesForTheSameComponents) {
    EXPECT_EQ(Written(FullyConfigured()), Fixture("components.bin"));
    // An untouched component pins down which properties are omitted at their defaults and which
    // are written regardless.
    EXPECT_EQ(Written(Make(nullptr, "Plain")), Fixture("defaults.bin"));
}

TEST_F(FormFileTest, ReadsTheFreePascalStreamIntoComponents) {
    TFixtureComponent* root = Read(Fixture("components.bin"));
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(root->FCount, 100000);
    EXPECT_EQ(root->FSmall, -5);
    EXPECT_EQ(root->FBig, 5000000000);
    EXPECT_EQ(root->FRatio, 2.5);
    EXPECT_EQ(root->FTitle, "It's a title");
    EXPECT_FALSE(root->FActive);
    EXPECT_EQ(root->FKind, TFixtureKind::fkLarge);
    EXPECT_EQ(root->FOptions, (TFixtureOptions{TFixtureOption::foRead, TFixtureOption::foShare}));
    EXPECT_EQ(root->FLetter, 'z');
    EXPECT_EQ(root->FPart->FWidth, 300);
    EXPECT_EQ(root->FPart->FCaption, "part");
    EXPECT_EQ(root->FInner->FDepth, 3);
    ASSERT_EQ(root->FItems->GetCount(), 2);
    EXPECT_EQ(static_cast<TFixtureItem*>(root->FItems->GetItems(0))->FValue, 1);
    EXPECT_EQ(static_cast<TFixtureItem*>(root->FItems->GetItems(1))->FTitle, "two");
    EXPECT_EQ(root->FLines, (std::vector<String>{"a,b", "1,2"}));
    EXPECT_EQ(root->FStorage.size(), 14u);

    auto* first = As<TFixtureComponent>(root->FindComponent("First"));
    auto* second = As<TFixtureComponent>(root->FindComponent("Second"));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->FTitle, String(300, 'x'));
    EXPECT_EQ(second->FRatio, -0.125);
    // References are resolved by name, also to a component read later.
    EXPECT_EQ(root->FLink, first);
    EXPECT_EQ(first->FLink, second);
    // The event is bound to the root's published method of that name.
    ASSERT_TRUE(root->FOnChange.Assigned());
    // Calling the event must reach HandleChange on this very root, which raises FChanges from 0 to
    // 1.
    root->FOnChange(root);
    EXPECT_EQ(root->FChanges, 1);

    // Writing the tree again must give the same bytes, which also covers values and orderings not
    // checked one by one above.
    EXPECT_EQ(Written(root), Fixture("components.bin"));
}

TEST_F(FormFileTest, LoadedRunsOnceTheTreeIsCompleteWhileOnlyLoading) {
    loadedTrace.clear();
    TFixtureComponent* root = Read(Fixture("components.bin"));
    // The root is reported before its children. " linked" on First shows that references are
    // resolved before Loaded runs, even one to a later component, and the absence of " reading"
    // shows that reading was over by then. Second has no link. Inner does not appear because its
    // class does not record itself.
    EXPECT_EQ(loadedTrace,
              (std::vector<String>{"Root loading linked", "First loading linked", "Second loading"}));
    for (TComponent* c : std::vector<TComponent*>{root, root->FindComponent("First"), root->FInner}) {
        EXPECT_FALSE(c->GetComponentState().Contains(csLoading)) << c->GetName();
        EXPECT_FALSE(c->GetComponentState().Contains(csReading)) << c->GetName();
    }
}

TEST_F(FormFileTest, ReadsIntoAGivenRootAndKeepsWhatTheStreamLeavesOut) {
    // The name is replaced by the one in the stream, while FTitle survives because the stream does
    // not mention it.
    TFixtureComponent* root = Make(nullptr, "Existing");
    root->FTitle = "kept";
    Read(Binary("object Renamed: TFixtureComponent\n  Count = 7\n  object Child: TFixtureComponent\n  "
                "end\nend\n"),
         root);
    EXPECT_EQ(root->GetName(), "Renamed");
    EXPECT_EQ(root->FCount, 7);
    EXPECT_EQ(root->FTitle, "kept");
    EXPECT_NE(root->FindComponent("Child"), nullptr);
}

TEST_F(FormFileTest, InheritedFormsWriteOnlyWhatDiffersFromTheAncestor) {
    // Two separately built but equal trees, so the four changes that follow are the only
    // differences the writer can find.
    TFixtureComponent* ancestor = FullyConfigured();
    TFixtureComponent* derived = FullyConfigured();
    derived->FCount = 5;
    derived->FLines.push_back("3,4");
    As<TFixtureComponent>(derived->FindComponent("Second"))->FTitle = "changed";
    Make(derived, "Third");
    TBytes stream = Written(derived, ancestor);
    // First is unchanged and still appears, as an empty inherited block. Third has no counterpart
    // in the ancestor, so it is a full object, and [2] is its place after First (0) and Second
    // (1).
    EXPECT_EQ(Text(stream), R"(inherited Root: TFixtureComponent
  Count = 5
  Strings = (
    'a,b'
    '1,2'
    '3,4')
  Storage = {
    0A000000612C620D0A312C320D0A}
  inherited First: TFixtureComponent
  end
  inherited Second: TFixtureComponent
    Title = 'changed'
  end
  object Third: TFixtureComponent [2]
    Big = 0
    Items = <>
  end
end
)");

    // Read over a fresh instance of the ancestor form, as a descendant form is built.
    TFixtureComponent* rebuilt = FullyConfigured();
    Read(stream, rebuilt);
    EXPECT_EQ(rebuilt->FCount, 5);
    EXPECT_EQ(rebuilt->FLines.size(), 3u);
    EXPECT_EQ(As<TFixtureComponent>(rebuilt->FindComponent("Second"))->FTitle, "changed");
    EXPECT_NE(rebuilt->FindComponent("Third"), nullptr);
    // The title equals the ancestor's and is not in the stream, so it can only come from the
    // instance that was read over.
    EXPECT_EQ(rebuilt->FTitle, "It's a title");
}

TEST_F(FormFileTest, AContainerOwnsTheChildrenReadIntoItAndPlacesThemInOrder) {
    // Both links point forward: Box.Lid is a dotted path into a container read later, and Lid
    // names Second, which lies outside its own container. Hinge carries a position and Lid does
    // not.
    TFixtureComponent* root = Read(Binary(R"(object Root: TFixtureComponent
  Link = Box.Lid
  object Box: TFixtureBox
    object Lid: TFixtureComponent
      Link = Second
    end
    object Hinge: TFixtureComponent [0]
      Count = 7
    end
  end
  object Second: TFixtureComponent
  end
end
)"));
    auto* box = As<TFixtureBox>(root->FindComponent("Box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOwner(), root);
    // The root does not own Lid, so a search among the root's components must fail.
    EXPECT_EQ(root->FindComponent("Lid"), nullptr);
    auto* lid = As<TFixtureComponent>(box->FindComponent("Lid"));
    auto* hinge = As<TFixtureComponent>(box->FindComponent("Hinge"));
    ASSERT_NE(lid, nullptr);
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->FCount, 7);
    // References reach into the container and out of it.
    EXPECT_EQ(root->FLink, lid);
    EXPECT_EQ(lid->FLink, root->FindComponent("Second"));
    // The position from the stream went to the container.
    EXPECT_EQ(box->FOrders, (std::vector<std::pair<String, Integer>>{{"Hinge", 0}}));
    EXPECT_EQ(box->GetComponents(0), hinge);

    // Written back, the children stay inside their container and come back owned by it.
    TFixtureComponent* again = Read(Written(root));
    auto* boxAgain = As<TFixtureBox>(again->FindComponent("Box"));
    ASSERT_NE(boxAgain, nullptr);
    EXPECT_EQ(again->FLink, boxAgain->FindComponent("Lid"));
    EXPECT_NE(boxAgain->FindComponent("Hinge"), nullptr);
    EXPECT_EQ(again->FindComponent("Hinge"), nullptr);
}

TEST_F(FormFileTest, BadInputRaisesTheReadErrorAndFreesWhatWasBuilt) {
    struct Case {
        // The body lands inside the component Failing. The message needs to be just a part of the
        // error text, so some cases check the property path and others the reason.
        const char* body; // of a component read after another one was made
        const char* message;
    };
    for (const Case& c :
         {Case{"Nonsense = 1", "Error reading Failing.Nonsense: Property Nonsense does not exist"},
          Case{"Count = 'text'", "Error reading Failing.Count: Invalid property value"},
          Case{"Kind = fkHuge", "fkHuge"}, Case{"Options = [foRead, foAll]", "foAll"},
          Case{"OnChange = Missing", "Method Missing not found"}, Case{"Inner = nil", "read-only"},
          Case{"Count.Value = 1", "Invalid property path"}, Case{"Part.Nothing = 1", "Failing.Part.Nothing"},
          Case{"object Child: TFixtureComponent Count = 'x' end", "Child.Count"},
          Case{"inherited Missing: TFixtureComponent end", "Ancestor for 'Missing' not found"}}) {
        // Before is complete when Failing breaks off, so the clean-up has to remove a finished
        // component as well as the one being read.
        TBytes stream = Binary("object Root: TFixtureComponent\n  object Before: TFixtureComponent\n  end\n"
                               "  object Failing: TFixtureComponent\n    " +
                               String(c.body) + "\n  end\nend\n");
        // Into a new root: nothing survives (the sanitizer build checks for leaks).
        try {
            Read(stream);
            ADD_FAILURE() << c.body << ": no error";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.message), String::npos) << e.Message();
        }
        // Into a given root: the components made by the read are gone, the root is no longer loading.
        TFixtureComponent* root = Make(nullptr, "Given");
        EXPECT_THROW(Read(stream, root), EReadError) << c.body;
        EXPECT_EQ(root->GetComponentCount(), 1) << c.body; // its sub-component only
        EXPECT_FALSE(root->GetComponentState().Contains(csLoading));
    }
    EXPECT_THROW(Read(Binary("object Root: TNoSuchClass\nend\n")), EClassNotFound);
    EXPECT_THROW(Read(Binary("object Root: TFixtureComponent\n  object X: TNoSuchClass\n  end\nend\n")),
                 EClassNotFound);

    TBytes good = Fixture("components.bin");
    // Covers each shorter length from the empty stream up to one byte less than the full one.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(Read(TBytes(good.begin(), good.begin() + length)), EFilerError) << length;
}

// Free Pascal's own text conversion, run on streams written here: it reads the flags, child
// positions and wide strings that its writer does not produce for the look-alike classes.
TEST_F(FormFileTest, FreePascalReadsWhatIsWrittenHere) {
    if (std::system("command -v fpc >/dev/null") != 0) GTEST_SKIP() << "fpc is not installed";
    String dir = (std::filesystem::temp_directory_path() / "lumo-fpc-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so dir names the new directory from here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    String source = String(LUMO_TEST_DATA_DIR) + "/../platform/rtl/fpc/objtext.pas";
    // The -FE option puts the built program into the temporary directory, where the lambda below
    // starts it.
    ASSERT_EQ(std::system(("fpc -v0 -FE" + dir + " " + source + " >/dev/null").c_str()), 0);
    auto freePascalText = [&](const TBytes& binary) {
        String file = dir + "/form.bin";
        // The temporary ofstream is destroyed at the end of this statement, which flushes and
        // closes the file before the program opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(binary.data()),
                                                    static_cast<std::streamsize>(binary.size()));
        String text;
        FILE* pipe = popen((dir + "/objtext " + file).c_str(), "r");
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << text;
        return text;
    };

    TFixtureComponent* ancestor = FullyConfigured();
    TFixtureComponent* derived = FullyConfigured();
    // UTF-8 for "Grün Ж". The two letters outside ASCII are U+00FC and U+0416, which the text
    // shows as #252 and #1046.
    derived->FTitle = "Gr\xC3\xBCn \xD0\x96";
    Make(derived, "Third");
    String text = freePascalText(Written(derived, ancestor));
    // Free Pascal prints the child position without a space, as in TFixtureComponent[2], whereas
    // the conversion here writes one before the bracket.
    for (const char* line : {"inherited Root: TFixtureComponent\n", "  Title = 'Gr'#252'n '#1046\n",
                             "  inherited First: TFixtureComponent\n", "  object Third: TFixtureComponent[2]\n"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    std::filesystem::remove_all(dir);
}

namespace {

// A collection whose items hold collections of their own, as field definitions hold child
// definitions.
class TTreeItem : public TCollectionItem {
    LUMO_CLASS(TTreeItem, TCollectionItem)
public:
    void Create(TCollection* Collection) override {
        inherited::Create(Collection);
        // The new collection is empty, so creating an item does not create further items and the
        // recursion of the types ends here.
        FChildren = New<TCollection>(TTreeItem::ClassInfo());
    }
    void Destroy() override {
        FreeAndNil(FChildren);
        inherited::Destroy();
    }
    TCollection* FChildren = nullptr;
};

class TTreeComponent : public TComponent {
    LUMO_CLASS(TTreeComponent, TComponent)
public:
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        FItems = New<TCollection>(TTreeItem::ClassInfo());
    }
    void Destroy() override {
        FItems->Free();
        inherited::Destroy();
    }
    TCollection* FItems = nullptr;
};

// A single length byte precedes the text, so it suits texts of up to 255 characters.
String ShortString(const String& Text) { return String(1, static_cast<char>(Text.size())) + Text; }

// A binary form stream whose Items nest Depth levels of Children.
TBytes NestedCollections(Integer Depth) {
    // The signature comes first, then the class name, the component name and the name of the first
    // property, whose value follows.
    String bytes = "TPF0" + ShortString("TTreeComponent") + ShortString("Tree") + ShortString("Items");
    // Each round opens a collection, opens its one item and names the item's property, leaving
    // that property's value to the next round. With Depth 1, Items holds one item whose Children
    // is the empty collection added below.
    for (Integer level = 0; level < Depth; ++level)
        bytes += String(1, vaCollection) + String(1, vaList) + ShortString("Children");
    bytes += String(1, vaCollection) + String(1, vaNull);  // the innermost collection is empty
    // Two end marks per level, closing the item's properties and then the collection around it.
    for (Integer level = 0; level < Depth; ++level) bytes += String(2, vaNull);  // item, collection
    bytes += String(2, vaNull);  // properties, children of the component
    return TBytes(bytes.begin(), bytes.end());
}

}  // namespace

TEST(FormFileNesting, CollectionsInsideCollectionsCountAsNestingLevels) {
    static bool published = (Published<TTreeItem>().Property("Children", &TTreeItem::FChildren, &TTreeItem::FChildren),
                             Published<TTreeComponent>().Property("Items", &TTreeComponent::FItems, &TTreeComponent::FItems),
                             RegisterClass(TTreeComponent::ClassInfo()), true);
    (void)published;
    auto read = [](Integer Depth) {
        TBytes bytes = NestedCollections(Depth);
        auto stream = MakeOwned<TMemoryStream>();
        stream->WriteBuffer(bytes.data(), static_cast<NativeInt>(bytes.size()));
        stream->SetPosition(0);
        return TOwned<TComponent>(ReadComponent(stream.get()));
    };
    auto tree = read(20);
    auto* deepest = static_cast<TTreeComponent*>(tree.get())->FItems;
    // Items is the first of 20 non-empty collections. Nineteen steps lead to the last of them,
    // whose single item holds the empty innermost one, hence the count of 1.
    for (Integer level = 1; level < 20; ++level) deepest = static_cast<TTreeItem*>(deepest->GetItems(0))->FChildren;
    EXPECT_EQ(deepest->GetCount(), 1);
    EXPECT_THROW(static_cast<void>(read(10000)), EReadError);  // refused, not a stack overflow
}
