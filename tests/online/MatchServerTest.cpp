#include <gtest/gtest.h>

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scenario/Replay.hpp"
#include "game/battle/GameManager.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "online/HeadlessClient.hpp"
#include "online/LockstepMatch.hpp"
#include "online/MatchServer.hpp"

namespace fb {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// A player that speaks the protocol by hand.
class RawPlayer {
public:
    explicit RawPlayer(unsigned short port) : _ws(_io) {
        _ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
        _ws.handshake("127.0.0.1", "/");
        _ws.text(true);
    }
    void Send(const std::string& text) {
        beast::error_code ec;
        _ws.write(asio::buffer(text), ec);
    }
    // The next message whose first word is `word`.
    std::string Next(const std::string& word) {
        while (true) {
            beast::flat_buffer buffer;
            _ws.read(buffer);
            std::string text = beast::buffers_to_string(buffer.data());
            if (text.rfind(word + ' ', 0) == 0) {
                return text;
            }
        }
    }
    bool Closed() {
        beast::flat_buffer buffer;
        beast::error_code ec;
        while (!ec) {
            _ws.read(buffer, ec);
            buffer.consume(buffer.size());
        }
        return true;
    }

private:
    asio::io_context _io;
    websocket::stream<tcp::socket> _ws;
};

// Hostile players of every kind, then two real clients: the server counts each kind, stays up, and the
// real clients' match ends as the server's.
TEST(MatchServer, HostilePlayersAreCountedAndAMatchStillEndsAlike) {
    asio::io_context io;
    MatchServer server(io, {.Humans = 2, .Speed = 100, .Matches = 0});
    const unsigned short port = server.Port();
    std::thread loop([&] { io.run(); });

    // Connections that never speak, not even the WebSocket handshake.
    asio::io_context idleIo;
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 300; ++i) {
        idle.emplace_back(idleIo).connect({asio::ip::make_address("127.0.0.1"), port});
    }

    RawPlayer a(port), b(port);
    a.Send("not a hello");
    a.Send("hello");
    b.Send("hello");
    std::istringstream matchLine(a.Next("match"));
    std::string word;
    MatchSetup setup;
    int fraction = -1;
    matchLine >> word >> setup.Seed >> setup.Humans >> fraction >> setup.Level;
    b.Next("match");
    // A send from the other player's start node, and one from a node the map does not have.
    const BattleData data = LoadBattleData();
    LockstepMatch mirror(setup, data);
    BattleCommand theirs;
    for (int place = 0; place < 64; ++place) {
        BattleCommand probe{{place}, 0, 5};
        if (mirror.Holds(1 - fraction, probe)) {
            theirs = probe;
            break;
        }
    }
    ASSERT_FALSE(theirs.From.empty());
    theirs.Target = theirs.From[0] == 0 ? 1 : 0;
    a.Send(theirs.ToText());
    a.Send("send 9000 to 1 at 5");
    for (const char* bad : {"send", "send 1 to at 5", "hash x y", "pong", "ping 1", ""}) {
        a.Send(bad);
    }
    // A flood: far more than a game second allows.
    for (int i = 0; i < 3000; ++i) {
        b.Send("hash 1 1");
    }
    // A message far over the size limit: dropped with its connection.
    {
        RawPlayer huge(port);
        huge.Send("hello");
        huge.Send(std::string(100000, 'x'));
        EXPECT_TRUE(huge.Closed());
    }

    // Two real players still get a match that ends alike.
    int first = -1, second = -1;
    std::thread one([&] { first = RunHeadlessClient({.Addresses = {"127.0.0.1:" + std::to_string(port)}}); });
    std::thread two(
        [&] { second = RunHeadlessClient({.Addresses = {"127.0.0.1:" + std::to_string(port)}}); });
    one.join();
    two.join();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);

    io.stop();
    loop.join();
    const MatchServer::Counts& counts = server.Dropped();
    EXPECT_EQ(counts.Malformed, 7);
    // The two foreign sends at least: on a busy machine an honest player's send can also meet a node
    // that changed hands before its frame, which is dropped the same way.
    EXPECT_GE(counts.NotHeld, 2);
    // How many of the flood pass depends on how fast the server reads them (a game second is 10 ms
    // here, and a sanitizer build on a busy machine reads slowly); the bucket's own test pins the rate.
    EXPECT_GT(counts.Flood, 0);
    EXPECT_EQ(counts.TooLarge, 1);
    EXPECT_GE(counts.Connections, 300 + 5);
    EXPECT_EQ(counts.Diverged, 0);
}

