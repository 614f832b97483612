// What servers and the lines to them do to a PostgreSQL store: an acknowledged entry is there, whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stores/entry_store.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "stores/linked_entry.h"
#include "stores/places.h"
#include "stores/postgresql_server.h"

namespace {

using testing::HasSubstr;

DatabaseEntryIdentifier named(const std::string& text) {
  return DatabaseEntryIdentifier(text);
}

std::map<std::string, std::string> state_of(const std::string& place) {
  const auto store = open_entry_store(place);
  for (const auto& problem : store->verify().problems) {
    ADD_FAILURE() << problem.entry << " " << problem.component << ": " << problem.text;
  }
  std::map<std::string, std::string> state;
  for (const auto& identifier : store->select({}))
    state[identifier.text()] = archived(*store->entry(identifier));
  return state;
}

class PostgresqlFaults : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.is_installed()) GTEST_SKIP() << "the server is not installed";
    place_ = server_.new_database();
  }

  PostgresqlServer& server_ = PostgresqlServer::shared();
  std::string place_;
};

TEST_F(PostgresqlFaults, NameADatabaseWithoutAStore) {
  EXPECT_THAT(message_of<EntryStoreError>([&] { static_cast<void>(open_entry_store(place_)); }),
              HasSubstr("there is no store in this database (dbentry init makes one)"));
  init_entry_store(place_).reset();
  EXPECT_THAT(message_of<EntryStoreError>([&] { init_entry_store(place_).reset(); }),
              HasSubstr("there is a store in this database already"));
}

TEST_F(PostgresqlFaults, NameAServerThatIsNotThereWithoutItsPassword) {
  const std::string message = message_of<EntryStoreError>(
      [] { static_cast<void>(open_entry_store("postgresql://me:secret@127.0.0.1:1/no?connect_timeout=2")); });
  EXPECT_THAT(message, HasSubstr("postgresql://me@127.0.0.1:1/no"));
  EXPECT_THAT(message, testing::Not(HasSubstr("secret")));
}

TEST_F(PostgresqlFaults, OfAServerThatIsStoppedAndStartedEndWithIt) {
  const auto store = init_entry_store(place_);
  store->put(entry_of_year("A", 1999), {}, OnDuplicate::refuse);
  server_.stop();
  EXPECT_THROW(static_cast<void>(store->entry(named("A"))), EntryStoreError);
  EXPECT_THROW(store->put(entry_named("B"), {}, OnDuplicate::refuse), EntryStoreError);
  server_.start();
  EXPECT_EQ(store->entry(named("A"))->publication()->year, 1999);
  EXPECT_EQ(store->put(entry_named("B"), {}, OnDuplicate::refuse), StoreResult::added);
  server_.stop();
  server_.start();
  EXPECT_EQ(store->put(entry_named("C"), {}, OnDuplicate::refuse), StoreResult::added);
  EXPECT_EQ(state_of(place_).size(), 3U);
}

TEST_F(PostgresqlFaults, OfAServerThatIsKilledWhileItWritesLoseNothingAcknowledged) {
  auto store = init_entry_store(place_);
  std::vector<std::string> acknowledged;
  int number = 0;
  for (int kill = 0; kill < 5; ++kill) {
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * kill));
      server_.kill();
    });
    try {
      for (;;) {
        const std::string identifier = "K" + std::to_string(number++);
        store->put(linked_entry(identifier), {}, OnDuplicate::refuse);
        acknowledged.push_back(identifier);
      }
    } catch (const EntryStoreError&) {
    }
    killer.join();
    server_.start();
  }
  const auto state = state_of(place_);
  for (const std::string& identifier : acknowledged) EXPECT_TRUE(state.contains(identifier)) << identifier;
  EXPECT_GT(acknowledged.size(), 5U);
}

