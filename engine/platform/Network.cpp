/*
 * Answers whether the network is reachable and measures how long a TCP connection to an address
 * takes. Ping counts and creates a request, then either parks it in _held or passes it to Start,
 * which completes it at once when offline or scripted and otherwise hands it to a detached thread
 * running Probe. That thread shares only the request with the caller, and Complete publishes the
 * result through it.
 */
#include "engine/platform/Network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace engine {

namespace {

constexpr int kDefaultPort = 53;

// "a.b.c.d" or "a.b.c.d:port" into a socket address; false for anything else.
bool ParseAddress(std::string_view text, sockaddr_in& out) {
    int port = kDefaultPort;
    std::string_view host = text;
    if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        std::string_view digits = text.substr(colon + 1);
        // from_chars must use up all the digits: ":53x" stops at the x and is refused, and a colon
        // with nothing after it gives an error.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) return false;
    }
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, std::string(host).c_str(), &out.sin_addr) == 1;
}

}  // namespace

void PingRequest::Complete(int timeMs) {
    {
        // Storing under the mutex keeps a waiter from finding IsDone false and then missing the
        // notification before it sleeps.
        std::lock_guard lock(_mutex);
        _timeMs.store(timeMs, std::memory_order_relaxed);
        // The release store comes last, so a reader that sees done through IsDone also sees the
        // time written above.
        _done.store(true, std::memory_order_release);
    }
    _doneSignal.notify_all();
}

bool PingRequest::WaitFor(std::chrono::milliseconds wait) const {
    std::unique_lock lock(_mutex);
    return _doneSignal.wait_for(lock, wait, [this] { return IsDone(); });
}

Network Network::FromEnvironment() {
    Network network;
    const char* offline = std::getenv("MOWLAND_OFFLINE");
    if (offline && std::string_view(offline) == "1") network.SetReachability(ENetworkReachability::NotReachable);
    return network;
}

int Network::Probe(std::string_view address, std::chrono::milliseconds timeout) {
    sockaddr_in target{};
    if (!ParseAddress(address, target)) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    int result = -1;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // A non-blocking connect normally reports EINPROGRESS. poll then waits for the socket to
    // become writable, which happens on success and on failure alike, so SO_ERROR has to tell them
    // apart.
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        rc = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
        if (rc == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            rc = (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) ? 0 : -1;
        } else {
            rc = -1;
        }
    }
    if (rc == 0) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // A loopback answer takes well under a millisecond; it is still an answer.
        result = std::max<int>(1, static_cast<int>(elapsed.count()));
    }
    ::close(fd);
    return result;
}

std::shared_ptr<PingRequest> Network::Ping(std::string_view address) {
    ++_pingCount;
    auto request = std::make_shared<PingRequest>(std::string(address));
    if (_holdPings)
        _held.push_back(request);
    else
        Start(request);
    return request;
}

void Network::Start(const std::shared_ptr<PingRequest>& request) {
    if (!IsReachable()) {
        request->Complete(-1);
        return;
    }
    if (_scriptedReplyMs) {
        request->Complete(*_scriptedReplyMs);
        return;
    }
    // The request outlives the network if need be: the thread holds it.
    std::thread([request] { request->Complete(Probe(request->Address(), kPingTimeout)); }).detach();
}

void Network::CompleteHeldPings() {
    // Start applies the reachability and scripted reply of this moment, not those in force when
    // Ping was called.
    for (auto& request : _held) Start(request);
    _held.clear();
}

}  // namespace engine
