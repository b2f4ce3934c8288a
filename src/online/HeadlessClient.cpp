#include "online/HeadlessClient.hpp"

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Log.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "online/LockstepMatch.hpp"

namespace fb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

int RunHeadlessClient(const std::string& address, const std::optional<std::filesystem::path>& record,
                      const std::string& room) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        std::cerr << "flagball: --connect takes host:port\n";
        return 2;
    }
    const std::string host = address.substr(0, colon), port = address.substr(colon + 1);
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        websocket::stream<tcp::socket> ws(io);
        asio::connect(ws.next_layer(), resolver.resolve(host, port));
        ws.handshake(host, "/");
        ws.text(true);
        ws.write(asio::buffer(room.empty()                 ? std::string("hello")
                              : room.rfind("new:", 0) == 0 ? "hello room " + room.substr(4)
                                                           : "hello join " + room));

        const BattleData data = LoadBattleData();
        std::unique_ptr<LockstepMatch> match;
        int fraction = -1;
        std::uint64_t bound = 0, lastMove = 0, lastHash = 0;
        // Half a second ahead: the server stamps a command for a later frame when this one is past.
        constexpr std::uint64_t Ahead = 9;
        beast::flat_buffer buffer;
        // The longest the player waited, caught up, for the server to let the match go on.
        double worstStall = 0;
        while (true) {
            const bool caughtUp = match && match->Frame() >= bound;
            const auto waitStart = std::chrono::steady_clock::now();
            ws.read(buffer);
            if (caughtUp) {
                worstStall = std::max(
                    worstStall,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count());
            }
            const std::string text = beast::buffers_to_string(buffer.data());
            buffer.consume(buffer.size());
            std::istringstream in(text);
            std::string word;
            in >> word;
            if (word == "room") {
                std::string code;
                in >> code;
                std::cout << "Room code: " << code << std::endl;
            } else if (word == "error") {
                std::cerr << "flagball: the server says: " << text.substr(6) << "\n";
                return 1;
            } else if (word == "match") {
                MatchSetup setup;
                in >> setup.Seed >> setup.Humans >> fraction >> setup.Level;
                setup.LocalFraction = fraction;
                match = std::make_unique<LockstepMatch>(setup, data);
                Log::Info("Joined a match of " + std::to_string(setup.Humans) + " as fraction " +
                          std::to_string(fraction));
            } else if (word == "cmd" && match) {
                int from = -1;
                in >> from;
                std::string rest;
                std::getline(in, rest);
                if (std::optional<BattleCommand> command = BattleCommand::Parse(rest.substr(1))) {
                    match->Schedule(command->Step, from, *command);
                }
            } else if (word == "ping") {
                ws.write(asio::buffer("pong " + text.substr(5)));
            } else if (word == "upto" && match) {
                in >> bound;
                // Plays what the server allows, a second at a time: moves, then the state hash.
                while (match->Frame() < bound) {
                    const std::uint64_t next = std::min(bound, (match->Frame() / 60 + 1) * 60);
                    match->RunTo(next);
                    if (match->Frame() % 60 == 0 && match->Frame() > lastHash) {
                        lastHash = match->Frame();
                        ws.write(asio::buffer("hash " + std::to_string(match->Frame()) + ' ' +
                                              std::to_string(match->Hash())));
                    }
                    if (match->Frame() >= lastMove + 60 && !match->Ended()) {
                        lastMove = match->Frame();
                        for (BattleCommand command : match->SimpleMoves(fraction)) {
                            command.Step = match->Frame() + Ahead;
                            ws.write(asio::buffer(command.ToText()));
                        }
                    }
                }
            } else if (word == "end" && match) {
                std::uint64_t frame = 0, hash = 0;
                int winner = 0;
                in >> frame >> winner >> hash;
                match->RunTo(frame);
                const bool same = match->Hash() == hash;
                std::cout << "Match over: frame " << frame << ", winner " << match->Winner() << ", state "
                          << match->Hash()
                          << (same ? ", as the server's" : ", NOT the server's " + std::to_string(hash))
                          << std::endl;
                std::cout << "Worst stall: " << int(worstStall * 1000) << " ms" << std::endl;
                beast::error_code ec;
                ws.close(websocket::close_code::normal, ec);
                std::string error;
                if (record && !match->ToReplay().Save(*record, &error)) {
                    std::cerr << "flagball: the match's replay could not be written: " << error << "\n";
                    return 1;
                }
                return same && winner == match->Winner() ? 0 : 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "flagball: the connection to " << address << " failed: " << e.what() << "\n";
        return 1;
    }
}

} // namespace fb
