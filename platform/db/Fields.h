// The dataset framework's fields: TField and one descendant per field type, the field collections
// TFields and TFieldList, and the default field class of each field type.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "lumo/platform/db/DBBitConverter.h"
#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/db/DBTypes.h"
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

class TFieldDef;
class TFields;
class TObjectField;
class TStream;
struct TBcd;
struct TSQLTimeStamp;
struct TSQLTimeStampOffset;

class TField;
using TFieldClass = TClass;
using TFieldNotifyEvent = TEvent<void(TField* Sender)>;
using TFieldGetTextEvent = TEvent<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = TEvent<void(TField* Sender, const String& Text)>;
LUMO_EVENT(TFieldNotifyEvent)
LUMO_EVENT(TFieldGetTextEvent)
LUMO_EVENT(TFieldSetTextEvent)

// Who made a field: the dataset from its definitions (automatic: it goes when the dataset closes)
// or code or a form (persistent: it stays until freed).
enum class TFieldLifeCycle : Byte { lcAutomatic, lcPersistent };
using enum TFieldLifeCycle;

// The base of every field. A field reads and writes its value through its dataset's GetFieldData
// and SetFieldData, with a buffer laid out for its type; descendants give the layout and the
// conversions between the value and the As... accessors.
class TField : public TComponent {
    LUMO_CLASS(TField, TComponent)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    void Assign(TPersistent* Source) override;
    virtual void Clear();
    bool GetData(TValueBuffer& Buffer, bool NativeFormat = true);
    bool GetData(void* Buffer, bool NativeFormat = true);
    void SetData(const TValueBuffer& Buffer, bool NativeFormat = true);
    void SetData(const void* Buffer, bool NativeFormat = true);
    // Runs OnValidate for a value about to be written; while it runs, the field reads as that value.
    void Validate(const TValueBuffer& Buffer);
    void Validate(const void* Buffer);
    virtual void SetFieldType(TFieldType) {}
    virtual bool IsBlob() const { return false; }
    void FocusControl();
    // Reads the lookup value for the current record (the dataset calls it for lookup fields).
    void CalcLookupValue();

