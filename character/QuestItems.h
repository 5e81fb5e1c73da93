// The quest items, and picking up what lies under the cursor.
#pragma once

void PickUpGroundItem();