// A line to the server that ends after a number of bytes have come from it.
class CutLine {
 public:
  CutLine(const std::string& server_socket, const std::string& folder) : server_(server_socket) {
    path_ = folder + "/.s.PGSQL.5432";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = address_of(path_);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
      throw std::runtime_error("no socket could be made");
    }
    thread_ = std::thread([this] { serve(); });
  }
  CutLine(const CutLine&) = delete;
  CutLine& operator=(const CutLine&) = delete;
  ~CutLine() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
    ::unlink(path_.c_str());
  }

  // From now on; with `again`, every later line is cut at once.
  void cut_after(long bytes, bool again) {
    rest_ = -1;
    was_cut_ = false;
    again_ = again;
    rest_ = bytes;
  }
  void never_cut() { rest_ = -1; }
  [[nodiscard]] bool was_cut() const { return was_cut_; }

 private:
  struct Pair {
    int client;
    int server;
  };

  static sockaddr_un address_of(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
  }

  void serve() {
    std::vector<Pair> pairs;
    const auto cut = [&](std::size_t index) {
      ::close(pairs[index].client);
      ::close(pairs[index].server);
      pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(index));
    };
    while (!stopping_) {
      std::vector<pollfd> waiting = {{listener_, POLLIN, 0}};
      for (const Pair& pair : pairs) {
        waiting.push_back({pair.client, POLLIN, 0});
        waiting.push_back({pair.server, POLLIN, 0});
      }
      ::poll(waiting.data(), waiting.size(), 5);
      for (std::size_t index = pairs.size(); index-- > 0;) {
        const bool client = waiting[1 + 2 * index].revents != 0;
        const bool server = waiting[2 + 2 * index].revents != 0;
        if ((client && !forward(pairs[index].client, pairs[index].server, false)) ||
            (server && !forward(pairs[index].server, pairs[index].client, true))) {
          cut(index);
        }
      }
      if ((waiting[0].revents & POLLIN) != 0) {
        const int client = ::accept(listener_, nullptr, nullptr);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = address_of(server_);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
          pairs.push_back({client, server});
        } else {
          ::close(client);
          ::close(server);
        }
      }
    }
    while (!pairs.empty()) cut(0);
  }

  // False where the line ends here.
  bool forward(int from, int to, bool is_counted) {
    std::array<char, 4096> buffer;
    ssize_t count = ::recv(from, buffer.data(), buffer.size(), 0);
    if (count <= 0) return false;
    bool is_end = false;
    if (is_counted && rest_ >= 0) {
      is_end = count > rest_;
      count = std::min<ssize_t>(count, rest_);
      rest_ -= count;
      if (is_end) {
        was_cut_ = true;
        if (!again_) rest_ = -1;
      }
    }
    return ::send(to, buffer.data(), static_cast<std::size_t>(count), MSG_NOSIGNAL) == count && !is_end;
  }

  std::string server_;
  std::string path_;
  int listener_ = -1;
  std::atomic<long> rest_ = -1;
  std::atomic<bool> again_ = false;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> was_cut_ = false;
  std::thread thread_;
};

TEST_F(PostgresqlFaults, OfACutLineLeaveAWriteWholeOrUndone) {
  const StoreFolder folder;
  CutLine line(server_.socket(), folder.file("."));
  const std::string through = server_.through(folder.file("."), place_);
  init_entry_store(place_).reset();
  for (const bool again : {false, true}) {
    int undone = 0;
    for (long bytes = 300;; bytes += 97) {
      const auto store = open_entry_store(place_);
      store->put(entry_of_year("A", 1999), {}, OnDuplicate::replace);
      if (store->contains(named("C"))) store->remove(named("C"));
      const auto before = state_of(place_);
      const Entries entries = {entry_of_year("A", 2001), linked_entry("C")};
      line.cut_after(bytes, again);
      bool is_done = false;
      std::string message;
      try {
        static_cast<void>(open_entry_store(through)->put_all(puts_of(entries), OnDuplicate::replace));
        is_done = true;
      } catch (const EntryStoreError& error) {
        message = error.what();
        ++undone;
      }
      const bool was_cut = line.was_cut();
      line.never_cut();
      const auto after = state_of(place_);
      if (is_done) {
        EXPECT_EQ(after.size(), 2U) << bytes;
        EXPECT_NE(after.at("A"), before.at("A")) << bytes;
      } else if (after != before) {
        EXPECT_THAT(message, HasSubstr("whether it was stored is not known")) << bytes;
        EXPECT_EQ(after.size(), 2U) << bytes;
      }
      if (!was_cut) break;
    }
    EXPECT_GT(undone, again ? 5 : 2);
  }
}

// Runs `work` in a process of its own; gives its number.
pid_t started(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  try {
    work();
    std::_Exit(0);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::_Exit(1);
  }
}

TEST_F(PostgresqlFaults, AreNoneWhereTwoProcessesWriteAndFourRead) {
  init_entry_store(place_)->put(entry_of_year("SHARED", 1900), {}, OnDuplicate::refuse);
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    children.push_back(started([&] {
      const auto store = open_entry_store(place_);
      for (int round = 1; round <= 60; ++round) {
        const Entries entries = {entry_of_year("SHARED", 1900 + 2 * round + writer),
                                 entry_named(std::to_string(writer) + "-" + std::to_string(round))};
        static_cast<void>(store->put_all(puts_of(entries), OnDuplicate::replace));
      }
    }));
  }
  for (int reader = 0; reader < 4; ++reader) {
    children.push_back(started([&] {
      const auto store = open_entry_store(place_);
      for (int round = 0; round < 150; ++round) {
        const auto snapshot = store->snapshot();
        if (store->entry(named("SHARED"))->publication()->year < 1900)
          throw std::runtime_error("a wrong year");
        if (store->count() != store->select({}).size())
          throw std::runtime_error("two states in one snapshot");
      }
    }));
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(state_of(place_).size(), 121U);
}

}  // namespace