    // ---- Identity ----
    const String& GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    String GetFullName() const;
    Integer GetFieldNo() const { return FFieldNo; }
    TFieldKind GetFieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    TFieldType GetDataType() const { return FDataType; }
    Integer GetSize() const { return FSize; }
    void SetSize(Integer Value);
    virtual Integer GetDataSize() const { return 0; }
    TDataSet* GetDataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* Value);
    TObjectField* GetParentField() const { return FParentField; }
    void SetParentField(TObjectField* Value);
    Integer GetIndex() const;
    void SetIndex(Integer Value);
    Integer GetOffset() const { return FOffset; }
    bool GetCalculated() const { return FFieldKind == fkCalculated || FFieldKind == fkLookup; }
    bool GetLookup() const { return FFieldKind == fkLookup; }
    bool GetIsIndexField() const { return FIsIndexField; }
    TFieldLifeCycle GetLifeCycle() const { return FLifeCycle; }
    void SetLifeCycle(TFieldLifeCycle Value) { FLifeCycle = Value; }

    // ---- Presentation ----
    String GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& Value);
    bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
    String GetDisplayName() const { return GetDisplayLabel(); }
    Integer GetDisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
    void SetDisplayWidth(Integer Value);
    bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetRequired() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    virtual bool GetCanModify() const;
    const String& GetOrigin() const { return FOrigin; }
    void SetOrigin(const String& Value) { FOrigin = Value; }
    const String& GetCustomConstraint() const { return FCustomConstraint; }
    void SetCustomConstraint(const String& Value) { FCustomConstraint = Value; }
    const String& GetConstraintErrorMessage() const { return FConstraintErrorMessage; }
    void SetConstraintErrorMessage(const String& Value) { FConstraintErrorMessage = Value; }
    const String& GetDefaultExpression() const { return FDefaultExpression; }
    void SetDefaultExpression(const String& Value) { FDefaultExpression = Value; }
    const String& GetImportedConstraint() const { return FImportedConstraint; }
    void SetImportedConstraint(const String& Value) { FImportedConstraint = Value; }
    bool GetHasConstraints() const { return false; }

    // ---- Lookup ----
    TDataSet* GetLookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const String& GetKeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value);
    const String& GetLookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& Value);
    const String& GetLookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& Value);
    bool GetLookupCache() const { return FLookupCache; }
    void SetLookupCache(bool Value) { FLookupCache = Value; }

    // ---- Value ----
    virtual bool GetIsNull();
    Variant GetValue() { return GetAsVariant(); }
    void SetValue(const Variant& Value) { SetAsVariant(Value); }
    virtual String GetAsString();
    virtual void SetAsString(const String& Value);
    virtual WideString GetAsWideString();
    virtual void SetAsWideString(const WideString& Value);
    virtual AnsiString GetAsAnsiString();
    virtual void SetAsAnsiString(const AnsiString& Value);
    virtual Integer GetAsInteger();
    virtual void SetAsInteger(Integer Value);
    virtual Int64 GetAsLargeInt();
    virtual void SetAsLargeInt(Int64 Value);
    virtual Double GetAsFloat();
    virtual void SetAsFloat(Double Value);
    virtual Currency GetAsCurrency();
    virtual void SetAsCurrency(Currency Value);
    virtual bool GetAsBoolean();
    virtual void SetAsBoolean(bool Value);
    virtual TDateTime GetAsDateTime();
    virtual void SetAsDateTime(TDateTime Value);
    virtual Variant GetAsVariant();
    void SetAsVariant(const Variant& Value);
    virtual TBytes GetAsBytes();
    virtual void SetAsBytes(const TBytes& Value);
    // The value as the user edits it (Text) and as it is shown; both go through OnGetText when it
    // is assigned, and the edit text is written through OnSetText.
    String GetEditText();
    void SetEditText(const String& Value);
    String GetDisplayText();

    // ---- Events ----
    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // ---- Streaming ----
    // The parent field of a child field, else the dataset: form files keep child fields inside
    // their object field.
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    // An object field becomes the parent field, anything else must be the dataset. While the field
    // is read from a form file it joins its parent only once its properties are read.
    void SetParentComponent(TComponent* Value) override;

protected:
    void ReadState(TReader* Reader) override;

    friend class TDataSet;
    friend class TFields;
    friend class TFieldDef;
    friend class TObjectField;

    [[noreturn]] void AccessError(const char* TypeName);
    [[noreturn]] void ValueError(const char* Message, const String& Text);
    void CheckInactive();
    virtual void Change();
    virtual void Bind(bool Binding);
    void DataChanged();
    void PropertyChanged(bool LayoutAffected);
    // Stores a display property's new value and tells the dataset, when the value differs.
    template <class T>
    void ChangeProperty(T& Property, const T& Value, bool LayoutAffected) {
        if (Property == Value) return;
        Property = Value;
        PropertyChanged(LayoutAffected);
    }
    virtual Integer GetDefaultWidth() const { return 10; }
    // "(Memo)" for a memo field, in capitals when it holds a value.
    String GetClassDesc();
    virtual void GetText(String& Text, bool DisplayText);
    virtual void SetText(const String& Value) { SetAsString(Value); }
    virtual void SetVarValue(const Variant& Value);
    void SetDataType(TFieldType Value) { FDataType = Value; }
    // A constructor's default size, which the type's own size check does not see (a descendant may
    // refuse its parent's default).
    void SetDefaultSize(Integer Value) { FSize = Value; }
    virtual void CheckTypeSize(Integer Value) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ValidateLookupInfo(bool All);
    // Reads a fixed-width value into Value; false when the field is null.
    template <class T>
    bool ReadFixed(T& Value, bool NativeFormat = true);
    // The variant the dataset holds for the value (TDataSet::GetHeldValue), null when the field
    // reads its buffer instead: the dataset offers none, or OnValidate is looking at a new value.
    const Variant* HeldValue() {
        CheckDataSet();
        return FValidating ? nullptr : FDataSet->GetHeldValue(this);
    }
    // ReadFixed, or the held variant through Convert, which gives the value that the dataset would
    // have put into the buffer.
    template <class T, class F>
    bool ReadFixedOrHeld(T& Value, F Convert, bool NativeFormat = true);
    template <class T>
    void WriteFixed(const T& Value, bool NativeFormat = true);
    // Reads and writes a value kept as a variant in the field buffer.
    bool ReadVariant(Variant& Value, bool NativeFormat = true);
    void WriteVariant(const Variant& Value, bool NativeFormat = true);
    // The field's own buffer for one read or write of its value.
    TValueBufferLease LeaseIOBuffer(std::size_t Size) { return TValueBufferLease(FIOBuffer, Size); }

