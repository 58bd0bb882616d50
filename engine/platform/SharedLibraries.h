#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Shared libraries the program is not linked with but loads the first time it needs them, so
// that a run that never needs them (a headless one, one that plays no clip) does not pay for
// loading them and everything they link in. They are loaded once, in order (dependencies first),
// and kept for the rest of the process.
class SharedLibraries {
public:
    // `name` says what they are in the error ("SDL2", "FFmpeg's libraries"); `sonames` are the
    // names the dynamic loader knows them by, of the versions the engine was built against.
    SharedLibraries(std::string name, std::vector<std::string> sonames);

    // Why they cannot be loaded ("SDL2 cannot be loaded (libSDL2-2.0.so.0: cannot open shared
    // object file: ...)"); empty when they are. The first call loads them.
    const std::string& Error();

    // The address of the symbol of this name in the first of the libraries that defines it;
    // nullptr when they cannot be loaded or none defines it.
    void* Find(const char* symbol);

    // The function of this name, of the type the header declares: Function<decltype(&name)>.
    template <class Function>
    Function FindFunction(const char* name) {
        return reinterpret_cast<Function>(Find(name));
    }

private:
    void Load();

    std::string _name;
    std::vector<std::string> _sonames;
    std::vector<void*> _handles;
    std::string _error;
    std::once_flag _loaded;
};

}  // namespace engine

// In a function defined with the name of a library's function (and so with the signature its
// header declares), `real` is the library's own: found once, nullptr where it cannot be loaded.
#define SLINGCLIMB_FIND_REAL(libraries, name) \
    static const auto real = (libraries).FindFunction<decltype(&name)>(#name)
