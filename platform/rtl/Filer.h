// Form files: the binary form-file format ("TPF0"), its readers and writers, and its text form.
#pragma once

#include <functional>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Persistent.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

// Errors of the text form, with the line they were found on.
LUMO_EXCEPTION(EParserError, Exception);

// The tag byte in front of every value of a form stream.
enum TValueType : Byte {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDouble
};

enum TFilerFlag : Byte { ffInherited = 1, ffChildPos = 2, ffInline = 4 };
// A combination of TFilerFlag bits.
using TFilerFlags = Byte;

class TCollection;
class TReader;
class TWriter;
using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// Reads or writes a form stream through a buffer of its own.
class TFiler : public TObject {
    LUMO_CLASS(TFiler, TObject)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(TStream* Stream, Integer BufSize = 4096);

    // Properties that have no published property behind them, defined by
    // TPersistent::DefineProperties. HasData tells the writer whether to write the property.
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

    // The object of an inherited form that the written object is compared with; null without one.
    TPersistent* GetAncestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }
    // The root component of the form, and the component whose owned components references name.
    TComponent* GetRoot() const { return FRoot; }
    TComponent* GetLookupRoot() const { return FLookupRoot; }

protected:
    TStream* FStream = nullptr;
    TBytes FBuffer;
    std::size_t FBufPos = 0;
    std::size_t FBufEnd = 0;
    TPersistent* FAncestor = nullptr;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
};

class TReader : public TFiler {
    LUMO_CLASS(TReader, TFiler)
public:
    // Gives back to the stream what was buffered but not read.
    void Destroy() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Reads exactly Count bytes; EReadError when the stream ends first.
    void Read(void* Buffer, std::size_t Count);
    // The next tag, consumed. Unknown tags raise EReadError where a value is read.
    TValueType ReadValue();
    // The next tag, left in place.
    TValueType NextValue();
    bool EndOfList();
    void CheckValue(TValueType Value);
    void ReadSignature();
    // The flag byte in front of a component, when there is one.
    void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);

    void ReadListBegin();
    void ReadListEnd();
    Integer ReadInteger();
    Int64 ReadInt64();
    bool ReadBoolean();
    Extended ReadFloat();
    Single ReadSingle();
    Double ReadDouble();
    Currency ReadCurrency();
    TDateTime ReadDate();
    // Any string kind, as UTF-8 text; ANSI strings are converted from the ANSI code page.
    String ReadString();
    WideString ReadWideString();
    // A string value of exactly one character.
    Char ReadChar();
    // An identifier value; True, False, nil and Null tags give their names.
    String ReadIdent();
    // A short string without a tag: names of properties, components and classes.
    String ReadStr();
    // A binary value: the bytes after its tag and length.
    TBytes ReadBinary();
    // A set value as the bit mask of its members' ordinal values.
    Int64 ReadSet(PTypeInfo SetType);

    // Reads a form with Root as its root component, or, when Root is null, creates the root of the
    // class the stream names (registered with RegisterClass). Every component read is in the
    // loading and reading states while it is read; references between them are resolved once the
    // tree is complete, then Loaded runs on each in reading order, a component's sub-components
    // just before it. On an error the components that this read created are freed and the error
    // goes on.
    TComponent* ReadRootComponent(TComponent* Root);
    // Reads one component entry (with its children) through its ReadState into Component, or into
    // a new component, owned as ReadData decides, when Component is null.
    TComponent* ReadComponent(TComponent* Component);
    // Reads one property (a dotted path into sub-objects included) into Instance.
    void ReadProperty(TPersistent* Instance);
    // Reads Instance's properties, then its child components, owned by Instance's child owner (the
    // root when it has none) and with its child parent as their parent. TComponent::ReadState
    // calls it.
    void ReadData(TComponent* Instance);
    // The parent given to the components read now (the component whose children they are).
    TComponent* GetParent() const { return FParent; }