private:
    void CheckDataSet() {
        if (FDataSet == nullptr) DataSetMissing();
    }
    [[noreturn]] void DataSetMissing();

    TDataSet* FDataSet = nullptr;
    TFields* FFields = nullptr;
    TObjectField* FParentField = nullptr;
    String FFieldName;
    Integer FFieldNo = 0;
    TFieldKind FFieldKind = fkData;
    TFieldType FDataType = ftUnknown;
    Integer FSize = 0;
    Integer FOffset = 0;
    String FDisplayLabel;
    Integer FDisplayWidth = 0;
    TAlignment FAlignment = taLeftJustify;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FIsIndexField = false;
    TFieldLifeCycle FLifeCycle = lcPersistent;
    String FOrigin;
    String FCustomConstraint;
    String FConstraintErrorMessage;
    String FDefaultExpression;
    String FImportedConstraint;
    TDataSet* FLookupDataSet = nullptr;
    String FKeyFields;
    String FLookupKeyFields;
    String FLookupResultField;
    bool FLookupCache = false;
    // The buffer of the value being written: Validate shows it to OnValidate, and while FValidating
    // reads answer it (a null Data is a null value).
    struct TValueBufferRef {
        bool Assigned = false;
        const void* Data = nullptr;
        std::size_t Size = 0;
    };
    bool ReadValidateBuffer(void* Buffer, std::size_t Size) const;
    void RunValidate(TValueBufferRef Buffer);
    TValueBufferRef FValueBuffer;
    bool FValidating = false;
    TValueBuffer FIOBuffer;
};

// ---- Text fields ----------------------------------------------------------------------------

// Text kept in the buffer as ANSI bytes with a terminating zero.
class TStringField : public TField {
    LUMO_CLASS(TStringField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return GetSize() + 1; }
    void SetFieldType(TFieldType Value) override;
    bool GetFixedChar() const { return GetDataType() == ftFixedChar; }
    void SetFixedChar(bool Value);
    bool GetTransliterate() const { return FTransliterate; }
    void SetTransliterate(bool Value) { FTransliterate = Value; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    AnsiString GetAsAnsiString() override;
    void SetAsAnsiString(const AnsiString& Value) override;
    WideString GetAsWideString() override;
    void SetAsWideString(const WideString& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Currency GetAsCurrency() override;
    void SetAsCurrency(Currency Value) override;
    bool GetAsBoolean() override;
    void SetAsBoolean(bool Value) override;
    TDateTime GetAsDateTime() override;
    void SetAsDateTime(TDateTime Value) override;
    Variant GetAsVariant() override;

    using TField::GetValue;
    bool GetValue(AnsiString& Value);

protected:
    Integer GetDefaultWidth() const override { return GetSize(); }
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer Value) const override;

private:
    bool ReadText(std::string& Bytes, bool& Ascii);
    // Writes ANSI bytes, cut to Size.
    void WriteText(std::string_view Bytes);

    bool FTransliterate = true;
};

// The length of a GUID's text in braces: {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
inline constexpr Integer GuidSize = 38;

// A GUID as its 38-character text.
class TGuidField : public TStringField {
    LUMO_CLASS(TGuidField, TStringField)
public:
    void Create(TComponent* AOwner) override;

protected:
    void CheckTypeSize(Integer Value) const override;
};

// Text kept in the buffer as UTF-16 with a terminating 16-bit zero.
class TWideStringField : public TStringField {
    LUMO_CLASS(TWideStringField, TStringField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return (GetSize() + 1) * 2; }
    void SetFieldType(TFieldType Value) override;

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    AnsiString GetAsAnsiString() override;
    void SetAsAnsiString(const AnsiString& Value) override;
    WideString GetAsWideString() override;
    void SetAsWideString(const WideString& Value) override;
    Variant GetAsVariant() override;

