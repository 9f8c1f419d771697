// The dataset framework's error class, its raising helpers and its message texts.
#pragma once

#include <initializer_list>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

// A forward declaration is enough here, since the helpers take only a pointer; the source file
// that calls GetName includes the full class.
class TComponent;

// Derives from Exception, so a handler for Exception catches database errors too.
LUMO_EXCEPTION(EDatabaseError, Exception);

// Raises EDatabaseError; with a named component the message reads "Name: Message".
[[noreturn]] void DatabaseError(const String& Message, TComponent* Component = nullptr);
// Args fill the placeholders of Message before the name prefix is added. SFieldNotFound with
// {"Price"} and a component named Orders gives "Orders: Field 'Price' not found".
[[noreturn]] void DatabaseErrorFmt(const String& Message, std::initializer_list<TFormatArg> Args,
                                   TComponent* Component = nullptr);

// The framework's messages, worded as the platform words them.
inline constexpr const char* SInvalidFieldSize = "Invalid field size";
inline constexpr const char* SInvalidFieldKind = "Invalid FieldKind";
inline constexpr const char* SUnknownFieldType = "Field '%s' is of an unknown type";
inline constexpr const char* SFieldNameMissing = "Field name missing";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
// Takes the field name first, then the name of the type that was asked for.
inline constexpr const char* SFieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* SFieldValueError = "Invalid value for field '%s'";
// Three arguments in this order: field name, expected type, actual type. Swapping the last two
// still formats but reverses the meaning.
inline constexpr const char* SFieldTypeMismatch = "Type mismatch for field '%s', expecting: %s actual: %s";
// The sizes fill %d and so must be passed as integers, expected before actual.
inline constexpr const char* SFieldSizeMismatch = "Size mismatch for field '%s', expecting: %d actual: %d";
inline constexpr const char* SFieldOutOfRange = "Value of field '%s' is out of range";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SDataSetMissing = "Field '%s' has no dataset";
inline constexpr const char* SInvalidCalcType = "Field '%s' cannot be a calculated or lookup field";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldIndexError = "Field index out of range";
// TDataSet::SetDataSetField raises this when a dataset would become nested in itself or in a
// dataset that takes its master rows from it.
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr const char* SDataSourceChange = "DataSource cannot be changed";
inline constexpr const char* SNoNestedMasterSource = "Nested datasets cannot have a MasterSource";
// Raised by TDataSet::CheckInactive, which guards settings that must not change while the dataset
// is open.
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
// The argument is the class name that the parent dataset demands of its nested datasets.
inline constexpr const char* SNestedDataSetClass = "Nested dataset must inherit from %s";
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SNoFieldsDefined = "No fields defined in this DataSet";
// This text and the next two take the rejected value first and the field name second, unlike the
// messages above that begin with the field.
inline constexpr const char* SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline constexpr const char* SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* SInvalidVarByteArray = "Invalid variant type or size for field '%s'";
// Four arguments: the value, the field name, the lower bound and the upper bound; the three
// numbers fill %g and the name fills %s.
inline constexpr const char* SFieldRangeError =
    "%g is not a valid value for field '%s'. The allowed range is %g to %g";
// Takes the repeated name, then the name of whatever holds it.
inline constexpr const char* SDuplicateName = "Duplicate name '%s' in %s";

}  // namespace platform
