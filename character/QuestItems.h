// The quest items, and picking up what lies under the cursor.
#pragma once

#include <string>

void PickUpGroundItem();
// A quest item of the current map into the backpack, for the script command qitem_put(.
void PutQuestItem(int picture, const std::string& name);
