// The program entry: the real window, input and sound through SDL, then the game.
#include "shell/Main.h"
#include "platform/backend/sdl/SdlBackend.h"

#include <iostream>

int main() {
    plat::TSdlBackend backend;
    if (!backend.Start()) {
        std::cerr << "Zentharo: " << backend.Error() << '\n';
        return 1;
    }
    plat::SetBackend(&backend);
    // A close of the window, Ctrl+C or SIGTERM arrive as a quit event and end the program
    // through the form's shutdown, which writes Config.ini and the log.
    const int result = ProgramMain();
    plat::SetBackend(nullptr);
    return result;
}
