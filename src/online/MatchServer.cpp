/*
 * Accepts WebSocket connections, gathers players into matches and judges each match by playing the
 * same battle itself. A Session reads messages one at a time; its first accepted hello leads to
 * the quick match, a room or a rejoin, and later messages go to its Match. The Match stamps
 * commands, logs and relays them, and on a timer steps its own battle and raises the bound up to
 * which clients may play. With Redis, several processes share rooms, the gathering and match logs,
 * so one can take over another's match. Nothing here is locked, so the handlers must not run at
 * the same time.
 */
#include "online/MatchServer.hpp"

#include <algorithm>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cmath>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/storage/DataDir.hpp"
#include "online/LockstepMatch.hpp"
#include "online/MessageBucket.hpp"
#include "online/RedisDirectory.hpp"

namespace fb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// The largest message a player may send: a command of every node of the largest map fits many times.
constexpr std::size_t MostMessageBytes = 2048;
// Messages a player may send per second of game time before the rest are dropped.
constexpr int MostMessagesPerSecond = 40;
// Frames the server plays per turn of its clock (0.1 s of game time).
constexpr std::uint64_t FramesPerTurn = 6;
// The input delay in frames: at least 100 ms, at most 250 ms.
constexpr std::uint64_t LeastDelay = 6, MostDelay = 15;

// Hex digits from the system's random device: match names and the tokens players rejoin with.
std::string RandomHex(int digits) {
    std::random_device device;
    std::string text;
    for (int i = 0; i < digits; ++i) {
        // Each digit carries four bits, so the 16 digits used for an id or a token make 64 bits.
        text += "0123456789abcdef"[device() % 16];
    }
    return text;
}
} // namespace

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// One player's connection, from the TLS handshake to the last read. Its pending handlers hold a
// shared pointer to it, so it lives as long as an operation is under way or a queue, room or seat
// holds it.
class MatchServer::Session : public std::enable_shared_from_this<Session> {
public:
    Session(MatchServer& server, tcp::socket socket)
        : _server(server), _ws(Stream(server, std::move(socket))) {}

    void Start() {
        // Runs after construction because shared_from_this needs an owning shared pointer. The
        // size limit is set before the first read can begin.
        std::visit([](auto& ws) { ws.read_message_max(MostMessageBytes); }, _ws);
        if (auto* secure = std::get_if<SecureStream>(&_ws)) {
            secure->next_layer().async_handshake(asio::ssl::stream_base::server,
                                                 [self = shared_from_this()](beast::error_code ec) {
                                                     if (ec) {
                                                         Log::Info("A TLS handshake failed: " + ec.message());
                                                         // Closing is enough here: the session has not been
                                                         // greeted and stands in no queue, room or seat, so
                                                         // there is nothing for Left to undo.
                                                         self->Close();
                                                     } else {
                                                         self->Accept();
                                                     }
                                                 });
        } else {
            Accept();
        }
    }

    void Send(std::string text) {
        _out.push_back(std::move(text));
        // A size of 1 means no write was under way, so this call starts one; otherwise the running
        // write's handler goes on to this text. A WebSocket stream allows only one write at a
        // time.
        if (_out.size() == 1) {
            Write();
        }
    }

    bool Greeted() const { return _hello; }
    void MarkGreeted() { _hello = true; }
    std::string Address() const {
        return std::visit(
            [](auto& ws) {
                beast::error_code ec;
                auto endpoint = beast::get_lowest_layer(ws).socket().remote_endpoint(ec);
                // Empty when the socket can no longer name its peer, for instance after it was
                // closed.
                return ec ? std::string() : endpoint.address().to_string();
            },
            _ws);
    }

    // Closes the TCP socket without a WebSocket closing handshake. A read still pending then
    // completes with an error, and its handler takes the session out of the server.
    void Close() {
        std::visit(
            [](auto& ws) {
                beast::error_code ec;
                beast::get_lowest_layer(ws).socket().close(ec);
            },
            _ws);
    }

    // Weak because the match's seats hold their sessions strongly; a strong pointer back would
    // keep both alive for good.
    std::weak_ptr<Match> InMatch;
    int Fraction = -1;
    // Seconds, assumed until the first pong brings a measured value.
    double RoundTrip = 0.15;

private:
    // Over TLS when the server has a certificate, else plain.
    static std::variant<PlainStream, SecureStream> Stream(MatchServer& server, tcp::socket socket) {
        // The kind of stream is settled once for the connection's life; the other methods reach it
        // through std::visit.
        if (server._tls) {
            return std::variant<PlainStream, SecureStream>(std::in_place_type<SecureStream>,
                                                           std::move(socket), *server._tls);
        }
        return std::variant<PlainStream, SecureStream>(std::in_place_type<PlainStream>, std::move(socket));
    }

    void Accept() {
        std::visit(
            [&](auto& ws) {
                ws.async_accept([self = shared_from_this()](beast::error_code ec) {
                    // After a failed upgrade no new operation is started, so the handler's pointer
                    // is the last one and the session ends with it.
                    if (!ec) {
                        self->Read();
                    }
                });
            },
            _ws);
    }