    using TField::GetValue;
    bool GetValue(WideString& Value);

protected:
    void SetVarValue(const Variant& Value) override;
};

// ---- Numeric fields -------------------------------------------------------------------------

class TNumericField : public TField {
    LUMO_CLASS(TNumericField, TField)
public:
    void Create(TComponent* AOwner) override;
    const String& GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value);
    const String& GetEditFormat() const { return FEditFormat; }
    void SetEditFormat(const String& Value);

protected:
    // The format that GetText applies: the display format for display text, else the edit format
    // (or the display format when there is no edit format); empty for the type's own format.
    const String& TextFormat(bool DisplayText) const;
    [[noreturn]] void RangeError(Double Value, Double Min, Double Max);

private:
    String FDisplayFormat;
    String FEditFormat;
};

// Whole numbers of up to 32 bits; the buffer width and the range follow the DataType
// (Integer, Smallint, Shortint, Byte, Word, LongWord, AutoInc).
class TIntegerField : public TNumericField {
    LUMO_CLASS(TIntegerField, TNumericField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override;

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Variant GetAsVariant() override;

    // MinValue and MaxValue both 0 mean: only the type's own range applies.
    Int64 GetMinValue() const { return FMinValue; }
    void SetMinValue(Int64 Value) { FMinValue = Value; }
    Int64 GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Int64 Value) { FMaxValue = Value; }
    using TField::GetValue;
    bool GetValue(Int64& Value);

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void SetRange(Int64 Min, Int64 Max);
    void CheckRange(Int64 Value);

private:
    Int64 FMinRange = -2147483648LL;
    Int64 FMaxRange = 2147483647LL;
    Int64 FMinValue = 0;
    Int64 FMaxValue = 0;
};

#define LUMO_INTEGER_FIELD(Self)                 \
    class Self : public TIntegerField {          \
        LUMO_CLASS(Self, TIntegerField)          \
    public:                                      \
        void Create(TComponent* AOwner) override; \
    }
LUMO_INTEGER_FIELD(TSmallintField);
LUMO_INTEGER_FIELD(TShortintField);
LUMO_INTEGER_FIELD(TByteField);
LUMO_INTEGER_FIELD(TWordField);
LUMO_INTEGER_FIELD(TLongWordField);
LUMO_INTEGER_FIELD(TAutoIncField);
#undef LUMO_INTEGER_FIELD

class TLargeintField : public TNumericField {
    LUMO_CLASS(TLargeintField, TNumericField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 8; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Variant GetAsVariant() override;

    Int64 GetMinValue() const { return FMinValue; }
    void SetMinValue(Int64 Value) { FMinValue = Value; }
    Int64 GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Int64 Value) { FMaxValue = Value; }
    using TField::GetValue;
    bool GetValue(Int64& Value);

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;

private:
    Int64 FMinValue = 0;
    Int64 FMaxValue = 0;
};

// Floating-point numbers in an 8-byte Double (a 4-byte Single for ftSingle).
class TFloatField : public TNumericField {
    LUMO_CLASS(TFloatField, TNumericField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return GetDataType() == TFieldType::ftSingle ? 4 : 8; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Variant GetAsVariant() override;

    bool GetCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);
    Integer GetPrecision() const { return FPrecision; }
    void SetPrecision(Integer Value);
    // MinValue and MaxValue both 0 mean: no range check.
    Double GetMinValue() const { return FMinValue; }
    void SetMinValue(Double Value) { FMinValue = Value; }
    Double GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Double Value) { FMaxValue = Value; }
    using TField::GetValue;
    bool GetValue(Double& Value);

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;

private:
    bool FCurrency = false;
    Integer FPrecision = 15;
    Double FMinValue = 0;
    Double FMaxValue = 0;
};

