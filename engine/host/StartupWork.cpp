/*
 * Runs a function on its own thread, holding back its log until the joining thread writes it.
 */
#include "engine/host/StartupWork.h"

#include <exception>
#include <utility>

#include "engine/platform/SdlLibraries.h"

namespace engine {

StartupWork::StartupWork(std::function<void()> work)
    : _thread([this, work = std::move(work)] {
          const HeldLog::Scope held(_log);
          try {
              work();
          } catch (...) {
              // An exception that left the thread's function would terminate the whole program.
              Log::Exception(std::current_exception(), "the start-up work");
          }
          SdlThreadEnds();
      }) {}

StartupWork::~StartupWork() {
    Join();
}

void StartupWork::Join() {
    if (_thread.joinable()) {
        _thread.join();
        _log.Write();
    }
}

}  // namespace engine
