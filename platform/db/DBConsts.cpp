/*
 * Builds the text of a database error and throws it: DatabaseErrorFmt fills in the arguments
 * first, then DatabaseError prefixes the component's name if there is one.
 */
#include "lumo/platform/db/DBConsts.h"

#include "lumo/platform/rtl/Components.h"

namespace platform {

void DatabaseError(const String& Message, TComponent* Component) {
    if (Component != nullptr && !Component->GetName().empty())
        throw EDatabaseError(Format("%s: %s", {Component->GetName(), Message}));
    throw EDatabaseError(Message);
}

void DatabaseErrorFmt(const String& Message, std::initializer_list<TFormatArg> Args, TComponent* Component) {
    DatabaseError(Format(Message, Args), Component);
}

}  // namespace platform
