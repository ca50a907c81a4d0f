#pragma once
// The demo's mail: its settings send to a server on this machine (localhost, port 2525). The first
// send that goes there while nothing answers starts lumeno-mailsink on that port, which keeps each
// message as a file in the demo's mail folder; the desktop is told where. The sink ends with the
// desktop.
#include <functional>
#include <string>
#include <sys/types.h>

namespace host {

inline constexpr long DemoMailPort = 2525;

// The folder of the demo's home where the sink keeps the messages.
std::string DemoMailFolder();
// What the desktop is told once the sink is started: where the messages are, first, so that a
// short status line still shows it.
std::string DemoMailNote(long port);

class DemoMailSink
{
public:
    // tell: what the desktop shows once the sink is started (where the messages are).
    explicit DemoMailSink(std::function<void(const std::string&)> tell);
    ~DemoMailSink();
    DemoMailSink(const DemoMailSink&) = delete;
    DemoMailSink& operator=(const DemoMailSink&) = delete;

    // Before a send to host:port: starts the sink when the send goes to the demo's server and
    // nothing answers there; returns once it answers (or could not start).
    void BeforeSend(const std::string& host, long port);

private:
    std::function<void(const std::string&)> tell_;
    pid_t pid_ = 0;
};

} // namespace host
