/*
 * Defines the shared path prefix and empties it on reset.
 */
#include "engine/Engine.h"

std::string GamePath;

void ResetEngine() {
    GamePath.clear();
}
