#include "engine/platform/QuitSignals.h"

#if defined(SLINGCLIMB_ANDROID)
#include <SDL.h>
#endif

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

void OnSignal(int signal) {
    received = signal;
}

}  // namespace

void QuitSignals::Install() {
    // SDL would turn SIGINT and SIGTERM into a quit event only while its event loop runs, which
    // headless and screenshot runs never start: one handler serves every kind of run. SDL is
    // told to install none of its own as it is loaded (SdlLibraries.cpp), or here where the
    // program is linked with it.
#if defined(SLINGCLIMB_ANDROID)
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#endif
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the handler runs once; a second signal has its usual effect
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignals::Received() {
    return received;
}

void QuitSignals::Clear() {
    received = 0;
}

}  // namespace engine