class TCurrencyField : public TFloatField {
    LUMO_CLASS(TCurrencyField, TFloatField)
public:
    void Create(TComponent* AOwner) override;
};

class TSingleField : public TFloatField {
    LUMO_CLASS(TSingleField, TFloatField)
public:
    void Create(TComponent* AOwner) override;
};

class TExtendedField : public TFloatField {
    LUMO_CLASS(TExtendedField, TFloatField)
public:
    void Create(TComponent* AOwner) override;
};

// Fixed-point numbers: the buffer holds a TBcd natively and a Currency otherwise; the field reads
// and writes the Currency form. Size is the number of decimals.
class TBCDField : public TNumericField {
    LUMO_CLASS(TBCDField, TNumericField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 34; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Currency GetAsCurrency() override;
    void SetAsCurrency(Currency Value) override;
    Variant GetAsVariant() override;

    bool GetCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);
    Integer GetPrecision() const { return FPrecision; }
    void SetPrecision(Integer Value);
    Currency GetMinValue() const { return FMinValue; }
    void SetMinValue(Currency Value) { FMinValue = Value; }
    Currency GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Currency Value) { FMaxValue = Value; }
    using TField::GetValue;
    bool GetValue(Currency& Value);

protected:
    Integer GetDefaultWidth() const override;
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer Value) const override;

private:
    bool FCurrency = false;
    Integer FPrecision = 0;
    Currency FMinValue;
    Currency FMaxValue;
};

// Decimal numbers of up to 64 digits, kept in the buffer as a TBcd in both layouts.
class TFMTBCDField : public TNumericField {
    LUMO_CLASS(TFMTBCDField, TNumericField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 34; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Currency GetAsCurrency() override;
    void SetAsCurrency(Currency Value) override;
    Variant GetAsVariant() override;
    TBcd GetAsBCD();
    void SetAsBCD(const TBcd& Value);

    bool GetCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);
    Integer GetPrecision() const { return FPrecision; }
    void SetPrecision(Integer Value);
    using TField::GetValue;
    bool GetValue(TBcd& Value);

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer Value) const override;

private:
    bool FCurrency = false;
    Integer FPrecision = 15;
};

// ---- Boolean --------------------------------------------------------------------------------

// A 16-bit WordBool in the buffer: -1 for True, 0 for False; any non-zero word reads as True.
class TBooleanField : public TField {
    LUMO_CLASS(TBooleanField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 2; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    bool GetAsBoolean() override;
    void SetAsBoolean(bool Value) override;
    Variant GetAsVariant() override;

    // "True;False" by default: the texts of True and of False, separated by ';'.
    const String& GetDisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const String& Value);
    using TField::GetValue;
    bool GetValue(bool& Value);

protected:
    Integer GetDefaultWidth() const override;
    void SetVarValue(const Variant& Value) override;

private:
    String FDisplayValues;
    std::array<String, 2> FTextValues;  // [False, True]
};

// ---- Dates and times ------------------------------------------------------------------------

// Dates, times and date-times. The field reads and writes the non-native form, the date-time
// number; the dataset converts it to its native layout.
class TDateTimeField : public TField {
    LUMO_CLASS(TDateTimeField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 8; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    TDateTime GetAsDateTime() override;
    void SetAsDateTime(TDateTime Value) override;
    Variant GetAsVariant() override;

    const String& GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value);
    using TField::GetValue;
    bool GetValue(TDateTime& Value);

protected:
    Integer GetDefaultWidth() const override;
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;

private:
    String FDisplayFormat;
};

// A date, natively a 32-bit day count.
class TDateField : public TDateTimeField {
    LUMO_CLASS(TDateField, TDateTimeField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 4; }
};

// A time of day, natively 32-bit milliseconds since midnight.
class TTimeField : public TDateTimeField {
    LUMO_CLASS(TTimeField, TDateTimeField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 4; }
};