    void Read() {
        std::visit(
            [&](auto& ws) {
                ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                    if (ec) {
                        // Ordinary ways for a connection to end, including our own Close, which
                        // must not count as malformed input.
                        const bool gone = ec == websocket::error::closed || ec == asio::error::eof ||
                                          ec == asio::error::connection_reset ||
                                          ec == asio::error::operation_aborted;
                        if (ec == websocket::error::message_too_big) {
                            ++self->_server._counts.TooLarge;
                            Log::Warning("Dropped a message over " + std::to_string(MostMessageBytes) +
                                         " bytes and its connection (" +
                                         std::to_string(self->_server._counts.TooLarge) + " so far)");
                        } else if (!gone) {
                            // A frame the WebSocket layer refuses (bad UTF-8 in text, a broken header).
                            ++self->_server._counts.Malformed;
                            Log::Warning("Dropped a connection over a malformed frame: " + ec.message() +
                                         " (" + std::to_string(self->_server._counts.Malformed) +
                                         " malformed so far)");
                        }
                        self->Close();
                        // The one place where a session leaves the server. No further read is
                        // started after it, so Left runs once for a connection.
                        self->_server.Left(self);
                        return;
                    }
                    std::string text = beast::buffers_to_string(self->_buffer.data());
                    // Emptied before the next read, which would otherwise append its message to
                    // this one.
                    self->_buffer.consume(self->_buffer.size());
                    self->Received(text);
                    // The next read starts only after this message has been handled, so a player's
                    // messages take effect in the order they arrive.
                    self->Read();
                });
            },
            _ws);
    }

    void Write() {
        std::visit(
            [&](auto& ws) {
                ws.text(true);
                // The buffer only points at the string in the queue, which must stay there
                // untouched until the handler runs; pushing more onto the deque's end does not
                // move it.
                ws.async_write(asio::buffer(_out.front()),
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                   if (ec) {
                                       // The failed text stays at the front, so Send starts no
                                       // further write. Leaving the server is the read handler's
                                       // work.
                                       return;
                                   }
                                   self->_out.pop_front();
                                   if (!self->_out.empty()) {
                                       self->Write();
                                   }
                               });
            },
            _ws);
    }

    void Received(const std::string& text);

    MatchServer& _server;
    std::variant<PlainStream, SecureStream> _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _out;
    std::chrono::steady_clock::time_point _connected = std::chrono::steady_clock::now();
    MessageBucket _bucket{MostMessagesPerSecond, 2};
    // Set for exactly the sessions counted in the server's _players, since Left lowers that count
    // by it.
    bool _hello = false;
};

// The server's side of one match: its own battle, the players' seats and the input log. The timer
// handler's shared pointer keeps it alive between turns, even after the server has dropped it from
// its map.
class MatchServer::Match : public std::enable_shared_from_this<Match> {
public:
    Match(MatchServer& server, std::vector<std::shared_ptr<Session>> players, std::uint64_t seed, int number)
        : _server(server), _timer(server._io), _number(number), _id(RandomHex(16)),
          _match({.Seed = seed, .Humans = int(players.size()), .Level = server.LevelFor(int(players.size()))},
                 server._data) {
        // The order of the players decides their fractions: the first gets 0, the next 1. The
        // token belongs to the seat and outlives the connection.
        for (auto& player : players) {
            _seats.push_back({std::move(player), RandomHex(16)});
        }
    }

    // A match another process held, taken over from its record: its battle is played again from the
    // input log up to the last frame its clients may have played, and its players are away until they
    // come back.
    static std::shared_ptr<Match> TakeOver(MatchServer& server, const std::string& id,
                                           const RedisDirectory::Record& record, int number) {
        // Reads the header in the order Start writes it: seed, number of humans, level, then one
        // token for each seat, as in "77 2 3 tokenA tokenB".
        std::istringstream in(record.Header);
        MatchSetup setup;
        in >> setup.Seed >> setup.Humans >> setup.Level;
        // A header that cannot be read, or a count of humans out of range, gives no match; the
        // caller then answers as for an unknown one.
        if (!in || setup.Humans < 2 || setup.Humans > BattleRequest::MostHumans) {
            return nullptr;
        }
        auto match = std::make_shared<Match>(server, setup, id, number);
        for (int f = 0; f < setup.Humans; ++f) {
            Place place;
            in >> place.Token;
            match->_seats.push_back(place);
        }
        for (const std::string& input : record.Inputs) {
            // Kept in the new log as well as scheduled, since a returning client is sent the
            // history from the start.
            match->_log.push_back(input);
            match->_match.Give(input);
        }
        match->_bound = record.Bound;
        // Rounded down to a whole turn: a bound of 127 gives frame 126. Step moves six frames at a
        // time and takes hashes only at multiples of 60, which it would miss from a frame that is
        // no multiple of six.
        match->_match.RunTo(record.Bound / FramesPerTurn * FramesPerTurn);
        Log::Info("Match " + std::to_string(number) + " taken over at frame " +
                  std::to_string(match->_match.Frame()) + " from " + std::to_string(record.Inputs.size()) +
                  " inputs in the log");
        return match;
    }

