#include "lumo/platform/ide/ToolsAPI.h"

namespace platform {

IOTASplashScreenServices* SplashScreenServices = nullptr;
IInterface* BorlandIDEServices = nullptr;

namespace {

TIDEProductEntry ProductEntry(const String& title, const String& description, HBITMAP bitmap, bool isUnRegistered,
                              const String& licenseStatus, const String& skuName) {
    TIDEProductEntry entry{title, description, nullptr, isUnRegistered, licenseStatus, skuName};
    if (TBitmap* source = BitmapOfHandle(bitmap)) {
        entry.Bitmap = MakeOwned<TBitmap>();
        entry.Bitmap->Assign(source);
    }
    return entry;
}

}  // namespace

void TIDESplashScreen::AddPluginBitmap(const String& ACaption, HBITMAP ABitmap, bool AIsUnRegistered,
                                       const String& ALicenseStatus, const String& ASKUName) {
    FEntries.push_back(ProductEntry(ACaption, String(), ABitmap, AIsUnRegistered, ALicenseStatus, ASKUName));
}

void* TIDESplashScreen::GetInterface(const TGUID& iid) {
    if (iid == IOTASplashScreenServices::IID) return static_cast<IOTASplashScreenServices*>(this);
    return inherited::GetInterface(iid);
}

Integer TIDEAboutBox::AddPluginInfo(const String& ATitle, const String& ADescription, HBITMAP AImage,
                                    bool AIsUnRegistered, const String& ALicenseStatus, const String& ASKUName) {
    FEntries.push_back(ProductEntry(ATitle, ADescription, AImage, AIsUnRegistered, ALicenseStatus, ASKUName));
    FRemoved.push_back(false);
    return static_cast<Integer>(FEntries.size()) - 1;
}

void TIDEAboutBox::RemovePluginInfo(Integer Index) {
    if (Index >= 0 && Index < static_cast<Integer>(FRemoved.size())) FRemoved[static_cast<std::size_t>(Index)] = true;
}

std::vector<const TIDEProductEntry*> TIDEAboutBox::GetEntries() const {
    std::vector<const TIDEProductEntry*> listed;
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (!FRemoved[i]) listed.push_back(&FEntries[i]);
    return listed;
}

void* TIDEAboutBox::GetInterface(const TGUID& iid) {
    if (iid == IOTAAboutBoxServices::IID) return static_cast<IOTAAboutBoxServices*>(this);
    return inherited::GetInterface(iid);
}

void TIDEServices::Create(IOTAAboutBoxServices* AboutBox) {
    inherited::Create();
    FAboutBox = AboutBox;
    if (FAboutBox != nullptr) FAboutBox->_AddRef();
}

void TIDEServices::Destroy() {
    if (FAboutBox != nullptr) FAboutBox->_Release();
    inherited::Destroy();
}

HRESULT TIDEServices::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IOTAAboutBoxServices::IID && FAboutBox != nullptr) return FAboutBox->QueryInterface(iid, obj);
    return inherited::QueryInterface(iid, obj);
}

}  // namespace platform
