#pragma once
// A private X server for one test program: Xvfb on a display it picks itself (-displayfd, so
// parallel test programs never race for a number), reachable only with a cookie of its own.
// The tests' windows, fonts and input then take the same road as in a user's session.
#include <string>
#include <sys/types.h>

namespace TestSupport {

class XServer {
public:
    // Starts the server on a screen of width x height at 24 bits; throws std::runtime_error when
    // Xvfb cannot be started or does not answer within ten seconds.
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":<n>", for DISPLAY.
    const std::string& Display() const { return display_; }
    // The cookie file, for XAUTHORITY.
    const std::string& AuthFile() const { return authFile_; }

private:
    void Stop();

    std::string folder_;
    std::string authFile_;
    std::string display_;
    pid_t pid_ = -1;
};

} // namespace TestSupport
