#include "online/HeadlessClient.hpp"

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/storage/DataDir.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "online/LockstepMatch.hpp"

namespace fb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

using Clock = std::chrono::steady_clock;

// The stages and balance every client of the process plays from, read once: reading the game's files
// from several threads at once (the load test's clients) left some of them without a stage.
const BattleData& SharedBattleData() {
    static const BattleData data = LoadBattleData();
    return data;
}

// One WebSocket to a server, plain or over TLS (an address starting "wss://").
class Connection {
public:
    Connection(asio::io_context& io, asio::ssl::context* tls, const std::string& host,
               const std::string& port, const std::string& path) {
        tcp::resolver resolver(io);
        const auto endpoints = resolver.resolve(host, port);
        if (tls) {
            _secure = std::make_unique<Secure>(io, *tls);
            asio::connect(_secure->next_layer().next_layer(), endpoints);
            beast::error_code ec;
            asio::ip::make_address(host, ec);
            if (ec) {
                // The server's name for a certificate of several names (not for an address).
                SSL_set_tlsext_host_name(_secure->next_layer().native_handle(), host.c_str());
            }
            _secure->next_layer().set_verify_mode(asio::ssl::verify_peer);
            _secure->next_layer().set_verify_callback(asio::ssl::host_name_verification(host));
            _secure->next_layer().handshake(asio::ssl::stream_base::client);
        } else {
            _plain = std::make_unique<Plain>(io);
            asio::connect(_plain->next_layer(), endpoints);
        }
        With([&](auto& ws) {
            ws.handshake(host, path);
            ws.text(true);
        });
    }
    void Write(const std::string& text) {
        With([&](auto& ws) { ws.write(asio::buffer(text)); });
    }
    void Read(beast::flat_buffer& buffer) {
        With([&](auto& ws) { ws.read(buffer); });
    }
    void Close() {
        With([](auto& ws) {
            beast::error_code ec;
            ws.close(websocket::close_code::normal, ec);
        });
    }
    // Drops the connection without a word, as a lost link does.
    void Cut() {
        beast::error_code ec;
        if (_secure) {
            _secure->next_layer().next_layer().close(ec);
        } else {
            _plain->next_layer().close(ec);
        }
    }

private:
    using Plain = websocket::stream<tcp::socket>;
    using Secure = websocket::stream<asio::ssl::stream<tcp::socket>>;
    template <class F> void With(F f) {
        if (_secure) {
            f(*_secure);
        } else {
            f(*_plain);
        }
    }
    std::unique_ptr<Plain> _plain;
    std::unique_ptr<Secure> _secure;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class Client {
public:
    explicit Client(const ClientOptions& options) : _options(options), _data(SharedBattleData()) {
        if (_options.TrustedCertificates) {
            _tls.load_verify_file(_options.TrustedCertificates->string());
        } else {
            _tls.set_default_verify_paths();
        }
    }

    int Run() {
        std::optional<std::string> error = Connect(0);
        if (error) {
            std::cerr << "flagball: the connection to " << _options.Addresses[0] << " failed: " << *error
                      << "\n";
            return 1;
        }
        while (true) {
            std::optional<int> done;
            try {
                done = Play();
            } catch (const std::exception& e) {
                if (!_match) {
                    std::cerr << "flagball: the connection to " << _options.Addresses[_address]
                              << " failed: " << e.what() << "\n";
                    return 1;
                }
                Log::Info(std::string("Lost the connection: ") + e.what());
                if (!_away) {
                    _away = Clock::now();
                }
                if (!Reconnect()) {
                    std::cerr << "flagball: no server took the match back\n";
                    return 1;
                }
                continue;
            }
            if (done) {
                return *done;
            }
            // The client dropped its connection on purpose (DropAt).
            if (_options.AwaySeconds < 0) {
                std::cout << "Left the match at frame " << _match->Frame() << std::endl;
                return 0;
            }
            _away = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(_options.AwaySeconds));
            if (!Reconnect()) {
                std::cerr << "flagball: the match could not be joined again\n";
                return 1;
            }
        }
    }

private:
    // Opens a connection to the address and says hello: a new player, or the one it was in the match.
    std::optional<std::string> Connect(std::size_t address) {
        _address = address;
        return ConnectTo(_options.Addresses[address]);
    }