// An SQL time stamp, a 16-byte TSQLTimeStamp in the buffer.
class TSQLTimeStampField : public TField {
    LUMO_CLASS(TSQLTimeStampField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 16; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    TDateTime GetAsDateTime() override;
    void SetAsDateTime(TDateTime Value) override;
    Variant GetAsVariant() override;
    TSQLTimeStamp GetAsSQLTimeStamp();
    void SetAsSQLTimeStamp(const TSQLTimeStamp& Value);

    const String& GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value);
    using TField::GetValue;
    bool GetValue(TSQLTimeStamp& Value);

protected:
    Integer GetDefaultWidth() const override;
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;

private:
    String FDisplayFormat;
};

// An SQL time stamp with its time-zone offset, a 20-byte TSQLTimeStampOffset in the buffer.
class TSQLTimeStampOffsetField : public TSQLTimeStampField {
    LUMO_CLASS(TSQLTimeStampOffsetField, TSQLTimeStampField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return 20; }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    TDateTime GetAsDateTime() override;
    void SetAsDateTime(TDateTime Value) override;
    Variant GetAsVariant() override;
    TSQLTimeStampOffset GetAsSQLTimeStampOffset();
    void SetAsSQLTimeStampOffset(const TSQLTimeStampOffset& Value);
    using TField::GetValue;
    bool GetValue(TSQLTimeStampOffset& Value);

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
};

// ---- Bytes, blobs and variants --------------------------------------------------------------

// Bytes of a fixed (TBytesField) or bounded (TVarBytesField) length. The field reads and writes the
// non-native form, a variant byte array.
class TBinaryField : public TField {
    LUMO_CLASS(TBinaryField, TField)
public:
    void Create(TComponent* AOwner) override;

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    TBytes GetAsBytes() override;
    void SetAsBytes(const TBytes& Value) override;
    Variant GetAsVariant() override;

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer Value) const override;
};

class TBytesField : public TBinaryField {
    LUMO_CLASS(TBytesField, TBinaryField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return GetSize(); }
};

class TVarBytesField : public TBinaryField {
    LUMO_CLASS(TVarBytesField, TBinaryField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return GetSize() + 2; }
};

using TBlobType = TFieldType;

// Large values read and written through the dataset's blob stream.
class TBlobField : public TField {
    LUMO_CLASS(TBlobField, TField)
public:
    void Create(TComponent* AOwner) override;
    void Assign(TPersistent* Source) override;
    void Clear() override;
    bool IsBlob() const override { return true; }
    void SetFieldType(TFieldType Value) override;

    TBlobType GetBlobType() const { return GetDataType(); }
    void SetBlobType(TBlobType Value) { SetFieldType(Value); }
    Integer GetBlobSize();
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    bool GetTransliterate() const { return FTransliterate; }
    void SetTransliterate(bool Value) { FTransliterate = Value; }

    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    AnsiString GetAsAnsiString() override;
    void SetAsAnsiString(const AnsiString& Value) override;
    WideString GetAsWideString() override;
    void SetAsWideString(const WideString& Value) override;
    TBytes GetAsBytes() override;
    void SetAsBytes(const TBytes& Value) override;
    Variant GetAsVariant() override;

protected:
    void GetText(String& Text, bool DisplayText) override;
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer Value) const override;
    bool IsWide() const { return GetDataType() == ftWideMemo; }

private:
    bool FModified = false;
    bool FTransliterate = false;
};

class TMemoField : public TBlobField {
    LUMO_CLASS(TMemoField, TBlobField)
public:
    void Create(TComponent* AOwner) override;
    Variant GetAsVariant() override;
};

// A memo kept as UTF-16 text.
class TWideMemoField : public TMemoField {
    LUMO_CLASS(TWideMemoField, TMemoField)
public:
    void Create(TComponent* AOwner) override;
    Variant GetAsVariant() override;
};

class TGraphicField : public TBlobField {
    LUMO_CLASS(TGraphicField, TBlobField)
public:
    void Create(TComponent* AOwner) override;
};

// Any variant, kept as a variant copy in the buffer.
class TVariantField : public TField {
    LUMO_CLASS(TVariantField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return sizeof(Variant); }