    Match(MatchServer& server, const MatchSetup& setup, const std::string& id, int number)
        : _server(server), _timer(server._io), _number(number), _id(id), _match(setup, server._data) {}

    const std::string& Id() const { return _id; }

    // Plays on from where a taken-over match was.
    void Resume() {
        Announce();
        Turn();
    }

    void Start() {
        // Each player gets the "match" line before any "upto", so a client knows its setup before
        // it is allowed to play.
        for (std::size_t f = 0; f < _seats.size(); ++f) {
            Seat(int(f), _seats[f].Player);
        }
        if (_server._redis) {
            std::string header = std::to_string(_match.Setup().Seed) + ' ' + std::to_string(_seats.size()) +
                                 ' ' + std::to_string(_match.Setup().Level);
            for (const Place& place : _seats) {
                header += ' ' + place.Token;
            }
            _server._redis->Publish(_id, header, _server._self);
        }
        Log::Info("Match " + std::to_string(_number) + " started: " + std::to_string(_seats.size()) +
                  " players, seed " + std::to_string(_match.Setup().Seed));
        // Clients may play the first frames while the server's battle is still at frame 0; from
        // here on the bound stays ahead of it.
        _bound = _delay;
        Announce();
        Turn();
    }

    // A player back on a new connection: told the match again and given its whole input log, from which
    // it plays the match up to now; false (and told why) for a wrong token or a place given up.
    bool Rejoin(const std::shared_ptr<Session>& session, const std::string& token) {
        for (std::size_t f = 0; f < _seats.size(); ++f) {
            Place& place = _seats[f];
            if (place.Token != token) {
                continue;
            }
            // A place given to a computer stays with it, as that handover is already an input in
            // the log.
            if (place.Computer || _over) {
                session->Send(_over ? "error the match is over" : "error a computer plays your fraction now");
                return false;
            }
            // The old connection may still look alive when its player comes back. InMatch is
            // cleared first, so that when the closed session leaves, Left finds no match and does
            // not drop the seat's new holder.
            if (place.Player && place.Player != session) {
                place.Player->InMatch.reset();
                place.Player->Close();
            }
            // Seating sends the "match" line, which has to come before the log that is played on
            // top of it.
            Seat(int(f), session);
            SendLog(int(f));
            ++_server._counts.Rejoined;
            ToOthers(int(f), "back " + std::to_string(f));
            Log::Info("Fraction " + std::to_string(f) + " came back to match " + std::to_string(_number) +
                      " after " + std::to_string(int(_match.GameSeconds() - place.AwaySince)) +
                      " game seconds");
            return true;
        }
        session->Send("error no such match");
        return false;
    }

    // A player's command, stamped for the frame they asked for: never one a client may have played.
    void Command(Session& from, BattleCommand command) {
        if (_over || _seats[std::size_t(from.Fraction)].Computer) {
            return;
        }
        // Checked against the server's battle as it stands now, which runs behind the clients'
        // bound.
        if (!_match.Holds(from.Fraction, command)) {
            ++_server._counts.NotHeld;
            Log::Warning("Dropped a send of fraction " + std::to_string(from.Fraction) +
                         " from nodes it does not hold (" + std::to_string(_server._counts.NotHeld) +
                         " so far)");
            return;
        }
        // A bound of 129 lets clients run frames 0 to 128, so 129 is the first frame where a
        // command still reaches all of them in time. A client asking for 120 gets 129; one asking
        // for 140 keeps 140.
        command.Step = std::max<std::uint64_t>(command.Step, _bound);
        Input(LockstepMatch::InputText(from.Fraction, command));
    }

    // A client's state hash: compared with the server's at that frame, now or once the server is there.
    // Hashes a client played before its last catch-up are stale and pass.
    void Hash(Session& from, std::uint64_t frame, std::uint64_t hash) {
        // Sent before the client played the log again, so such a hash says nothing about its
        // present state.
        if (frame <= _seats[std::size_t(from.Fraction)].StaleTo) {
            return;
        }
        auto it = _hashes.find(frame);
        if (it != _hashes.end()) {
            // Only frames still ahead of the server can wait here, 64 of them at most for the
            // whole match. A frame already passed without a hash of its own is ignored.
            Compare(from.Fraction, frame, hash, it->second);
        } else if (frame > _match.Frame() && _pending.size() < 64) {
            _pending.emplace(frame, std::pair{from.Fraction, hash});
        }
    }

