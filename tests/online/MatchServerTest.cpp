#include <gtest/gtest.h>

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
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
    std::thread one([&] { first = RunHeadlessClient("127.0.0.1:" + std::to_string(port)); });
    std::thread two([&] { second = RunHeadlessClient("127.0.0.1:" + std::to_string(port)); });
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
    EXPECT_GT(counts.Flood, 2000);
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
    std::thread joiner(
        [&, room = code] { result = RunHeadlessClient("127.0.0.1:" + std::to_string(port), {}, room); });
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
