#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsWorld.h"