    void Pong(Session& from, double sentAt) {
        // The client returns the time from the server's ping, so both ends of the measurement come
        // from the server's clock.
        from.RoundTrip = Now() - sentAt;
        // Half the slowest round trip in game frames, and a frame to spare, within 100 to 250 ms.
        double slowest = 0;
        for (auto& place : _seats) {
            if (place.Player) {
                slowest = std::max(slowest, place.Player->RoundTrip);
            }
        }
        // With a slowest round trip of 0.25 s at speed 1 this is 0.125 * 60 + 1 = 8.5, rounded up
        // to 9 frames. At 0.6 s it would be 19, held to 15.
        const double frames = slowest / 2 * 60 * _server._options.Speed + 1;
        _delay = std::clamp<std::uint64_t>(std::uint64_t(std::ceil(frames)), LeastDelay, MostDelay);
    }

    // A player's connection is gone: the match goes on without its moves for a while, then a computer
    // takes its fraction over.
    void Drop(Session& who) {
        Place& place = _seats[std::size_t(who.Fraction)];
        // A session whose seat has since gone to a newer connection must not empty it.
        if (place.Player.get() != &who) {
            return;
        }
        place.Player.reset();
        // Away time is counted in game seconds, so it follows the battle and not the wall clock.
        place.AwaySince = _match.GameSeconds();
        if (!_over) {
            ToOthers(who.Fraction, "away " + std::to_string(who.Fraction));
        }
        Log::Info("Fraction " + std::to_string(who.Fraction) + " left match " + std::to_string(_number));
    }

    // Seconds since this match object was made, from the steady clock, so changes to the system's
    // time do not disturb round trips.
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    }

private:
public:
    struct Place {
        std::shared_ptr<Session> Player; // none while the player is away
        std::string Token;               // what the player's client rejoins with
        double AwaySince = 0;            // game seconds
        bool Computer = false;           // handed to a computer for good
        std::uint64_t StaleTo = 0;       // the client's hashes up to this frame predate its catch-up
    };

