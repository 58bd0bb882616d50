// Breaks every layer rule once: the layers test expects each of them reported.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/frame/Frame.h"
#include "engine/physics/internal/PhysicsWorld.h"
