// Linked into the sanitizer builds' executables only: AddressSanitizer's defaults for them (the
// ASAN_OPTIONS of a run still override each).
//
// intercept_tls_get_addr=0: the sanitizer's record of the thread-local blocks that libraries
// opened at run time allocate (Mesa's software GL driver, loaded by SDL's renderer) can hold a
// range that is no memory with this C library, and the leak check at exit then crashes reading
// it ("Tracer caught signal 11"). Without the record those blocks are not searched for pointers;
// nothing of the program's own lives there (its thread-local data is in the static block, which
// is still searched), and what the driver keeps is suppressed anyway (lsan-suppressions.txt).
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