private:
    // Ties session and seat together in both directions and sends the setup: seed, players, the
    // receiver's fraction, level, match id and the seat's token, which the client needs to rejoin.
    void Seat(int fraction, const std::shared_ptr<Session>& session) {
        _seats[std::size_t(fraction)].Player = session;
        session->InMatch = weak_from_this();
        session->Fraction = fraction;
        std::ostringstream hello;
        hello << "match " << _match.Setup().Seed << ' ' << _seats.size() << ' ' << fraction << ' '
              << _match.Setup().Level << ' ' << _id << ' ' << _seats[std::size_t(fraction)].Token;
        session->Send(hello.str());
    }

    // An input every machine plays: logged, played by the server's own battle and relayed.
    void Input(const std::string& input) {
        // The log and the shared record get the input before any client hears of it, so a process
        // taking over knows what clients may have acted on. The server's battle reads the same
        // text as the clients do, and the sender gets it back too, as -1 leaves nobody out.
        _log.push_back(input);
        if (_server._redis) {
            _server._redis->Append(_id, input);
        }
        _match.Give(input);
        ToOthers(-1, "cmd " + input);
    }

    // The whole input log and how far the client may play: it plays the match again from the start.
    void SendLog(int fraction) {
        Place& place = _seats[std::size_t(fraction)];
        // The client may have played up to the bound in its old state, so its hashes up to there
        // no longer count. Those already waiting are dropped for the same reason.
        place.StaleTo = _bound;
        std::erase_if(_pending, [&](const auto& entry) { return entry.second.first == fraction; });
        // One message: "log" and the bound on the first line, then one input on each following
        // line in the order given.
        std::string text = "log " + std::to_string(_bound);
        for (const std::string& input : _log) {
            text += '\n';
            text += input;
        }
        place.Player->Send(std::move(text));
    }

    void ToOthers(int fraction, const std::string& text) {
        for (std::size_t f = 0; f < _seats.size(); ++f) {
            if (int(f) != fraction && _seats[f].Player) {
                _seats[f].Player->Send(text);
            }
        }
    }

    void Compare(int fraction, std::uint64_t frame, std::uint64_t theirs, std::uint64_t own) {
        ++_compared;
        Place& place = _seats[std::size_t(fraction)];
        // Looked at again because one batch may hold several hashes of a fraction: the first
        // mismatch sends the log and moves StaleTo, and the others must not count as new
        // divergences.
        if (theirs == own || frame <= place.StaleTo) {
            return;
        }
        ++_server._counts.Diverged;
        Log::Warning("Fraction " + std::to_string(fraction) + " of match " + std::to_string(_number) +
                     " diverged at frame " + std::to_string(frame) + "; it plays again from the input log");
        // The server's side of the bug report; the client writes its own beside the log it is sent.
        if (_server._options.DataDir) {
            const std::filesystem::path file =
                *_server._options.DataDir / "divergences" /
                ("match-" + _id + "-frame-" + std::to_string(frame) + "-server.rep");
            std::string error;
            // A failed write is only logged; the client is still caught up below.
            if (!WriteFileAtomic(file, _match.ToReplay().Write(), &error)) {
                Log::Warning("The divergence's replay could not be written: " + error);
            }
        }
        // The player may have left between sending the hash and the server reaching its frame.
        if (place.Player) {
            place.Player->Send("diverged " + std::to_string(frame));
            SendLog(fraction);
        }
    }

    // Lets the clients play up to the bound, once another process taking the match over would know it.
    void Announce() {
        if (_server._redis) {
            // Stored before it is announced. If clients heard the bound first and this process
            // died, its successor could stop short of frames they had already played and stamp
            // commands into them.
            _server._redis->Renew(_id, _server._self, _bound);
        }
        ToOthers(-1, "upto " + std::to_string(_bound));
    }

    // Turns keep to a timetable: each is due a tenth of a game second after the one before, however late
    // that one ran, and how late each starts is counted.
    void Turn() {
        // Six frames are 0.1 s of game time; at speed 2 a turn is due every 0.05 s.
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(0.1 / _server._options.Speed));
        const auto now = std::chrono::steady_clock::now();
        // A zero time point means no turn has been set yet. Adding to the last due time, not to
        // the present, lets a late match catch up: a time already past makes the timer fire at
        // once.
        _due = _due.time_since_epoch().count() == 0 ? now + interval : _due + interval;
        _timer.expires_at(_due);
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->_server.TurnLate(std::chrono::steady_clock::now() - self->_due);
                self->Step();
            }
        });
    }

    void HandOverTheAway() {
        for (std::size_t f = 0; f < _seats.size(); ++f) {
            Place& place = _seats[f];
            if (place.Player || place.Computer ||
                _match.GameSeconds() - place.AwaySince < _server._options.MostAwaySeconds) {
                continue;
            }
            // Set so that the fraction is handed over once only and Rejoin refuses its player from
            // now on.
            place.Computer = true;
            ++_server._counts.HandedOver;
            // Stamped at the bound, the first frame no client has been allowed to play, so the
            // computer takes over at the same frame on every machine.
            Input(LockstepMatch::HandOverText(int(f), _bound));
            Log::Info("Fraction " + std::to_string(f) + " of match " + std::to_string(_number) +
                      " was away " + std::to_string(int(_server._options.MostAwaySeconds)) +
                      " game seconds: a computer plays it now");
        }
    }

    void Step() {
        // The server plays behind what it has let the clients play, so every command it stamps is still
        // ahead of its own battle too.
        _match.RunTo(_match.Frame() + FramesPerTurn);
        // Turns add six frames, so this holds at every tenth turn, once a game second.
        if (_match.Frame() % 60 == 0) {
            const std::uint64_t own = _match.Hash();
            _hashes[_match.Frame()] = own;
            auto [begin, end] = _pending.equal_range(_match.Frame());
            // Copied out first because Compare may send the log, and that erases entries from
            // _pending while they would still be walked over.
            std::vector<std::pair<int, std::uint64_t>> due;
            for (auto it = begin; it != end; ++it) {
                due.push_back(it->second);
            }
            // Erases from the beginning, so hashes for earlier frames that were never matched go
            // as well.
            _pending.erase(_pending.begin(), end);
            for (const auto& [fraction, hash] : due) {
                Compare(fraction, _match.Frame(), hash, own);
            }
            ToOthers(-1, "ping " + std::to_string(Now()));
            HandOverTheAway();
        }
        const bool tooLong = _match.GameSeconds() >= _server._options.MostSeconds;
        if (_match.Ended() || tooLong) {
            // The end routines finish their half-second wait on every machine alike.
            _match.RunTo(_match.Frame() + 60);
            // The extra 60 frames carry the server past the usual bound. Clients must be let up to
            // the final frame before they are told the end, or they could not reach the state it
            // names.
            _bound = std::max(_bound, _match.Frame());
            Announce();
            std::ostringstream end;
            end << "end " << _match.Frame() << ' ' << _match.Winner() << ' ' << _match.Hash();
            ToOthers(-1, end.str());
            Log::Info("Match " + std::to_string(_number) + " over: frame " + std::to_string(_match.Frame()) +
                      ", winner " + std::to_string(_match.Winner()) + ", state " +
                      std::to_string(_match.Hash()) + ", " + std::to_string(_compared) +
                      " client hashes compared, input delay " + std::to_string(_delay) + " frames (" +
                      std::to_string(_delay * 1000 / 60) + " ms)" + (tooLong ? " (time ran out)" : ""));
            _over = true;
            // Takes the match out of the server's map, but the timer handler that called Step
            // still holds it. No new turn is set, so the match is freed once that handler is done.
            _server.MatchEnded(*this);
            return;
        }
        // The bound never falls: when a better connection shortens the delay from 12 to 7 frames,
        // it waits until the battle has caught up, as clients may already have played that far.
        _bound = std::max(_bound, _match.Frame() + _delay);
        Announce();
        Turn();
    }

    MatchServer& _server;
    std::vector<Place> _seats;
    asio::steady_timer _timer;
    int _number;
    std::string _id;
    LockstepMatch _match;
    std::vector<std::string> _log;
    // Used until the first pong is measured: 9 frames, or 150 ms at speed 1.
    std::uint64_t _delay = 9;
    // How many frames the clients have been allowed to run. New inputs are stamped at this frame
    // or later, which keeps all the battles in step.
    std::uint64_t _bound = 0;
    std::map<std::uint64_t, std::uint64_t> _hashes;
    // Client hashes for frames the server has not reached, as frame to fraction and hash.
    std::multimap<std::uint64_t, std::pair<int, std::uint64_t>> _pending;
    int _compared = 0;
    bool _over = false;
    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point _due{};
};