    String GetAsString() override;
    void SetAsString(const String& Value) override;
    WideString GetAsWideString() override;
    void SetAsWideString(const WideString& Value) override;
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    Int64 GetAsLargeInt() override;
    void SetAsLargeInt(Int64 Value) override;
    Double GetAsFloat() override;
    void SetAsFloat(Double Value) override;
    Currency GetAsCurrency() override;
    void SetAsCurrency(Currency Value) override;
    bool GetAsBoolean() override;
    void SetAsBoolean(bool Value) override;
    TDateTime GetAsDateTime() override;
    void SetAsDateTime(TDateTime Value) override;
    Variant GetAsVariant() override;

protected:
    void SetVarValue(const Variant& Value) override;
};

// An interface reference, an 8-byte pointer in the buffer.
class TInterfaceField : public TField {
    LUMO_CLASS(TInterfaceField, TField)
public:
    void Create(TComponent* AOwner) override;
    Integer GetDataSize() const override { return sizeof(void*); }

    Variant GetAsVariant() override;
    InterfacePtr<IInterface> GetValue();  // the field's Value as an interface; AsVariant gives the variant
    void SetValue(const InterfacePtr<IInterface>& Value);

protected:
    void SetVarValue(const Variant& Value) override;
};

class TIDispatchField : public TInterfaceField {
    LUMO_CLASS(TIDispatchField, TInterfaceField)
public:
    void Create(TComponent* AOwner) override;
    Variant GetAsVariant() override;
};

// ---- Object fields --------------------------------------------------------------------------

// A field with child fields: an abstract data type, an array or a nested dataset.
class TObjectField : public TField {
    LUMO_CLASS(TObjectField, TField)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    TFields* GetFields() const { return FOwnedFields; }
    Integer GetFieldCount() const;
    Variant GetFieldValues(Integer Index);
    void SetFieldValues(Integer Index, const Variant& Value);
    const String& GetObjectType() const { return FObjectType; }
    void SetObjectType(const String& Value) { FObjectType = Value; }
    bool GetUnNamed() const { return FUnNamed; }

    void SetDataSet(TDataSet* Value) override;
    bool GetIsNull() override;
    String GetAsString() override;
    Variant GetAsVariant() override;
    // The child fields that Root owns, for the form file.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void SetVarValue(const Variant& Value) override;
    void CheckTypeSize(Integer) const override {}

private:
    void SetChildrenDataSet(TDataSet* Value);

    TFields* FOwnedFields = nullptr;
    String FObjectType;
    bool FUnNamed = false;
};

class TADTField : public TObjectField {
    LUMO_CLASS(TADTField, TObjectField)
public:
    void Create(TComponent* AOwner) override;
};

// An array whose Size is the number of its elements.
class TArrayField : public TObjectField {
    LUMO_CLASS(TArrayField, TObjectField)
public:
    void Create(TComponent* AOwner) override;
};

// A field whose value is a nested dataset; the parent dataset creates it on first use.
class TDataSetField : public TObjectField {
    LUMO_CLASS(TDataSetField, TObjectField)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    TDataSet* GetNestedDataSet();
    bool GetIncludeObjectField() const { return FIncludeObjectField; }
    void SetIncludeObjectField(bool Value);

protected:
    friend class TDataSet;
    // The nested dataset opens when the parent binds its fields and closes when it unbinds them.
    void Bind(bool Binding) override;
    // Attaches the nested dataset (or detaches it with null); TDataSet.SetDataSetField calls it.
    void AssignNestedDataSet(TDataSet* Value);

private:
    TDataSet* FNestedDataSet = nullptr;
    bool FIncludeObjectField = false;
};

class TReferenceField : public TDataSetField {
    LUMO_CLASS(TReferenceField, TDataSetField)
public:
    void Create(TComponent* AOwner) override;
    const String& GetReferenceTableName() const { return FReferenceTableName; }
    void SetReferenceTableName(const String& Value) { FReferenceTableName = Value; }

private:
    String FReferenceTableName;
};

// ---- Collections of fields ------------------------------------------------------------------

// The fields of a dataset or of an object field, in order. Freeing the collection frees its fields.
class TFields : public TObject {
    LUMO_CLASS(TFields, TObject)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(TDataSet* ADataSet);
    void Destroy() override;

