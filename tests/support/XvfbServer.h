#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace testing_support {

// A bare X server (Xvfb, no window manager) of its own for one test: started on a free display
// number (Xvfb picks it, so tests running at once never share one), made the process's display
// (DISPLAY set, SDL told to use X11) while it lives, and stopped at the end.
class XvfbServer {
public:
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb is not installed or did not start.
    bool IsRunning() const { return _pid > 0; }
    const std::string& Display() const { return _display; }
    pid_t Pid() const { return _pid; }
    // The red part (0 to 255) of one pixel of what the server shows, or -1 when it cannot be read.
    int RedAt(int x, int y) const;

private:
    pid_t _pid = -1;
    std::string _display;
    std::optional<std::string> _oldDisplay;
    std::optional<std::string> _oldDriver;
};

}  // namespace testing_support
