// The program entry: the real window, input and sound through SDL, then the game.
#include "shell/Main.h"
#include "platform/backend/sdl/SdlBackend.h"

int main() {
    // Where SDL cannot start or finds no display, the backend says why on stderr and the game
    // starts all the same: its start-up reports the missing display in its box and its log and
    // ends the program with a failure status, rather than running on with no window.
    plat::TSdlBackend backend;
    backend.Start();
    plat::SetBackend(&backend);
    // A close of the window, Ctrl+C or SIGTERM arrive as a quit event and end the program
    // through the form's shutdown, which writes Config.ini and the log.
    const int result = ProgramMain();
    plat::SetBackend(nullptr);
    return result;
}