void MatchServer::Session::Received(const std::string& text) {
    // Rate: at most so many messages a second of game time; the rest are dropped and counted.
    const double gameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _connected).count() *
        _server._options.Speed;
    if (!_bucket.Take(gameSeconds)) {
        // Warns for the 1st, 101st and 201st dropped message and so on, so a flood does not fill
        // the log as well.
        if (_server._counts.Flood++ % 100 == 0) {
            Log::Warning("Dropped messages over " + std::to_string(MostMessagesPerSecond) + " a second (" +
                         std::to_string(_server._counts.Flood) + " so far)");
        }
        return;
    }
    // Counts and logs the message but leaves the connection open; the next message is read as
    // usual.
    auto malformed = [&] {
        ++_server._counts.Malformed;
        Log::Warning("Dropped a malformed message (" + std::to_string(_server._counts.Malformed) +
                     " so far)");
    };
    std::istringstream in(text);
    std::string word;
    in >> word;
    if (!_hello) {
        // "hello" joins the quick match, "hello room N" opens a room for N, "hello join CODE" joins one.
        std::string mode, arg;
        in >> mode >> arg;
        if (word != "hello" || (!mode.empty() && mode != "room" && mode != "join" && mode != "rejoin")) {
            malformed();
            return;
        }
        if (mode == "rejoin") {
            std::string token;
            in >> token;
            if (_server.Rejoin(shared_from_this(), arg, token)) {
                // Set only on success, so after an error the same connection may send another
                // hello.
                _hello = true;
                ++_server._players;
            }
            return;
        }
        if (mode == "join") {
            if (!_server.JoinRoom(shared_from_this(), arg)) {
                return;
            }
        } else if (mode == "room") {
            // Text that is no number becomes 0 here and fails the range check.
            const int humans = std::atoi(arg.c_str());
            if (humans < 2 || humans > BattleRequest::MostHumans) {
                malformed();
                return;
            }
            _hello = true;
            _server.OpenRoom(shared_from_this(), humans);
            return;
        }
        if (mode.empty()) {
            // False when the player is sent to another process; the session then stays ungreeted
            // and is not counted.
            _hello = _server.Joined(shared_from_this());
        } else {
            _hello = true;
        }
        return;
    }
    // Empty while the player still waits for others and after the match has ended. Well-formed
    // messages are then ignored without being counted as malformed.
    std::shared_ptr<Match> match = InMatch.lock();
    if (word == "send") {
        std::optional<BattleCommand> command = BattleCommand::Parse(text);
        if (!command) {
            malformed();
        } else if (match) {
            match->Command(*this, *command);
        }
    } else if (word == "hash") {
        std::uint64_t frame = 0, hash = 0;
        if (!(in >> frame >> hash)) {
            malformed();
        } else if (match) {
            match->Hash(*this, frame, hash);
        }
    } else if (word == "pong") {
        double sentAt = 0;
        if (!(in >> sentAt)) {
            malformed();
        } else if (match) {
            match->Pong(*this, sentAt);
        }
    } else {
        malformed();
    }
}

// Loads the battle data and binds the loopback port first, then sets up TLS, Redis and the report,
// and starts accepting last, so no session meets a half-built server. Failures on the way throw
// and stop the start.
MatchServer::MatchServer(asio::io_context& io, ServerOptions options)
    : _io(io), _options(options), _data(LoadBattleData()),
      _acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), options.Port)),
      _nextSeed(std::random_device{}()) {
    // The address other processes send players to. The port is asked from the acceptor because a
    // configured port of 0 lets the system choose one.
    _self = "127.0.0.1:" + std::to_string(Port());
    if (_options.Certificate) {
        // The certificate chain and its key, in PEM; a file that cannot be read stops the start.
        _tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        _tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1);
        _tls->use_certificate_chain_file(_options.Certificate->string());
        // Without a key file of its own, the key is read from the certificate's file.
        _tls->use_private_key_file((_options.Key ? *_options.Key : *_options.Certificate).string(),
                                   asio::ssl::context::pem);
        _self = "wss://" + _self;
    }
    // Replaces the loopback address altogether, for players who reach the server by another name.
    if (_options.PublicAddress) {
        _self = *_options.PublicAddress;
    }
    if (_options.Redis) {
        _redis = std::make_unique<RedisDirectory>(*_options.Redis);
        if (!_redis->Connected()) {
            throw std::runtime_error("no Redis at " + *_options.Redis);
        }
    }
    if (_options.ReportSeconds > 0) {
        _reportTimer = std::make_unique<asio::steady_timer>(_io);
        Report();
    }
    Accept();
}

