// Linked into the sanitizer builds' executables only. Shared libraries that SDL and the OpenGL
// loader open at run time (the GL driver above all) are otherwise unloaded before the leak check
// at exit, which then cannot say which library a leak came from: it shows the frames as an
// unknown module, and the suppressions of system libraries (lsan-suppressions.txt) cannot match
// them. Keeping every library mapped until the process ends lets each leak be named.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
