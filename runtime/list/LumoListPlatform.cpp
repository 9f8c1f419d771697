// The providers of the platform's own lists: fields and field definitions of a dataset, owned
// components, child controls and the forms of the screen.
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

TClass TLumoFieldsProvider::GetDataClass() const { return TFields::ClassInfo(); }
TClass TLumoFieldsProvider::GetItemClass() const { return TField::ClassInfo(); }
TFields* TLumoFieldsProvider::GetInstance() const { return static_cast<TFields*>(FInstance.GetObject()); }
Integer TLumoFieldsProvider::GetItemCount() const { return GetInstance()->GetCount(); }
TObject* TLumoFieldsProvider::GetItemValue(Integer Index) const { return GetInstance()->GetField(Index); }

TClass TLumoFieldListProvider::GetDataClass() const { return TFieldList::ClassInfo(); }
TClass TLumoFieldListProvider::GetItemClass() const { return TField::ClassInfo(); }

TClass TLumoFieldDefsProvider::GetDataClass() const { return TFieldDefs::ClassInfo(); }
TClass TLumoFieldDefsProvider::GetItemClass() const { return TFieldDef::ClassInfo(); }

TClass TLumoFieldDefListProvider::GetDataClass() const { return TFieldDefList::ClassInfo(); }
TClass TLumoFieldDefListProvider::GetItemClass() const { return TFieldDef::ClassInfo(); }

TClass TLumoControlsProvider::GetDataClass() const { return TWinControl::ClassInfo(); }
TClass TLumoControlsProvider::GetItemClass() const { return TControl::ClassInfo(); }
TWinControl* TLumoControlsProvider::GetInstance() const { return static_cast<TWinControl*>(FInstance.GetObject()); }
Integer TLumoControlsProvider::GetItemCount() const { return GetInstance()->GetControlCount(); }
TObject* TLumoControlsProvider::GetItemValue(Integer Index) const { return GetInstance()->GetControls(Index); }

TClass TLumoScreenFormsProvider::GetDataClass() const { return TScreen::ClassInfo(); }
TClass TLumoScreenFormsProvider::GetItemClass() const { return TForm::ClassInfo(); }
TScreen* TLumoScreenFormsProvider::GetInstance() const { return static_cast<TScreen*>(FInstance.GetObject()); }
Integer TLumoScreenFormsProvider::GetItemCount() const { return GetInstance()->GetFormCount(); }
TObject* TLumoScreenFormsProvider::GetItemValue(Integer Index) const { return GetInstance()->GetForms(Index); }

}  // namespace lumo
