#include "lumo/platform/rtl/Components.h"

#include <algorithm>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Lists.h"

namespace platform {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, T item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void TComponent::Create(TComponent* AOwner) {
    inherited::Create();
    FComponentStyle = {csInheritable};
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

void TComponent::Destroy() {
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (FOwner != nullptr) FOwner->RemoveComponent(this);
    inherited::Destroy();
}

void TComponent::BeforeDestruction() {
    if (!FComponentState.Contains(csDestroying)) Destroying();
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* component : FComponents) component->Destroying();
}

// Each component in the list is told once, even when its Notification does not call the
// inherited one, and also when it asks for notification anew while being told.
void TComponent::RemoveFreeNotifications() {
    while (!FFreeNotifies.empty()) {
        TComponent* interested = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        interested->RemoveNotification(this);
        interested->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        // Siblings that asked about the component are told through the owner.
        if (component->FComponentState.Contains(csFreeNotification))
            RemoveComponent(component);
        else
            Remove(component);
        component->Free();
    }
}

TComponent* TComponent::GetComponents(Integer Index) const {
    if (Index < 0 || Index >= GetComponentCount()) RaiseListIndexError<EListError>(Index);
    return FComponents[static_cast<std::size_t>(Index)];
}

Integer TComponent::GetComponentIndex() const {
    if (FOwner == nullptr) return -1;
    auto& siblings = FOwner->FComponents;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : static_cast<Integer>(found - siblings.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
    Integer current = GetComponentIndex();
    if (current < 0) return;
    auto& siblings = FOwner->FComponents;
    Value = std::clamp(Value, 0, static_cast<Integer>(siblings.size()) - 1);
    if (Value == current) return;
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    for (TComponent* owner = this; owner != nullptr; owner = owner->FOwner)
        if (owner == AComponent) throw EComponentError("A component cannot own itself");
    AComponent->ValidateContainer(this);
    ValidateRename(AComponent, "", AComponent->FName);
    if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->FOwner != this) return;
    ValidateRename(AComponent, AComponent->FName, "");
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    AComponent->FOwner = nullptr;
    std::erase(FComponents, AComponent);
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, AName)) return component;
    return nullptr;
}

void TComponent::SetName(const TComponentName& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(Format("'%s' is not a valid component name", {NewName}));
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent != nullptr && !SameText(CurName, NewName) && AComponent->FOwner == this &&
        FindComponent(NewName) != nullptr)
        throw EComponentError(Format("A component named %s already exists", {NewName}));
    if (FComponentState.Contains(csDesigning) && FOwner != nullptr)
        FOwner->ValidateRename(AComponent, CurName, NewName);
}

