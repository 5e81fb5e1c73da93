// The credits screen.
#pragma once

void DrawCredits();