    std::optional<std::string> ConnectTo(std::string where) {
        constexpr std::string_view Secure = "wss://";
        const bool secure = where.starts_with(Secure);
        if (secure) {
            where = where.substr(Secure.size());
        }
        // host:port, and a path after it for a server behind a reverse proxy (port 443 when none is given).
        const std::size_t slash = where.find('/');
        const std::string path = slash == std::string::npos ? "/" : where.substr(slash);
        where = where.substr(0, slash);
        const std::size_t colon = where.rfind(':');
        if (colon == std::string::npos && !secure) {
            return "an address takes host:port";
        }
        const std::string host = where.substr(0, colon),
                          port = colon == std::string::npos ? "443" : where.substr(colon + 1);
        try {
            _ws.reset();
            _ws = std::make_unique<Connection>(_io, secure ? &_tls : nullptr, host, port, path);
            const std::string& room = _options.Room;
            std::string hello = !_id.empty()                 ? "hello rejoin " + _id + ' ' + _token
                                : room.empty()               ? std::string("hello")
                                : room.rfind("new:", 0) == 0 ? "hello room " + room.substr(4)
                                                             : "hello join " + room;
            _ws->Write(hello);
        } catch (const std::exception& e) {
            _ws.reset();
            return std::string(e.what());
        }
        return std::nullopt;
    }

    // Tries every address in turn until one takes the match back, for ReconnectSeconds.
    bool Reconnect() {
        const Clock::time_point start = Clock::now();
        std::size_t next = _address;
        while (SecondsSince(start) < _options.ReconnectSeconds) {
            if (!Connect(next)) {
                return true;
            }
            next = (next + 1) % _options.Addresses.size();
            if (next == _address) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }

    void Write(const std::string& text) { _ws->Write(text); }

    // Reads and plays until the match is over (its exit code) or the client drops its connection on
    // purpose (nothing).
    std::optional<int> Play() {
        beast::flat_buffer buffer;
        while (true) {
            const bool caughtUp = _match && _match->Frame() >= _bound;
            const Clock::time_point waitStart = Clock::now();
            _ws->Read(buffer);
            if (caughtUp) {
                _worstStall = std::max(_worstStall, SecondsSince(waitStart));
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
            } else if (word == "moved") {
                // Another process holds the quick match, the room or the match: the same hello goes there.
                std::string where;
                in >> where;
                if (std::optional<std::string> error = ConnectTo(where)) {
                    throw std::runtime_error("the server " + where + " did not answer: " + *error);
                }
            } else if (word == "error") {
                std::cerr << "flagball: the server says: " << text.substr(6) << "\n";
                return 1;
            } else if (word == "match") {
                in >> _setup.Seed >> _setup.Humans >> _fraction >> _setup.Level >> _id >> _token;
                _setup.LocalFraction = _fraction;
                if (!_match) {
                    _match = std::make_unique<LockstepMatch>(_setup, _data);
                    Log::Info("Joined a match of " + std::to_string(_setup.Humans) + " as fraction " +
                              std::to_string(_fraction));
                }
            } else if (word == "cmd" && _match) {
                const std::string input = text.substr(4);
                _match->Give(input);
                if (input.find(" computer at ") != std::string::npos) {
                    std::cout << "A computer plays fraction " << input.substr(0, input.find(' ')) << " now"
                              << std::endl;
                }
            } else if (word == "away" || word == "back") {
                std::cout << "Fraction " << text.substr(5) << (word == "away" ? " dropped" : " came back")
                          << std::endl;
            } else if (word == "diverged" && _match) {
                in >> _diverged;
                Log::Warning("This battle diverged from the server's at frame " + std::to_string(_diverged));
                WriteDivergence("client", *_match);
            } else if (word == "log" && _match) {
                CatchUp(text);
            } else if (word == "ping") {
                Write("pong " + text.substr(5));
            } else if (word == "upto" && _match) {
                in >> _bound;
                if (PlayToBound()) {
                    _ws->Cut();
                    _ws.reset();
                    return std::nullopt;
                }
            } else if (word == "end" && _match) {
                return End(in);
            }
        }
    }

    // The server's whole input log: the match is played again from its start up to where this client
    // was, so it goes on from the server's state (after a divergence, or coming back after a drop).
    void CatchUp(const std::string& text) {
        const Clock::time_point start = Clock::now();
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);
        std::istringstream(line.substr(4)) >> _bound;
        const std::uint64_t was = _match->Frame();
        auto match = std::make_unique<LockstepMatch>(_setup, _data);
        while (std::getline(lines, line)) {
            match->Give(line);
        }
        match->RunTo(std::min(was, _bound));
        _match = std::move(match);
        ++_catchUps;
        if (_diverged > 0) {
            WriteDivergence("server", *_match);
            _diverged = 0;
        }
        const double waited = _away ? SecondsSince(*_away) : SecondsSince(start);
        _away.reset();
        Log::Info("Caught up from the server's input log at frame " + std::to_string(_match->Frame()) +
                  " in " + std::to_string(int(waited * 1000)) + " ms");
        _worstCatchUp = std::max(_worstCatchUp, waited);
    }