// A private room: its code is eight of the 32 symbols and differs each time; a player with the code
// joins and the room's match plays to its end; wrong codes are answered, and after five in a minute an
// address gets no more lookups, even with a right code.
TEST(MatchServer, RoomsHaveUnguessableCodesAndLimitLookups) {
    asio::io_context io;
    MatchServer server(io, {.Humans = 2, .Speed = 100});
    const unsigned short port = server.Port();
    std::thread loop([&] { io.run(); });

    auto open = [&] {
        auto host = std::make_unique<RawPlayer>(port);
        host->Send("hello room 2");
        std::string code = host->Next("room").substr(5);
        return std::pair{std::move(host), code};
    };
    auto [host, code] = open();
    auto [other, otherCode] = open();
    for (const std::string& c : {code, otherCode}) {
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c.find_first_not_of("23456789ABCDEFGHJKLMNPQRSTUVWXYZ"), std::string::npos) << c;
    }
    EXPECT_NE(code, otherCode);

    // The room's match starts once a player with its code joins, and plays to its end.
    int result = -1;
    std::thread joiner([&, room = code] {
        result = RunHeadlessClient({.Addresses = {"127.0.0.1:" + std::to_string(port)}, .Room = room});
    });
    host->Next("match");

    for (int i = 0; i < 5; ++i) {
        RawPlayer guesser(port);
        guesser.Send("hello join ZZZZZZZZ");
        EXPECT_EQ(guesser.Next("error"), "error no such room");
    }
    {
        RawPlayer guesser(port);
        guesser.Send("hello join " + otherCode);
        EXPECT_EQ(guesser.Next("error"), "error too many lookups");
    }
    joiner.join();
    EXPECT_EQ(result, 0);

    io.stop();
    loop.join();
    EXPECT_EQ(server.Dropped().Lookups, 1);
}

} // namespace
} // namespace fb