MatchServer::~MatchServer() = default;

unsigned short MatchServer::Port() const {
    return _acceptor.local_endpoint().port();
}

void MatchServer::Accept() {
    _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (!ec) {
            ++_counts.Connections;
            std::make_shared<Session>(*this, std::move(socket))->Start();
        }
        // Set up again after an error too, so one failed accept does not end the listening.
        Accept();
    });
}

namespace {
// Room codes: eight symbols of 32 (no 0, 1, I or O, which read alike), 40 bits from the system's
// random device, so a code cannot be guessed from the ones before it.
constexpr std::string_view CodeSymbols = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int CodeLength = 8;
// Wrong codes one address may try in a minute before its lookups are refused.
constexpr int MostMissesPerMinute = 5;
} // namespace

int MatchServer::LevelFor(int humans) const {
    // The first stage from the chosen level on with a start region for every human; the rest of its
    // start regions are the computers'.
    const LevelController& stages = _data.Levels;
    for (int i = 0; i < stages.Count(); ++i) {
        // Goes round all stages once: with five stages and level 3 chosen it tries 3, 4, 0, 1, 2.
        // When none fits, the chosen level is returned as it is.
        const int level = (std::max(_options.Level, 0) + i) % stages.Count();
        if (int(stages.At(level).FractionPosition.size()) >= humans && !stages.At(level).Damaged) {
            return level;
        }
    }
    return _options.Level;
}

std::string MatchServer::NewRoomCode() {
    std::random_device device;
    std::string code;
    do {
        code.clear();
        for (int i = 0; i < CodeLength; ++i) {
            code += CodeSymbols[device() % CodeSymbols.size()];
        }
    } while (_rooms.contains(code));
    return code;
}

void MatchServer::OpenRoom(const std::shared_ptr<Session>& session, int humans) {
    ++_players;
    const std::string code = NewRoomCode();
    // The opener is the room's first player and so gets fraction 0 when the match starts.
    _rooms[code] = {humans, {session}};
    if (_redis) {
        // Registered before the code is sent, so a friend who joins through another process can
        // already be sent here.
        _redis->OpenRoom(code, _self);
    }
    session->Send("room " + code);
    Log::Info("Room opened for " + std::to_string(humans) + " players");
}

bool MatchServer::JoinRoom(const std::shared_ptr<Session>& session, const std::string& code) {
    const std::string address = session->Address();
    // References into the map, so the changes below are kept for this address. An address seen for
    // the first time starts with no misses.
    auto& [windowStart, misses] = _lookups[address];
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart >= std::chrono::minutes(1)) {
        windowStart = now;
        misses = 0;
    }
    // Tested before the code is looked up, so a right code is refused too until the minute is
    // over.
    if (misses >= MostMissesPerMinute) {
        ++_counts.Lookups;
        Log::Warning("Refused a room lookup after " + std::to_string(MostMissesPerMinute) +
                     " wrong codes in a minute (" + std::to_string(_counts.Lookups) + " refused so far)");
        session->Send("error too many lookups");
        return false;
    }
    auto room = _rooms.find(code);
    if (room == _rooms.end() && _redis) {
        // A room another process holds: the player goes there.
        if (std::optional<std::string> owner = _redis->RoomOwner(code); owner && *owner != _self) {
            // Being sent elsewhere is no wrong code and does not count as a miss.
            session->Send("moved " + *owner);
            return false;
        }
    }
    if (room == _rooms.end()) {
        ++misses;
        session->Send("error no such room");
        return false;
    }
    session->MarkGreeted();
    ++_players;
    room->second.Players.push_back(session);
    if (int(room->second.Players.size()) < room->second.Humans) {
        return true;
    }
    // The players are moved out and the room removed before the match starts, so nobody can join a
    // room that is already full.
    std::vector<std::shared_ptr<Session>> players = std::move(room->second.Players);
    if (_redis) {
        _redis->CloseRoom(code);
    }
    _rooms.erase(room);
    StartMatch(std::move(players));
    return true;
}

void MatchServer::StartMatch(std::vector<std::shared_ptr<Session>> players) {
    auto match = std::make_shared<Match>(*this, std::move(players), _nextSeed++, ++_matchCount);
    // Entered before Start, which tells the players this id, so a client can rejoin as soon as it
    // knows it.
    _byId[match->Id()] = match;
    match->Start();
}

