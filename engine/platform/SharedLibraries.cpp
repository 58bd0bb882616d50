#include "engine/platform/SharedLibraries.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

SharedLibraries::SharedLibraries(std::string name, std::vector<std::string> sonames)
    : _name(std::move(name)), _sonames(std::move(sonames)) {}

void SharedLibraries::Load() {
    std::call_once(_loaded, [this] {
        for (const std::string& soname : _sonames) {
            // Bound as their functions are first called, as for a library the program is
            // linked with: binding all of them now would cost a window's start-up milliseconds.
            void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (handle == nullptr) {
                const char* why = dlerror();
                _error = _name + " cannot be loaded (" + (why != nullptr ? why : soname) + ")";
                return;
            }
            _handles.push_back(handle);
        }
    });
}

const std::string& SharedLibraries::Error() {
    Load();
    return _error;
}

void* SharedLibraries::Find(const char* symbol) {
    if (!Error().empty()) {
        return nullptr;
    }
    for (void* handle : _handles) {
        if (void* address = dlsym(handle, symbol)) {
            return address;
        }
    }
    return nullptr;
}

}  // namespace engine
