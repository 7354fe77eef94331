// Under AddressSanitizer: Mesa's software GL driver keeps some allocations for the life of the
// process and is unloaded before the leak check runs, which leaves its frames without a module
// name that tests/sanitizers/lsan.supp could match. Keeping the driver loaded (RTLD_NODELETE)
// lets the suppression name it; nothing else changes. Linked into every test program and the game
// binary of the sanitizer build only.

#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kDriverKept = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "swrast_dri.so", "kms_swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    for (const char* lib :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

}  // namespace
