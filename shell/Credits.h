// The credits screen.
#pragma once

// The roll's offset runs from 0 to this and starts again at 0.
inline constexpr int kCreditsLastOffset = 900;

void DrawCredits();