private:
    bool FillBuffer();
    long double ReadExtendedBits();
    Int64 ReadIntegerOfType(TValueType Type);
    long double ReadNumber();
    [[noreturn]] void PropValueError();

    // A component reference read before its target may exist; resolved at the end.
    struct TFixup {
        TPersistent* Instance;
        PPropInfo PropInfo;
        String Name;
    };

    void ReadPropValue(TPersistent* Instance, PPropInfo PropInfo);
    Integer ReadIntegerIdent(PTypeInfo IntegerType);
    void ReadMethodValue(TPersistent* Instance, PPropInfo PropInfo);
    void ReadObjectValue(TPersistent* Instance, PPropInfo PropInfo);
    void ReadCollection(TPersistent* Instance, PPropInfo PropInfo);
    TComponent* CreateComponent(const String& ClassName);
    void FixupReferences();
    void SetReading(TComponent* Component, bool Reading);
    void AddLoaded(TComponent* Component);
    void FreeCreated();

    String FPropName;                  // the property being read, offered to DefineProperty
    int FDepth = 0;                    // nesting of the value being skipped or read
    TComponent* FOwner = nullptr;      // the owner of the components created now
    TComponent* FParent = nullptr;     // the parent of the components created now
    std::vector<TComponent*> FLoaded;  // every component read, for Loaded
    std::vector<TComponent*> FCreated; // the components this read created, freed on an error
    std::vector<TFixup> FFixups;
};

class TWriter : public TFiler {
    LUMO_CLASS(TWriter, TFiler)
public:
    // Flushes the buffer into the stream.
    void Destroy() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    void Write(const void* Buffer, std::size_t Count);
    void FlushBuffer();
    void WriteValue(TValueType Value);
    void WriteSignature();
    void WritePrefix(TFilerFlags Flags, Integer AChildPos);

    void WriteListBegin();
    void WriteListEnd();
    // In the smallest integer tag that holds Value.
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value);
    void WriteFloat(Extended Value);
    void WriteSingle(Single Value);
    void WriteDouble(Double Value);
    void WriteCurrency(Currency Value);
    void WriteDate(TDateTime Value);
    // ASCII text as a short or long string, other text as a wide string.
    void WriteString(const String& Value);
    void WriteWideString(const WideString& Value);
    void WriteChar(Char Value);
    // An identifier; True, False, nil and Null (any case) become their own tags.
    void WriteIdent(const String& Ident);
    // A short string without a tag; more than 255 bytes raise EWriteError.
    void WriteStr(const String& Value);
    void WriteBinary(const TStreamProc& WriteData);
    // The members of a set, by name.
    void WriteSet(const std::vector<String>& Members);

    // Writes Root with the components it names as children. With an ancestor (the root of the
    // form it inherits from) only what differs from the ancestor is written.
    void WriteRootComponent(TComponent* Root);
    void WriteDescendent(TComponent* Root, TComponent* AAncestor);
    // Writes one component entry through the component's WriteState.
    void WriteComponent(TComponent* Component);
    // The entry of Instance: its prefix, class and name, its properties and its children.
    // TComponent::WriteState calls it.
    void WriteData(TComponent* Instance);
    // The published properties whose value is stored and differs from the default (or the
    // ancestor's), in declaration order, then those of DefineProperties.
    void WriteProperties(TPersistent* Instance);
    void WriteProperty(TPersistent* Instance, PPropInfo PropInfo);
    // Each item as a list of its properties.
    void WriteCollection(TCollection* Value);

private:
    // A child of the ancestor component, found by name, with its position among the children.
    struct TAncestorChild {
        TComponent* Component;
        Integer Position;
    };

    void WriteExtendedBits(long double Value);
    void WritePropName(const String& Name);
    void WriteChildren(TComponent* Component);
    void WriteObjectProperty(TPersistent* Instance, PPropInfo PropInfo, TPersistent* Ancestor);
    void WriteMethodProperty(TPersistent* Instance, PPropInfo PropInfo, TPersistent* Ancestor);
    String ComponentReference(TComponent* Component) const;
    bool CollectionsEqual(TCollection* A, TCollection* B) const;

    String FPropPath; // the dotted path of the sub-object being written
    TComponent* FRootAncestor = nullptr;
    std::vector<std::pair<String, TAncestorChild>> FAncestorChildren; // of the component being written
    bool FHasAncestorChildren = false;
    Integer FCurrentPos = 0;
    Integer FAncestorPos = -1; // the written component's position among the ancestor's children
};

// Form streams of whole components: the stream's form read into Instance (or into a new root when
// Instance is null), and Instance written as a form.
TComponent* ReadComponent(TStream* Stream, TComponent* Instance = nullptr);
void WriteComponent(TStream* Stream, TComponent* Instance);
void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor);

// Converts a binary form stream into its text form and back. Streams written by TWriter come back
// byte for byte; text strings with characters outside ASCII become wide strings.
void ObjectBinaryToText(TStream* Input, TStream* Output);
void ObjectTextToBinary(TStream* Input, TStream* Output);

} // namespace platform
