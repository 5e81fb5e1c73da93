#include "engine/Log.h"

#include "engine/Engine.h"
#include "engine/Services.h"
#include "platform/backend/Backend.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

// A line break inside a message is written as CRLF, like the break that ends each line, so
// the log reads as lines of the same kind throughout.
std::string WithCrlfBreaks(const std::string& msg) {
    std::string out;
    out.reserve(msg.size() + 2);
    for (std::size_t i = 0; i < msg.size(); ++i) {
        if (msg[i] != '\r' && msg[i] != '\n') {
            out += msg[i];
            continue;
        }
        if (msg[i] == '\r' && i + 1 < msg.size() && msg[i + 1] == '\n') ++i;
        out += "\r\n";
    }
    return out;
}

std::string LogLine(const std::string& msg) {
    return plat::FormatLongTime(plat::Backend().Now()) + " " + WithCrlfBreaks(msg) + "\r\n";
}

// One open, one write and one close per line: the line is on disk before the caller goes
// on, and a log deleted during the run simply starts again with the next line.
bool AppendToFile(const std::string& path, const std::string& bytes, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && done == bytes.size();
}

} // namespace

void WriteLog(const std::string& msg, bool append) {
    const std::string path = GamePath + "Log.txt";
    try {
        const std::optional<std::string> real = plat::ResolvePath(path);
        if (!real) {
            std::cerr << "Log.txt: " << path << " lies outside the game folder\n";
        } else if (!AppendToFile(*real, LogLine(msg), append)) {
            std::cerr << "Log.txt: cannot write to " << *real << ": " << std::strerror(errno) << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "Log.txt: cannot write to " << path << ": " << e.what() << '\n';
    }
}

void InternalError(const std::string& code) {
    if (PowerTimer) {
        PowerTimer->MayProcess = false;
        PowerTimer->MayRender = false;
    }
    WriteLog("Internal Error! Error code:\"" + code + "\".", true);
    RequestTerminate();
}
