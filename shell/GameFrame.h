// The game screen's tick: which of the game's steps run depends on the open windows, the
// mode and whether the player lives; then the world and everything over it is drawn.
#pragma once

// The survival clock: a survival second is 34 ticks.
extern int SurvivalTicks;
extern int WaveSeconds;
extern int SurvivedSeconds; // the score
// Ticks since the last regeneration step of energy and of health.
extern int EnergyRegenTicks;
extern int HealthRegenTicks;

void DrawGameFrame();

// The clock and the regeneration counters back to 0.
void ResetGameFrame();