    void Add(TField* Field);
    void Remove(TField* Field);
    void Clear();
    Integer GetCount() const { return static_cast<Integer>(FList.size()); }
    TField* GetField(Integer Index) const;
    void SetField(Integer Index, TField* Value);
    TField* operator[](Integer Index) const { return GetField(Index); }
    Integer IndexOf(TField* Field) const;
    TField* FindField(const String& FieldName) const;
    TField* FieldByName(const String& FieldName) const;
    TField* FieldByNumber(Integer FieldNo) const;
    void CheckFieldName(const String& FieldName) const;
    void CheckFieldNames(const String& FieldNames) const;
    void GetFieldNames(TStrings* List) const;
    TDataSet* GetDataSet() const { return FDataSet; }
    TNotifyEvent OnChange;

    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

protected:
    friend class TField;
    friend class TObjectField;
    virtual void Changed();
    void SetFieldIndex(TField* Field, Integer Value);

private:
    TDataSet* FDataSet = nullptr;
    std::vector<TField*> FList;
};

// A string list of named objects that a dataset rebuilds on demand: the rebuild runs UpdateList
// the first time the list is read after it was marked not updated.
class TFlatList : public TStringList {
    LUMO_CLASS(TFlatList, TStringList)
protected:
    using inherited::Create;  // reintroduced
public:
    virtual void Create(TDataSet* ADataSet);
    void Update();
    TDataSet* GetDataSet() const { return FDataSet; }
    virtual bool GetUpdated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }
    // Rebuilds the list first when it is not updated.
    Integer GetCount() const override;

protected:
    virtual void UpdateList() = 0;
    TObject* FindItem(const String& Name, bool MustExist);
    bool GetLocked() const { return FLocked; }

private:
    TDataSet* FDataSet = nullptr;
    bool FUpdated = false;
    bool FLocked = false;
};

// The flat list of a dataset's fields: every field by its full name, child fields of object fields
// after their parent.
class TFieldList : public TFlatList {
    LUMO_CLASS(TFieldList, TFlatList)
protected:
    using inherited::Find;  // reintroduced
public:
    TField* FieldByName(const String& Name) { return static_cast<TField*>(FindItem(Name, true)); }
    TField* Find(const String& Name) { return static_cast<TField*>(FindItem(Name, false)); }
    TField* GetField(Integer Index) { return static_cast<TField*>(GetObjects(Index)); }
    // Rebuilds the list first when it is not updated.
    Integer IndexOfObject(TObject* AObject) const override;

protected:
    void UpdateList() override;
};

// ---- Field classes by type ------------------------------------------------------------------

// The field class of each field type; null for types without one.
extern const std::array<TFieldClass, FieldTypeCount> DefaultFieldClasses;

// Splits a ";"-separated list of field names: the name that starts at Pos (leading and trailing
// blanks removed), with Pos moved past its separator.
String ExtractFieldName(const String& Fields, std::size_t& Pos);

// The unit's initialization: registers the field classes for streaming and reflection.
void InitializeFieldsUnit();

template <class T>
bool TField::ReadFixed(T& Value, bool NativeFormat) {
    TValueBufferLease buffer = LeaseIOBuffer(sizeof(T));
    if (!GetData(buffer.Get(), NativeFormat)) return false;
    Value = TDBBitConverter::UnsafeInTo<T>(buffer.Get());
    return true;
}

template <class T, class F>
bool TField::ReadFixedOrHeld(T& Value, F Convert, bool NativeFormat) {
    const Variant* held = HeldValue();
    if (held == nullptr) return ReadFixed(Value, NativeFormat);
    if (VarIsNull(*held)) return false;
    Value = Convert(*held);
    return true;
}

template <class T>
void TField::WriteFixed(const T& Value, bool NativeFormat) {
    TValueBufferLease buffer = LeaseIOBuffer(sizeof(T));
    TDBBitConverter::UnsafeFrom(Value, buffer.Get());
    SetData(buffer.Get(), NativeFormat);
}

}  // namespace platform
