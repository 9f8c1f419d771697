// The IDE's tools interface as the headless host offers it: the splash screen that lists the
// installed products while the IDE starts, and the services object, which may offer the IDE's
// about box.
#pragma once

#include <vector>

#include "lumo/platform/rtl/Interfaces.h"
#include "lumo/platform/vcl/Graphics.h"

namespace platform {

class IOTASplashScreenServices : public virtual IInterface {
public:
    static constexpr TGUID IID{0xE0E1A8A7, 0x6C3B, 0x4B1E, {0x9A, 0x35, 0x1C, 0x5D, 0x62, 0x7E, 0x3B, 0x10}};

    // Shows a product with its bitmap; the bitmap is copied, the caller keeps its own.
    virtual void AddPluginBitmap(const String& ACaption, HBITMAP ABitmap, bool AIsUnRegistered = false,
                                 const String& ALicenseStatus = "", const String& ASKUName = "") = 0;

protected:
    ~IOTASplashScreenServices() = default;
};

class IOTAAboutBoxServices : public virtual IInterface {
public:
    static constexpr TGUID IID{0x62A2F7FD, 0x16F1, 0x45B9, {0x94, 0x17, 0xA2, 0xD2, 0x93, 0xD0, 0x7A, 0x22}};

    // Lists a product in the IDE's about box, with a copy of its bitmap; the result names the entry.
    virtual Integer AddPluginInfo(const String& ATitle, const String& ADescription, HBITMAP AImage,
                                  bool AIsUnRegistered = false, const String& ALicenseStatus = "",
                                  const String& ASKUName = "") = 0;
    // Removes an entry; an index that names none does nothing.
    virtual void RemovePluginInfo(Integer Index) = 0;

protected:
    ~IOTAAboutBoxServices() = default;
};

// A product as the splash screen or the about box lists it.
struct TIDEProductEntry {
    String Title;
    String Description;  // about box only
    TOwned<TBitmap> Bitmap;  // the copy; empty when the handle named no bitmap
    bool IsUnRegistered = false;
    String LicenseStatus;
    String SKUName;
};

class TIDESplashScreen : public TInterfacedObject, public IOTASplashScreenServices {
    LUMO_CLASS(TIDESplashScreen, TInterfacedObject)
public:
    void AddPluginBitmap(const String& ACaption, HBITMAP ABitmap, bool AIsUnRegistered = false,
                         const String& ALicenseStatus = "", const String& ASKUName = "") override;
    const std::vector<TIDEProductEntry>& GetEntries() const { return FEntries; }

protected:
    void* GetInterface(const TGUID& iid) override;

private:
    std::vector<TIDEProductEntry> FEntries;
};

class TIDEAboutBox : public TInterfacedObject, public IOTAAboutBoxServices {
    LUMO_CLASS(TIDEAboutBox, TInterfacedObject)
public:
    // Entries are numbered from 0 in the order they came; a removed entry keeps its number.
    Integer AddPluginInfo(const String& ATitle, const String& ADescription, HBITMAP AImage,
                          bool AIsUnRegistered = false, const String& ALicenseStatus = "",
                          const String& ASKUName = "") override;
    void RemovePluginInfo(Integer Index) override;
    // The entries that are listed (not removed), in order.
    std::vector<const TIDEProductEntry*> GetEntries() const;

protected:
    void* GetInterface(const TGUID& iid) override;

private:
    std::vector<TIDEProductEntry> FEntries;
    std::vector<bool> FRemoved;
};

// The IDE's services object: it answers for the about-box service when the IDE has one.
class TIDEServices : public TInterfacedObject {
    LUMO_CLASS(TIDEServices, TInterfacedObject)
protected:
    using inherited::Create;  // reintroduced
public:
    // AboutBox may be null: an IDE without the about-box service.
    virtual void Create(IOTAAboutBoxServices* AboutBox);
    void Destroy() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

private:
    IOTAAboutBoxServices* FAboutBox = nullptr;  // a counted reference
};

// Set by the IDE host: the splash screen while the IDE starts (null afterwards) and the services
// object. The host keeps them alive while they are set.
extern IOTASplashScreenServices* SplashScreenServices;
extern IInterface* BorlandIDEServices;

}  // namespace platform