void TComponent::SetSubComponent(bool IsSubComponent) {
    if (IsSubComponent)
        FComponentStyle.Include(csSubComponent);
    else
        FComponentStyle.Exclude(csSubComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (FOwner == nullptr || AComponent->FOwner != FOwner) {
        if (!Contains(FFreeNotifies, AComponent)) {
            FFreeNotifies.push_back(AComponent);
            AComponent->FreeNotification(this);
        }
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) { std::erase(FFreeNotifies, AComponent); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
    // Walks down from the end; components may leave the list while being told.
    for (std::size_t i = FComponents.size(); i-- > 0; i = std::min(i, FComponents.size()))
        FComponents[i]->Notification(AComponent, Operation);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* component : FComponents) component->SetDesigning(Value);
}

void TComponent::SetAncestor(bool Value) {
    if (Value)
        FComponentState.Include(csAncestor);
    else
        FComponentState.Exclude(csAncestor);
    for (TComponent* component : FComponents) component->SetAncestor(Value);
}

void TComponent::SetInline(bool Value) {
    if (Value)
        FComponentState.Include(csInline);
    else
        FComponentState.Exclude(csInline);
}

// ---- Class registry

namespace {

std::vector<TClass>& RegisteredClasses() {
    static std::vector<TClass> classes;
    return classes;
}

}  // namespace

void RegisterClass(TClass AClass) {
    auto& classes = RegisteredClasses();
    for (TClass cls = AClass; cls != nullptr && !Contains(classes, cls); cls = cls->Parent()) {
        if (GetClass(cls->ClassName()) != nullptr)
            throw EFilerError(Format("A class named %s already exists", {cls->ClassName()}));
        classes.push_back(cls);
        if (cls == TPersistent::ClassInfo()) break;
    }
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
    for (TClass cls : AClasses) RegisterClass(cls);
}

void UnRegisterClass(TClass AClass) { std::erase(RegisteredClasses(), AClass); }

TClass GetClass(std::string_view AClassName) {
    for (TClass cls : RegisteredClasses())
        if (SameText(cls->ClassName(), AClassName)) return cls;
    return nullptr;
}

TClass FindClass(std::string_view AClassName) {
    TClass cls = GetClass(AClassName);
    if (cls == nullptr) throw EClassNotFound(Format("Class %s not found", {AClassName}));
    return cls;
}

// ---- Palette registry

namespace {

struct TPalettePage {
    String Name;
    std::vector<TComponentClass> Classes;
};

std::vector<TPalettePage>& PalettePages() {
    static std::vector<TPalettePage> pages;
    return pages;
}

TPalettePage* FindPalettePage(std::string_view Name) {
    for (TPalettePage& page : PalettePages())
        if (SameText(page.Name, Name)) return &page;
    return nullptr;
}

const TPalettePage* PageHolding(TComponentClass AClass) {
    for (const TPalettePage& page : PalettePages())
        if (Contains(page.Classes, AClass)) return &page;
    return nullptr;
}

[[noreturn]] void RegistrationError(const String& Reason) {
    throw EComponentError("Invalid component registration: " + Reason);
}

// Every check runs before anything is registered, so that a bad call leaves the palette as it was.
void CheckRegistration(const String& Page, std::initializer_list<TComponentClass> ComponentClasses) {
    if (Page.empty()) RegistrationError("the page has no name");
    for (TComponentClass cls : ComponentClasses) {
        if (cls == nullptr) RegistrationError(Format("a class for the page %s is missing", {Page}));
        if (!cls->InheritsFrom(TComponent::ClassInfo()))
            RegistrationError(Format("%s is not a component class", {cls->ClassName()}));
        const TPalettePage* holder = PageHolding(cls);
        if (holder != nullptr && !SameText(holder->Name, Page))
            RegistrationError(Format("%s is already on the page %s", {cls->ClassName(), holder->Name}));
    }
}

}  // namespace

void RegisterComponents(const String& Page, std::initializer_list<TComponentClass> ComponentClasses) {
    CheckRegistration(Page, ComponentClasses);
    TPalettePage* page = FindPalettePage(Page);
    if (page == nullptr) page = &PalettePages().emplace_back(TPalettePage{Page, {}});
    for (TComponentClass cls : ComponentClasses)
        if (!Contains(page->Classes, cls)) page->Classes.push_back(cls);
}

std::vector<String> GetPalettePages() {
    std::vector<String> names;
    for (const TPalettePage& page : PalettePages()) names.push_back(page.Name);
    return names;
}

std::vector<TComponentClass> GetPaletteClasses(std::string_view Page) {
    const TPalettePage* page = FindPalettePage(Page);
    return page != nullptr ? page->Classes : std::vector<TComponentClass>{};
}

void UnRegisterComponents(const std::vector<TComponentClass>& ComponentClasses) {
    std::vector<TPalettePage>& pages = PalettePages();
    for (TPalettePage& page : pages)
        std::erase_if(page.Classes, [&](TComponentClass cls) { return Contains(ComponentClasses, cls); });
    std::erase_if(pages, [](const TPalettePage& page) { return page.Classes.empty(); });
}

void InitializeComponents() {
    Published<TComponent>()
        .Property("Name", &TComponent::GetName, &TComponent::SetName)
        .Stored(false)
        .Property("Tag", &TComponent::GetTag, &TComponent::SetTag)
        .Default(0);
}

}  // namespace platform
