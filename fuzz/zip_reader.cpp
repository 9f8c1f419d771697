// Opens arbitrary bytes as a ZIP archive, reads every entry, and rewrites the archive without its
// first entry (the raw copy of the kept entries). Errors are expected; crashes, leaks and reads
// past a buffer are what the fuzzer looks for.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/Zip.h"

using namespace platform;

namespace {

std::string ArchivePath() {
    static const std::string path = "/tmp/lumo-fuzz-zip-" + std::to_string(getpid()) + ".zip";
    return path;
}

void ReadAndRewrite(TZipFile* zip, const std::string& path) {
    zip->Open(path, zmRead);
    TBytes data;
    for (Integer i = 0; i < zip->FileCount(); ++i) {
        zip->IndexOf(zip->FileName(i));
        zip->Read(i, data);
    }
    zip->Close();
    zip->Open(path, zmReadWrite);
    if (zip->FileCount() > 0) zip->Delete(0);
    zip->Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ArchivePath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    TZipFile* zip = New<TZipFile>();
    try {
        ReadAndRewrite(zip, path);
    } catch (const Exception&) {
    }
    zip->Free();
    std::remove(path.c_str());
    return 0;
}
