#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

TApplicationHandleExceptionProc ApplicationHandleException = nullptr;

void Abort() { throw EAbort("Operation aborted"); }

TFormatSettings TFormatSettings::Invariant() {
    TFormatSettings settings;
    settings.CurrencyString = "\u00A4";  // the generic currency sign
    settings.ShortDateFormat = "yyyy/mm/dd";
    settings.LongDateFormat = "dddd, mmmm d, yyyy";
    settings.TimeAMString = "AM";
    settings.TimePMString = "PM";
    settings.ShortTimeFormat = "hh:nn";
    settings.LongTimeFormat = "hh:nn:ss";
    settings.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    settings.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
    settings.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    settings.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return settings;
}

TFormatSettings FormatSettings = TFormatSettings::Invariant();

}  // namespace platform
