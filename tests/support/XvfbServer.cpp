#include "support/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Xvfb reports each display number it finds taken; that is not the test's output.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        // -noreset: an X server starts over when its last client leaves, and refuses the
        // clients that come meanwhile; a program that closes its window and opens another
        // would then find no display.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb writes its display number, then a line feed, once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10'000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    _pid = pid;
    _display = ":" + number;
    _oldDisplay = Env("DISPLAY");
    _oldDriver = Env("SDL_VIDEODRIVER");
    setenv("DISPLAY", _display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

int XvfbServer::RedAt(int x, int y) const {
    ::Display* display = XOpenDisplay(_display.c_str());
    if (display == nullptr) {
        return -1;
    }
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    int red = -1;
    if (image != nullptr) {
        red = static_cast<int>((XGetPixel(image, 0, 0) >> 16) & 0xff);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return red;
}

XvfbServer::~XvfbServer() {
    if (_pid <= 0) {
        return;
    }
    Restore("DISPLAY", _oldDisplay);
    Restore("SDL_VIDEODRIVER", _oldDriver);
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}

}  // namespace testing_support