bool MatchServer::Joined(const std::shared_ptr<Session>& session) {
    if (_redis) {
        // The next players are gathered on one process: another one holding the gathering sends them there.
        if (const std::string holder = _redis->GatherAt(_self); holder != _self) {
            session->Send("moved " + holder);
            return false;
        }
    }
    ++_players;
    _waiting.push_back(session);
    if (int(_waiting.size()) < _options.Humans) {
        return true;
    }
    // Those who waited longest, in order of arrival, which also settles their fractions.
    std::vector<std::shared_ptr<Session>> players(_waiting.begin(), _waiting.begin() + _options.Humans);
    _waiting.erase(_waiting.begin(), _waiting.begin() + _options.Humans);
    if (_redis && _waiting.empty()) {
        // Given up once nobody waits here, so that another process may gather the next players.
        _redis->Release(_self);
    }
    StartMatch(std::move(players));
    return true;
}

void MatchServer::Left(const std::shared_ptr<Session>& session) {
    if (session->Greeted()) {
        --_players;
    }
    // Released only when this session was the last one waiting. One that never queued here must
    // not give up the gathering.
    if (std::erase(_waiting, session) > 0 && _waiting.empty() && _redis) {
        _redis->Release(_self);
    }
    for (auto it = _rooms.begin(); it != _rooms.end(); ++it) {
        std::erase(it->second.Players, session);
        if (it->second.Players.empty()) {
            if (_redis) {
                _redis->CloseRoom(it->first);
            }
            _rooms.erase(it);
            // Erasing made the iterator invalid, so the loop must end here. A session is greeted
            // once and stands in one room at most, so no other room can need the same.
            break;
        }
    }
    // While the server is stopping, the last player to leave ends the event loop without waiting
    // for the timer.
    if (_stopping && _players == 0) {
        _io.stop();
    }
    if (std::shared_ptr<Match> match = session->InMatch.lock()) {
        match->Drop(*session);
    }
}

bool MatchServer::Rejoin(const std::shared_ptr<Session>& session, const std::string& id,
                         const std::string& token) {
    auto it = _byId.find(id);
    if (it == _byId.end() && _redis) {
        // Held by another process: the player goes there. Held by none (its process died): taken over.
        if (std::optional<std::string> owner = _redis->Owner(id); owner && *owner != _self) {
            session->Send("moved " + *owner);
            return false;
        }
        if (std::optional<RedisDirectory::Record> record = _redis->Claim(id, _self)) {
            // Stays out of the map when the record cannot be used; the lookup below then still
            // fails and the player gets an error.
            if (std::shared_ptr<Match> match = Match::TakeOver(*this, id, *record, ++_matchCount)) {
                it = _byId.emplace(id, match).first;
                match->Resume();
            }
        }
    }
    if (it == _byId.end()) {
        session->Send("error no such match");
        return false;
    }
    // Knowing the id is not enough: the match itself looks for the seat with this token.
    return it->second->Rejoin(session, token);
}

void MatchServer::TurnLate(std::chrono::steady_clock::duration late) {
    _lateness.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(late).count()));
}

void MatchServer::Report() {
    _reportTimer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_options.ReportSeconds)));
    _reportTimer->async_wait([this](beast::error_code ec) {
        if (ec) {
            return;
        }
        // Each report covers only the turns since the last. The clear is needed because a
        // moved-from vector may hold anything.
        std::vector<double> late = std::move(_lateness);
        _lateness.clear();
        std::sort(late.begin(), late.end());
        auto at = [&](double share) {
            // The index is cut to a whole number: of 200 sorted values, p50 takes index 99 and p99
            // index 197.
            return late.empty() ? 0.0 : late[std::size_t(share * double(late.size() - 1))];
        };
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "Turns: " << _byId.size() << " matches playing, " << late.size() << " turns, lateness p50 "
             << at(0.5) << " ms, p99 " << at(0.99) << " ms, worst " << (late.empty() ? 0.0 : late.back())
             << " ms";
        std::cout << line.str() << std::endl;
        Report();
    });
}

void MatchServer::MatchEnded(Match& match) {
    if (_redis) {
        _redis->Finish(match.Id());
    }
    _byId.erase(match.Id());
    ++_ended;
    // With Matches at 0 the server runs on without an end.
    if (_options.Matches > 0 && _ended >= _options.Matches) {
        Log::Info("Dropped input: " + std::to_string(_counts.Malformed) + " malformed, " +
                  std::to_string(_counts.NotHeld) + " for nodes not held, " +
                  std::to_string(_counts.TooLarge) + " too large, " + std::to_string(_counts.Flood) +
                  " over the rate; " + std::to_string(_counts.Diverged) + " divergences");
        Log::Info("Players back after a drop: " + std::to_string(_counts.Rejoined) +
                  "; fractions handed to a computer: " + std::to_string(_counts.HandedOver));
        // Stops once every player has heard the end and left, or after a while in any case.
        _stopping = true;
        auto timer = std::make_shared<asio::steady_timer>(_io, std::chrono::seconds(30));
        // The handler holds the timer's own shared pointer; without it the timer would be
        // destroyed, and so cancelled, when this method returns.
        timer->async_wait([this, timer](beast::error_code) { _io.stop(); });
        // When all players have already gone, no later Left would stop the loop.
        if (_players == 0) {
            _io.stop();
        }
    }
}

} // namespace fb
