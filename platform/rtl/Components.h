// Components: owners that free what they own, names unique among siblings, free notification
// that clears references to a component before it goes, and the class registry of form streaming.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "lumo/platform/rtl/Persistent.h"
#include "lumo/platform/rtl/Rtti.h"
#include "lumo/platform/rtl/Sets.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

class TComponent;
class TReader;
class TWriter;

using TComponentClass = TClass;
using TComponentName = String;

enum class TOperation : Byte { opInsert, opRemove };
using enum TOperation;

enum class TComponentStateItem : Byte {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
using enum TComponentStateItem;
using TComponentState = TSet<TComponentStateItem>;
LUMO_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
          csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
LUMO_SET(TComponentState)

enum class TComponentStyleItem : Byte { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using enum TComponentStyleItem;
using TComponentStyle = TSet<TComponentStyleItem>;
LUMO_ENUM(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
LUMO_SET(TComponentStyle)

// How a text lies in its space: fields and labels share it.
enum class TAlignment : Byte { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
LUMO_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    LUMO_CLASS(TComponent, TPersistent)
protected:
    using inherited::Create;  // reintroduced
public:
    // Inserts the new component into AOwner's components when AOwner is set.
    virtual void Create(TComponent* AOwner);
    // Destroying, then opRemove to every component that asked for free notification, then the owned
    // components are freed (last first), then the component leaves its owner (which notifies the
    // owner and the owner's components).
    void Destroy() override;
    void BeforeDestruction() override;

    TComponent* GetOwner() override { return FOwner; }
    // Bad indexes raise EListError "List index out of bounds (%d)".
    TComponent* GetComponents(Integer Index) const;
    Integer GetComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    // The position among the owner's components; -1 without an owner.
    Integer GetComponentIndex() const;
    // Moves the component among its owner's components; the index is clamped to the list.
    void SetComponentIndex(Integer Value);
    // Takes AComponent into the owned components (from its former owner, if any).
    void InsertComponent(TComponent* AComponent);
    // Gives up an owned component without freeing it; a component owned by another does nothing.
    void RemoveComponent(TComponent* AComponent);
    // The owned component of that name, compared without case; null for an empty name.
    TComponent* FindComponent(std::string_view AName) const;
    void DestroyComponents();
    // Sets csDestroying on the component and every component it owns.
    void Destroying();

    const TComponentName& GetName() const { return FName; }
    // An identifier or empty, unique among the owner's components: EComponentError
    // "'%s' is not a valid component name" / "A component named %s already exists".
    virtual void SetName(const TComponentName& NewName);
    NativeInt GetTag() const { return FTag; }
    void SetTag(NativeInt Value) { FTag = Value; }
    String GetNamePath() override { return FName; }

    TComponentState GetComponentState() const { return FComponentState; }
    TComponentStyle GetComponentStyle() const { return FComponentStyle; }
    void SetSubComponent(bool IsSubComponent);

    // AComponent is told (Notification with opRemove) when this component goes, and this one when
    // AComponent goes. Components of the same owner are told through the owner instead.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Puts the component, and with SetChildren the components it owns, into or out of the
    // designing state; the IDE host calls it for the forms it designs.
    void SetDesigning(bool Value, bool SetChildren = true);

    // Streaming: the components written as children of this one, and the component that a
    // streamed component belongs to as a child.
    virtual void GetChildren(const TGetChildProc&, TComponent*) {}
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    virtual void SetParentComponent(TComponent*) {}

protected:
    // Told of components inserted into or removed from the owner, and of components going that
    // this one asked about. Overrides clear their references and end with the inherited call, which
    // passes the news on to the owned components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called by form streaming after all properties are read: leaves the loading state.
    virtual void Loaded();
    void Loading() { FComponentState.Include(csLoading); }
    void Updating() { FComponentState.Include(csUpdating); }
    void Updated() { FComponentState.Exclude(csUpdating); }
    void SetAncestor(bool Value);
    void SetInline(bool Value);
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }
    virtual void ValidateInsert(TComponent*) {}

    // Form streaming: the component's properties and children, read through TReader::ReadData and
    // written through TWriter::WriteData.
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    // The owner of the components read as children of this one; null leaves them to the root.
    virtual TComponent* GetChildOwner() { return nullptr; }
    // The parent given to the components read as children of this one.
    virtual TComponent* GetChildParent() { return this; }
    // Moves a child read from an inherited form to the position the form gives it.
    virtual void SetChildOrder(TComponent*, Integer) {}

private:
    // Form streaming sets the reading and writing states.
    friend class TReader;
    friend class TWriter;

    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void RemoveFreeNotifications();

    TComponent* FOwner = nullptr;
    TComponentName FName;
    NativeInt FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle;
};

// ---- Platforms a component class supports --------------------------------------------------------

// Bits of ComponentPlatformsAttribute's value.
inline constexpr Cardinal pidWin32 = 1;
inline constexpr Cardinal pidWin64 = 2;

// The platforms a component class is made for, as a class attribute that the IDE's palette reads:
//     Published<TMyComponent>().ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64);
class ComponentPlatformsAttribute : public TCustomAttribute {
    LUMO_CLASS(ComponentPlatformsAttribute, TCustomAttribute)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(Cardinal Platforms) {
        inherited::Create();
        FPlatforms = Platforms;
    }
    Cardinal GetPlatforms() const { return FPlatforms; }
    void SetPlatforms(Cardinal Value) { FPlatforms = Value; }

private:
    Cardinal FPlatforms = 0;
};

// ---- Class registry for form streaming ----------------------------------------------------------

// Registers a persistent class and its ancestors up to TPersistent under their names; a different
// class of a registered name raises EFilerError "A class named %s already exists".
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
void UnRegisterClass(TClass AClass);
// The registered class of that name (without case): GetClass gives null, FindClass raises
// EClassNotFound "Class %s not found".
TClass GetClass(std::string_view AClassName);
TClass FindClass(std::string_view AClassName);

// ---- Palette registry -----------------------------------------------------------------------------

// The component palette that Register procedures fill and the design-time host reads: pages in the
// order of their first registration, each with its classes in the order of the calls. Page names
// match without case and keep the spelling of their first registration. A class already on the page
// stays where it is; a missing class, one that is no component class, one on another page, or an
// empty page name raises EComponentError, and nothing of that call is registered.
void RegisterComponents(const String& Page, std::initializer_list<TComponentClass> ComponentClasses);
std::vector<String> GetPalettePages();
// The classes of a page in order; none for a page the palette does not have.
std::vector<TComponentClass> GetPaletteClasses(std::string_view Page);
// Takes classes off the palette, as the IDE does when it unloads the package that registered them;
// a page left without classes goes. Classes not on the palette are passed over.
void UnRegisterComponents(const std::vector<TComponentClass>& ComponentClasses);

// The unit's initialization: publishes TComponent's properties.
void InitializeComponents();

}  // namespace platform
