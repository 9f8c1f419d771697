// Date, time and date-time fields, and SQL time-stamp fields.
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/SqlTimSt.h"

namespace platform {

// ---- TDateTimeField and its kin ---------------------------------------------------------------

void TDateTimeField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftDateTime);
}

void TDateField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftDate);
}

void TTimeField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftTime);
}

// The field reads the non-native form, the date-time number; the dataset converts it from the
// day count, the milliseconds or the time stamp it holds natively.
bool TDateTimeField::GetValue(TDateTime& Value) { return ReadFixedOrHeld(Value, VarDoubleOf, false); }

TDateTime TDateTimeField::GetAsDateTime() {
    TDateTime value = 0;
    GetValue(value);
    return value;
}

void TDateTimeField::SetAsDateTime(TDateTime Value) { WriteFixed(Value, false); }
Double TDateTimeField::GetAsFloat() { return GetAsDateTime(); }
void TDateTimeField::SetAsFloat(Double Value) { SetAsDateTime(Value); }

String TDateTimeField::GetAsString() {
    String text;
    GetText(text, false);
    return text;
}

void TDateTimeField::SetAsString(const String& Value) {
    if (Value.empty()) {
        Clear();
        return;
    }
    switch (GetDataType()) {
        case ftDate: SetAsDateTime(StrToDate(Value)); break;
        case ftTime: SetAsDateTime(StrToTime(Value)); break;
        default: SetAsDateTime(StrToDateTime(Value)); break;
    }
}

Variant TDateTimeField::GetAsVariant() {
    TDateTime value = 0;
    return GetValue(value) ? VarFromDateTime(value) : Null();
}

void TDateTimeField::SetVarValue(const Variant& Value) { SetAsDateTime(VarToDateTime(Value)); }

void TDateTimeField::SetDisplayFormat(const String& Value) {
    ChangeProperty(FDisplayFormat, Value, false);
}

// Without a display format a date shows the short date format, a time the long time format and a
// date-time both ("c").
void TDateTimeField::GetText(String& Text, bool DisplayText) {
    TDateTime value = 0;
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    String format;
    if (DisplayText && !FDisplayFormat.empty())
        format = FDisplayFormat;
    else if (GetDataType() == ftDate)
        format = FormatSettings.ShortDateFormat;
    else if (GetDataType() == ftTime)
        format = FormatSettings.LongTimeFormat;
    Text = FormatDateTime(format.empty() ? "c" : format, value);
}

Integer TDateTimeField::GetDefaultWidth() const { return GetDataType() == ftDateTime ? 18 : 10; }

// ---- TSQLTimeStampField -----------------------------------------------------------------------

void TSQLTimeStampField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftTimeStamp);
}

bool TSQLTimeStampField::GetValue(TSQLTimeStamp& Value) { return ReadFixed(Value); }

TSQLTimeStamp TSQLTimeStampField::GetAsSQLTimeStamp() {
    TSQLTimeStamp value{};
    GetValue(value);
    return value;
}

void TSQLTimeStampField::SetAsSQLTimeStamp(const TSQLTimeStamp& Value) { WriteFixed(Value); }

TDateTime TSQLTimeStampField::GetAsDateTime() {
    TSQLTimeStamp value{};
    return GetValue(value) ? SQLTimeStampToDateTime(value) : 0.0;
}

void TSQLTimeStampField::SetAsDateTime(TDateTime Value) { SetAsSQLTimeStamp(DateTimeToSQLTimeStamp(Value)); }
Double TSQLTimeStampField::GetAsFloat() { return GetAsDateTime(); }
void TSQLTimeStampField::SetAsFloat(Double Value) { SetAsDateTime(Value); }

String TSQLTimeStampField::GetAsString() {
    String text;
    GetText(text, false);
    return text;
}

void TSQLTimeStampField::SetAsString(const String& Value) {
    if (Value.empty())
        Clear();
    else
        SetAsSQLTimeStamp(StrToSQLTimeStamp(Value));
}

Variant TSQLTimeStampField::GetAsVariant() {
    TSQLTimeStamp value{};
    return GetValue(value) ? VarSQLTimeStampCreate(value) : Null();
}

void TSQLTimeStampField::SetVarValue(const Variant& Value) { SetAsSQLTimeStamp(VarToSQLTimeStamp(Value)); }

void TSQLTimeStampField::SetDisplayFormat(const String& Value) {
    ChangeProperty(FDisplayFormat, Value, false);
}

void TSQLTimeStampField::GetText(String& Text, bool DisplayText) {
    TSQLTimeStamp value{};
    Text = GetValue(value) ? SQLTimeStampToStr(DisplayText ? GetDisplayFormat() : String(), value) : String();
}

Integer TSQLTimeStampField::GetDefaultWidth() const { return 20; }

// ---- TSQLTimeStampOffsetField -----------------------------------------------------------------

void TSQLTimeStampOffsetField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftTimeStampOffset);
}

bool TSQLTimeStampOffsetField::GetValue(TSQLTimeStampOffset& Value) { return ReadFixed(Value); }

TSQLTimeStampOffset TSQLTimeStampOffsetField::GetAsSQLTimeStampOffset() {
    TSQLTimeStampOffset value{};
    GetValue(value);
    return value;
}

void TSQLTimeStampOffsetField::SetAsSQLTimeStampOffset(const TSQLTimeStampOffset& Value) { WriteFixed(Value); }

TDateTime TSQLTimeStampOffsetField::GetAsDateTime() {
    TSQLTimeStampOffset value{};
    return GetValue(value) ? SQLTimeStampOffsetToDateTime(value) : 0.0;
}

void TSQLTimeStampOffsetField::SetAsDateTime(TDateTime Value) {
    SetAsSQLTimeStampOffset(DateTimeToSQLTimeStampOffset(Value));
}

String TSQLTimeStampOffsetField::GetAsString() {
    String text;
    GetText(text, false);
    return text;
}

void TSQLTimeStampOffsetField::SetAsString(const String& Value) {
    if (Value.empty())
        Clear();
    else
        SetAsSQLTimeStampOffset(StrToSQLTimeStampOffset(Value));
}

Variant TSQLTimeStampOffsetField::GetAsVariant() {
    TSQLTimeStampOffset value{};
    return GetValue(value) ? VarSQLTimeStampOffsetCreate(value) : Null();
}

void TSQLTimeStampOffsetField::SetVarValue(const Variant& Value) {
    SetAsSQLTimeStampOffset(VarToSQLTimeStampOffset(Value));
}

void TSQLTimeStampOffsetField::GetText(String& Text, bool DisplayText) {
    TSQLTimeStampOffset value{};
    Text = GetValue(value) ? SQLTimeStampOffsetToStr(DisplayText ? GetDisplayFormat() : String(), value) : String();
}

}  // namespace platform