namespace fb {
namespace {

// A server on its own thread and a temporary folder, for matches between in-process clients.
class ServerFixture {
public:
    explicit ServerFixture(ServerOptions options)
        : _dir(std::filesystem::temp_directory_path() /
               ("flagball-online-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(_dir);
        options.DataDir = _dir / "server";
        _server = std::make_unique<MatchServer>(_io, options);
        _loop = std::thread([this] { _io.run(); });
    }
    ~ServerFixture() {
        Stop();
        std::filesystem::remove_all(_dir);
    }
    void Stop() {
        _io.stop();
        if (_loop.joinable()) {
            _loop.join();
        }
    }
    ClientOptions Client(const std::string& scheme = {}) const {
        return {.Addresses = {scheme + "127.0.0.1:" + std::to_string(_server->Port())}};
    }
    // Both clients play the match on threads of their own; their exit codes.
    std::pair<int, int> Play(const ClientOptions& a, const ClientOptions& b) {
        int first = -1, second = -1;
        std::thread one([&] { first = RunHeadlessClient(a); });
        std::thread two([&] { second = RunHeadlessClient(b); });
        one.join();
        two.join();
        Stop();
        return {first, second};
    }
    const MatchServer::Counts& Counts() const { return _server->Dropped(); }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
    asio::io_context _io;
    std::unique_ptr<MatchServer> _server;
    std::thread _loop;
};

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A client whose battle is pushed off course (a move of its own it never sends) is caught by the
// server's hash check and plays again from the input log; the match still ends in the server's state
// for both. Both sides' replays of the divergence are written, and each plays back offline to the state
// its side was in: the client's to a different one.
TEST(MatchServer, ADivergedClientIsCaughtUpAndItsReplaysWritten) {
    ServerFixture server({.Humans = 2, .Speed = 100, .Matches = 1});
    ClientOptions perturbed = server.Client();
    perturbed.PerturbAt = 600;
    perturbed.DataDir = server.Dir() / "client";
    const auto [first, second] = server.Play(server.Client(), perturbed);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_GE(server.Counts().Diverged, 1);

    const std::vector<std::filesystem::path> own = Files(server.Dir() / "server" / "divergences");
    const std::vector<std::filesystem::path> client = Files(server.Dir() / "client" / "divergences");
    ASSERT_GE(own.size(), 1u);
    ASSERT_GE(client.size(), 2u);
    EXPECT_TRUE(client[0].filename().string().ends_with("-client.rep")) << client[0];
    EXPECT_TRUE(client[1].filename().string().ends_with("-server.rep")) << client[1];
    std::vector<std::string> ends;
    for (const std::filesystem::path& file : {client[0], client[1], own[0]}) {
        std::optional<Replay> replay = LoadReplay(file, nullptr);
        ASSERT_TRUE(replay) << file;
        std::ostringstream out;
        EXPECT_EQ(LockstepMatch::PlayReplay(*replay, out), 0) << file << ": " << out.str();
        ends.push_back(replay->Hashes.rbegin()->second);
    }
    EXPECT_NE(ends[0], ends[1]);
}

// A client that loses its connection comes back, catches up from the input log and plays on; the match
// ends alike for both and nobody's fraction went to a computer.
TEST(MatchServer, AClientBackWithinTheGraceCatchesUp) {
    ServerFixture server({.Humans = 2, .Speed = 20, .Matches = 1});
    ClientOptions dropping = server.Client();
    dropping.DropAt = 300;
    dropping.AwaySeconds = 0.1;
    const auto [first, second] = server.Play(server.Client(), dropping);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server.Counts().Rejoined, 1);
    EXPECT_EQ(server.Counts().HandedOver, 0);
    EXPECT_EQ(server.Counts().Diverged, 0);
}

// A player gone for good: after the grace its fraction is a computer's, on every machine from the same
// frame, so the one left still ends in the server's state, and its replay (with the hand-over in it)
// plays back offline to that end.
TEST(MatchServer, AFractionLeftForGoodIsHandedToAComputer) {
    ServerFixture server({.Humans = 2, .Speed = 50, .Matches = 1, .MostAwaySeconds = 3});
    ClientOptions staying = server.Client(), leaving = server.Client();
    staying.Record = server.Dir() / "staying.rep";
    leaving.DropAt = 120;
    leaving.AwaySeconds = -1;
    const auto [first, second] = server.Play(staying, leaving);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server.Counts().HandedOver, 1);
    std::optional<Replay> replay = LoadReplay(*staying.Record, nullptr);
    ASSERT_TRUE(replay);
    EXPECT_TRUE(std::ranges::any_of(replay->Commands,
                                    [](const ReplayCommand& c) { return c.Text.ends_with(" computer"); }));
    std::ostringstream out;
    EXPECT_EQ(LockstepMatch::PlayReplay(*replay, out), 0) << out.str();
}

// With a certificate the server speaks only TLS: a client that trusts the certificate plays a whole match
// over wss://, one that does not (the system's certificates) is refused at the handshake, and so is a
// plain WebSocket client.
TEST(MatchServer, PlaysOverTlsWithTheCertificateGiven) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flagball-tls-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path certificate = dir / "certificate.pem", key = dir / "key.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -addext "
                             "subjectAltName=IP:127.0.0.1 -keyout '" +
                             key.string() + "' -out '" + certificate.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    {
        ServerFixture server(
            {.Humans = 2, .Speed = 100, .Matches = 1, .Certificate = certificate, .Key = key});
        EXPECT_EQ(RunHeadlessClient(server.Client("wss://")), 1);
        EXPECT_EQ(RunHeadlessClient(server.Client()), 1);
        ClientOptions trusting = server.Client("wss://");
        trusting.TrustedCertificates = certificate;
        const auto [first, second] = server.Play(trusting, trusting);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        EXPECT_EQ(server.Counts().Diverged, 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace fb
