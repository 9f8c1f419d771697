// Sample business classes: employees and their children, each with a typed list, an array and a
// list provider and an array, a list and a table dataset. An employee holds its children in a list
// of its own, which every provider-bound dataset over employees shows as a hidden nested dataset.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

enum class TSex : platform::Byte { Male, Female };
LUMO_ENUM(TSex, Male, Female)

namespace sample_types {
using lumo::TSex;
}  // namespace sample_types

#define LUMO_CHILD_PROPERTIES(Property) \
    Property(Integer, EmpNo)            \
    Property(String, FirstName, 15)     \
    Property(TDate, BirthDate)          \
    Property(TSex, Sex)
LUMO_SAMPLE_CLASS(Child, LUMO_CHILD_PROPERTIES)
#undef LUMO_CHILD_PROPERTIES

class TChildList : public TSampleListOf<TChild> {
    LUMO_CLASS(TChildList, platform::TObjectList)
public:
    // A new child with the four values, appended; the list owns it when it owns its objects.
    TChild* AddChild(platform::Integer EmpNo, const platform::String& FirstName, platform::TDate BirthDate, TSex Sex);
};

LUMO_SAMPLE_DATASETS(Child)

#define LUMO_EMPLOYEE_PROPERTIES(Property) \
    Property(Integer, EmpNo)               \
    Property(String, LastName, 20)         \
    Property(String, FirstName, 15)        \
    Property(Integer, PhoneExt)            \
    Property(TDate, HireDate)              \
    Property(Currency, Salary)

class TEmployee : public platform::TPersistent {
    LUMO_CLASS(TEmployee, platform::TPersistent)
    LUMO_SAMPLE_PROPERTIES(TEmployee, LUMO_EMPLOYEE_PROPERTIES)
public:
    // Frees the child list and with it the children.
    void Destroy() override;

    // The employee's children: an empty list that owns its objects is made on first read and kept.
    TChildList* GetChildList() const;
    // A new child (EmpNo 0) appended to ChildList; gives the employee, so that calls can be chained.
    TEmployee* AddChild(const platform::String& FirstName, platform::TDate BirthDate, TSex Sex);

private:
    mutable TChildList* FChildList = nullptr;
};
#undef LUMO_EMPLOYEE_PROPERTIES

class TEmployeeList : public TSampleListOf<TEmployee> {
    LUMO_CLASS(TEmployeeList, platform::TObjectList)
public:
    // A new employee with the six values and no child list, appended.
    TEmployee* AddEmployee(platform::Integer EmpNo, const platform::String& LastName, const platform::String& FirstName,
                           platform::Integer PhoneExt, platform::TDate HireDate, platform::Currency Salary);
};

LUMO_SAMPLE_DATASETS(Employee)

// The unit's initialization: publishes the classes of both sets and registers TEmployee's ChildList
// with the provider registry, served by TLumoChildListProvider.
void InitializeLumoDemoUnit();

}  // namespace lumo