    void WriteDivergence(const std::string& side, const LockstepMatch& match) {
        if (!_options.DataDir) {
            return;
        }
        const std::filesystem::path file =
            *_options.DataDir / "divergences" /
            ("match-" + _id + "-frame-" + std::to_string(_diverged) + '-' + side + ".rep");
        std::string error;
        if (!WriteFileAtomic(file, match.ToReplay().Write(), &error)) {
            Log::Warning("The divergence's replay could not be written: " + error);
        }
    }

    // Plays what the server allows, a second at a time: moves, then the state hash. True when the
    // client means to drop its connection now.
    bool PlayToBound() {
        // Half a second ahead: the server stamps a command for a later frame when this one is past.
        constexpr std::uint64_t Ahead = 9;
        while (_match->Frame() < _bound) {
            const std::uint64_t next = std::min(_bound, (_match->Frame() / 60 + 1) * 60);
            _match->RunTo(next);
            // Each second from then on until the server has found it out (a node sending units it no
            // longer has changes nothing, so once may not be enough).
            if (_options.PerturbAt > 0 && _catchUps == 0 && _match->Frame() >= _options.PerturbAt &&
                _match->Frame() % 60 == 0) {
                // Every node of the fraction sends to the first node it does not hold.
                BattleCommand command;
                command.Target = -1;
                for (int place = 0; place < _match->NodeCount(); ++place) {
                    if (_match->Holds(_fraction, {{place}, 0, 0})) {
                        command.From.push_back(place);
                    } else if (command.Target < 0) {
                        command.Target = place;
                    }
                }
                if (command.Target >= 0 && !command.From.empty()) {
                    _match->Schedule(_match->Frame(), _fraction, command);
                }
            }
            if (_match->Frame() % 60 == 0 && _match->Frame() > _lastHash) {
                _lastHash = _match->Frame();
                Write("hash " + std::to_string(_match->Frame()) + ' ' + std::to_string(_match->Hash()));
            }
            if (_match->Frame() >= _lastMove + 60 && !_match->Ended()) {
                _lastMove = _match->Frame();
                for (BattleCommand command : _match->SimpleMoves(_fraction)) {
                    command.Step = _match->Frame() + Ahead;
                    Write(command.ToText());
                }
            }
            if (_options.DropAt > 0 && !_dropped && _match->Frame() >= _options.DropAt) {
                _dropped = true;
                return true;
            }
        }
        return false;
    }

    int End(std::istream& in) {
        std::uint64_t frame = 0, hash = 0;
        int winner = 0;
        in >> frame >> winner >> hash;
        _match->RunTo(frame);
        const bool same = _match->Hash() == hash;
        std::cout << "Match over: frame " << frame << ", winner " << _match->Winner() << ", state "
                  << _match->Hash()
                  << (same ? ", as the server's" : ", NOT the server's " + std::to_string(hash)) << std::endl;
        std::cout << "Worst stall: " << int(_worstStall * 1000) << " ms" << std::endl;
        if (_catchUps > 0) {
            std::cout << "Caught up " << _catchUps << " times, the longest wait " << int(_worstCatchUp * 1000)
                      << " ms" << std::endl;
        }
        _ws->Close();
        std::string error;
        if (_options.Record && !_match->ToReplay().Save(*_options.Record, &error)) {
            std::cerr << "flagball: the match's replay could not be written: " << error << "\n";
            return 1;
        }
        return same && winner == _match->Winner() ? 0 : 1;
    }

    const ClientOptions& _options;
    const BattleData& _data;
    asio::io_context _io;
    asio::ssl::context _tls{asio::ssl::context::tls_client};
    std::unique_ptr<Connection> _ws;
    std::size_t _address = 0;
    MatchSetup _setup;
    std::unique_ptr<LockstepMatch> _match;
    int _fraction = -1;
    std::string _id, _token;
    std::uint64_t _bound = 0, _lastMove = 0, _lastHash = 0, _diverged = 0;
    bool _dropped = false;
    int _catchUps = 0;
    // The longest the player waited, caught up, for the server to let the match go on; and the longest
    // from losing a connection (or a divergence) to playing on.
    double _worstStall = 0, _worstCatchUp = 0;
    std::optional<Clock::time_point> _away;
};

} // namespace

int RunHeadlessClient(const ClientOptions& options) {
    if (options.Addresses.empty()) {
        std::cerr << "flagball: --connect takes host:port\n";
        return 2;
    }
    return Client(options).Run();
}

} // namespace fb
