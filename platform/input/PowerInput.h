// Keyboard and mouse as the game reads them: one sample per tick of the 256 keys by
// keyboard scan code, the 8 mouse buttons and the relative motion, and the names of the keys
// that the bindings in Config.ini are written with.
#pragma once

#include "platform/Types.h"

#include <array>
#include <string>

namespace plat {

class TPowerInput {
public:
    bool DoMouse = true; // false: buttons stay up and the motion stays 0

    int Initialize(); // 0 = ok
    void Finalize();
    bool Initialized() const { return initialized_; }

    // Samples the devices once. Keys are not latched: a key pressed and released between two
    // updates is never seen down, which is what the click and typing rules rely on. Presses
    // holds it all the same, for what must take every key.
    void Update();

    std::array<bool, 256> Keys{};      // by scan code (set 1, E0-prefixed codes + 128)
    TKeyPresses Presses;               // the keys that went down since the previous update
    std::array<int, 8> MouseButtons{}; // 1 while down; 0 left, 1 right, 2 middle, 3.. extra
    TPoint MouseDelta{};               // motion since the previous update

    // The name of a scan code; "#" and the code in decimal for codes without one
    // (and for codes outside 0..255).
    static std::string KeyName(int code);

private:
    bool initialized_ = false;
};

} // namespace plat
