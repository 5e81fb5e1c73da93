// The player's shot: the equipped weapon fires toward the cursor.
#pragma once

void PlayerFire();
