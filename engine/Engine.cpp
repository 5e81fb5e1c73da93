#include "engine/Engine.h"

std::string GamePath;
