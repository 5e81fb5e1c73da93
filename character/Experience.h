// Experience for kills and the level-up it brings.
#pragma once

#include <string>

// Credits a killed enemy of Kind (lower-case) and Level to the character.
void AwardKill(const std::string& kind, int level);
