#pragma once

#include <jni.h>

#include <memory>

#include "engine/platform/JavaBridge.h"

namespace engine {

// The bridge over JNI to a running Java VM: the Android build's bridge (its host installs it when
// the library is loaded), and the one the bridge's own test runs against a desktop JVM. Calls are
// made on the calling thread, which is attached to the VM if it is not yet.
std::shared_ptr<JavaBridge> CreateJniJavaBridge(JavaVM* vm);

}  // namespace engine
