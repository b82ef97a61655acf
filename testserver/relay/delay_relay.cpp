// A TCP relay that makes a loopback server look far away: every chunk read
// from either side is passed on only after a set delay, in order, so a round
// trip costs twice the delay while the bytes still flow at full speed. The
// kernel's traffic shaper is not available inside the test server's
// namespaces; this stands in for it.
//
//   delay-relay LISTEN_PORT TARGET_PORT DELAY_MS [LISTEN_ADDRESS]
//
// Listens on LISTEN_ADDRESS:LISTEN_PORT (default 127.0.0.1; another
// loopback address such as 127.0.0.2 lets a client that only speaks to
// port 22 reach the relay) and relays each connection to
// 127.0.0.1:TARGET_PORT. Prints "ready" once it listens. Runs until killed.
#include <arpa/inet.h>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
  Clock::time_point due;
  std::vector<char> bytes;
  size_t sent = 0;
};

// One direction of one connection: what was read from `from`, waiting for
// its time to be written to `to`.
struct Direction {
  int from = -1;
  int to = -1;
  std::deque<Chunk> queue;
  bool readEnded = false;
};

struct Connection {
  Direction up, down;
  bool closed = false;
};

int listenOn(const char* host, int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host, &address.sin_addr) != 1) {
    std::fprintf(stderr, "delay-relay: not an address: %s\n", host);
    std::exit(2);
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    std::perror("delay-relay: listen");
    std::exit(1);
  }
  return fd;
}

int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void noDelay(int fd) {
  int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// Reads what is there into the queue, stamped with its time to leave.
void readInto(Direction& direction, std::chrono::milliseconds delay) {
  std::vector<char> bytes(256 * 1024);
  const ssize_t n = read(direction.from, bytes.data(), bytes.size());
  if (n <= 0) {
    direction.readEnded = true;
    return;
  }
  bytes.resize(static_cast<size_t>(n));
  direction.queue.push_back({Clock::now() + delay, std::move(bytes), 0});
}

// Writes what is due; false when the other side is gone.
bool writeDue(Direction& direction) {
  while (!direction.queue.empty() && direction.queue.front().due <= Clock::now()) {
    Chunk& chunk = direction.queue.front();
    const ssize_t n = send(direction.to, chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent,
                           MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    chunk.sent += static_cast<size_t>(n);
    if (chunk.sent < chunk.bytes.size()) return true;
    direction.queue.pop_front();
  }
  // Everything read was passed on: the end of the input follows it.
  if (direction.readEnded && direction.queue.empty()) shutdown(direction.to, SHUT_WR);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: delay-relay LISTEN_PORT TARGET_PORT DELAY_MS [LISTEN_ADDRESS]\n");
    return 2;
  }
  const int listenPort = std::atoi(argv[1]);
  const int targetPort = std::atoi(argv[2]);
  const std::chrono::milliseconds delay(std::atoi(argv[3]));
  std::signal(SIGPIPE, SIG_IGN);
  const int listener = listenOn(argc == 5 ? argv[4] : "127.0.0.1", listenPort);
  std::printf("ready\n");
  std::fflush(stdout);

  std::vector<Connection> connections;
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    std::vector<Direction*> owners{nullptr};
    int timeout = -1;
    for (Connection& connection : connections) {
      if (connection.closed) continue;
      for (Direction* direction : {&connection.up, &connection.down}) {
        // Reading rests while much waits, so a fast sender cannot fill memory.
        if (!direction->readEnded && direction->queue.size() < 256) {
          fds.push_back({direction->from, POLLIN, 0});
          owners.push_back(direction);
        }
        if (!direction->queue.empty()) {
          const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                                direction->queue.front().due - Clock::now()).count();
          const int step = wait <= 0 ? 1 : static_cast<int>(wait);
          timeout = timeout < 0 ? step : std::min(timeout, step);
        }
      }
    }
    poll(fds.data(), fds.size(), timeout);

    if (fds[0].revents & POLLIN) {
      const int client = accept(listener, nullptr, nullptr);
      const int server = client < 0 ? -1 : connectTo(targetPort);
      if (server < 0) {
        if (client >= 0) close(client);
      } else {
        noDelay(client);
        noDelay(server);
        Connection connection;
        connection.up.from = client;
        connection.up.to = server;
        connection.down.from = server;
        connection.down.to = client;
        connections.push_back(std::move(connection));
      }
    }
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readInto(*owners[i], delay);
    for (Connection& connection : connections) {
      if (connection.closed) continue;
      const bool alive = writeDue(connection.up) && writeDue(connection.down);
      const bool drained = connection.up.readEnded && connection.down.readEnded && connection.up.queue.empty() &&
                           connection.down.queue.empty();
      if (!alive || drained) {
        close(connection.up.from);
        close(connection.down.from);
        connection.closed = true;
      }
    }
  }
}
