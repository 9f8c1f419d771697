// Employees and their children.
#include "lumo/runtime/samples/LumoDemo.h"

#include "lumo/runtime/list/LumoProp.h"

using namespace platform;

namespace lumo {

TChild* TChildList::AddChild(Integer EmpNo, const String& FirstName, TDate BirthDate, TSex Sex) {
    TOwned<TChild> child(New<TChild>());
    child->SetEmpNo(EmpNo);
    child->SetFirstName(FirstName);
    child->SetBirthDate(BirthDate);
    child->SetSex(Sex);
    Add(child.get());
    return child.release();
}

void TEmployee::Destroy() {
    FreeAndNil(FChildList);
    inherited::Destroy();
}

TChildList* TEmployee::GetChildList() const {
    if (FChildList == nullptr) FChildList = New<TChildList>();
    return FChildList;
}

TEmployee* TEmployee::AddChild(const String& FirstName, TDate BirthDate, TSex Sex) {
    GetChildList()->AddChild(0, FirstName, BirthDate, Sex);
    return this;
}

TEmployee* TEmployeeList::AddEmployee(Integer EmpNo, const String& LastName, const String& FirstName, Integer PhoneExt,
                                      TDate HireDate, Currency Salary) {
    TOwned<TEmployee> employee(New<TEmployee>());
    employee->SetEmpNo(EmpNo);
    employee->SetLastName(LastName);
    employee->SetFirstName(FirstName);
    employee->SetPhoneExt(PhoneExt);
    employee->SetHireDate(HireDate);
    employee->SetSalary(Salary);
    Add(employee.get());
    return employee.release();
}

void InitializeLumoDemoUnit() {
    PublishSampleSet<TChild>();
    PublishSampleSet<TEmployee>()
        .Property("ChildList", &TEmployee::GetChildList)
        .Attribute<FieldInvisibleAttribute>();
    TLumoProviderList::RegisterListProvider(TEmployee::ClassInfo(), "ChildList", TChildList::ClassInfo(),
                                            TLumoChildListProvider::ClassInfo());
}

}  // namespace lumo
