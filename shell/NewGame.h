// The new-game screen: campaign or survival, the difficulty, and the character's name before
// a campaign starts.
#pragma once

// The difficulty choices take a click only after a longer wait than the buttons.
inline constexpr int kDifficultyClickDelay = 20;

void DrawNewGameMenu();
