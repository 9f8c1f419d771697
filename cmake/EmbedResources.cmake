# Writes OUTPUT, a C++ source that holds the resources listed in MANIFEST (lines "TYPE;NAME;FILE")
# as the module MODULE, registered while its library is loaded.
file(STRINGS "${MANIFEST}" entries)
set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  list(GET entry 0 type)
  list(GET entry 1 name)
  list(GET entry 2 path)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const platform::Byte Resource${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", platform::RT_${type}, Resource${index}, sizeof(Resource${index}) - 1},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the resources of ${MODULE}; do not edit.
#include \"lumo/platform/rtl/Resources.h\"

namespace {

${arrays}
const platform::TResourceEntry Entries[] = {
${table}};

const platform::TResourceModule Module{\"${MODULE}\", Entries, sizeof(Entries) / sizeof(Entries[0])};

__attribute__((constructor)) void RegisterModule() { platform::RegisterModuleResources(&Module); }
__attribute__((destructor)) void UnregisterModule() { platform::UnregisterModuleResources(&Module); }

}  // namespace

const platform::HINSTANCE platform::HInstance = &Module;
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
