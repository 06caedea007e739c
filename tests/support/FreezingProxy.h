#pragma once
// A relay between the program and the test server's socket that can stop passing bytes, as a
// network that froze: both ends stay connected and hear nothing from each other. It listens at
// a socket of its own or at a port of the loopback address (the server seen over the network),
// and relays to the server's socket; it runs on a thread of its own until it is destroyed.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/ServerConnection.h"

namespace testing_support {

class FreezingProxy {
public:
    // Listens at `listenPath` and relays each connection to the socket at `targetPath`.
    FreezingProxy(const std::string& listenPath, std::string targetPath) : target_(std::move(targetPath))
    {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = address(listenPath);
        ::unlink(listenPath.c_str());
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(listener_, 8) != 0)
            throw std::runtime_error("the proxy cannot listen at " + listenPath);
        thread_ = std::thread([this] { relay(); });
    }
    // Listens at a free port of 127.0.0.1 (port()) and relays to the socket at `targetPath`.
    explicit FreezingProxy(std::string targetPath) : target_(std::move(targetPath))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            throw std::runtime_error("the proxy cannot listen on the loopback address");
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { relay(); });
    }
    ~FreezingProxy()
    {
        stop_ = true;
        thread_.join();
        for (auto [a, b] : pairs_) {
            ::close(a);
            ::close(b);
        }
        ::close(listener_);
    }
    FreezingProxy(const FreezingProxy&) = delete;
    FreezingProxy& operator=(const FreezingProxy&) = delete;

    void freeze(bool frozen) { frozen_ = frozen; }
    int port() const { return port_; }

private:
    static sockaddr_un address(const std::string& path)
    {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
        return at;
    }

    void relay()
    {
        std::vector<char> buffer(65536);
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            if (!frozen_)
                for (auto [a, b] : pairs_) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            std::vector<char> gone(pairs_.size(), 0);
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || gone[(i - 1) / 2]) continue;
                const auto [a, b] = pairs_[(i - 1) / 2];
                const int from = fds[i].fd, to = from == a ? b : a;
                const ssize_t n = ::read(from, buffer.data(), buffer.size());
                if (n > 0 && write(to, buffer.data(), size_t(n))) continue;
                gone[(i - 1) / 2] = 1;   // one end went: the other goes with it
            }
            for (size_t k = pairs_.size(); k-- > 0;)
                if (gone[k]) {
                    ::close(pairs_[k].first);
                    ::close(pairs_[k].second);
                    pairs_.erase(pairs_.begin() + long(k));
                }
            if (fds[0].revents & POLLIN) accept();
        }
    }

    void accept()
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = address(target_);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            ::close(client);
            if (server >= 0) ::close(server);
            return;
        }
        pairs_.emplace_back(client, server);
    }

    static bool write(int to, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(to, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    std::string target_;
    int listener_ = -1;
    int port_ = 0;
    std::vector<std::pair<int, int>> pairs_;
    std::atomic<bool> frozen_{false}, stop_{false};
    std::thread thread_;
};

// A relay listening in `folder` in front of the socket of the server at `where`, and `where`
// reached through it.
inline FreezingProxy relayTo(const db::ServerLocation& where, const std::string& folder)
{
    return FreezingProxy(folder + "/.s.PGSQL.5432", where.host + "/.s.PGSQL." + (where.port.empty() ? "5432" : where.port));
}
inline db::ServerLocation throughRelay(db::ServerLocation where, const std::string& folder)
{
    where.host = folder;
    where.port.clear();
    return where;
}

}  // namespace testing_support
