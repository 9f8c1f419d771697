#include "platform/rtl/SysUtils.h"

namespace platform {

TApplicationHandleExceptionProc ApplicationHandleException = nullptr;

void Abort() { throw EAbort("Operation aborted"); }

}  // namespace platform
