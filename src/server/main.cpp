// flagball-server: online matches between people, over WebSocket on this machine's loopback.
//   flagball-server [--port N] [--humans N] [--level N] [--speed X] [--matches N] [--data-dir DIR]
//                   [--redis unix:PATH|HOST:PORT] [--report SECONDS]
//                   [--cert FILE.pem --key FILE.pem] [--longest GAME_SECONDS] [--public ADDRESS]

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio.hpp>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/DataDir.hpp"
#include "online/MatchServer.hpp"

// Exits with 2 for a bad command line, 1 when the server cannot be constructed, and 0 once the
// event loop has ended.
int main(int argc, char** argv) {
    fb::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes exactly one value, and the extra ++i at the end of the loop steps over
        // it. In "--port 8080 --humans 3", i goes from 1 to 3. A last argument without a value is
        // refused before its name is looked at.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) {
            std::cerr << "flagball-server: " << a << " needs a value\n";
            return 2;
        }
        if (a == "--port") {
            options.Port = static_cast<unsigned short>(std::atoi(v));
        } else if (a == "--humans") {
            options.Humans = std::atoi(v);
        } else if (a == "--level") {
            options.Level = std::atoi(v);
        } else if (a == "--speed") {
            options.Speed = std::atof(v);
        } else if (a == "--matches") {
            options.Matches = std::atoi(v);
        } else if (a == "--public") {
            options.PublicAddress = v;
        } else if (a == "--longest") {
            options.MostSeconds = std::atof(v);
        } else if (a == "--cert") {
            options.Certificate = v;
        } else if (a == "--key") {
            options.Key = v;
        } else if (a == "--report") {
            options.ReportSeconds = std::atof(v);
        } else if (a == "--redis") {
            options.Redis = v;
        } else if (a == "--data-dir") {
            options.DataDir = v;
        } else {
            std::cerr
                << "flagball-server: unknown option " << a << "\n"
                << "usage: flagball-server [--port N] [--humans 2-4] [--level N] [--speed X] [--matches N]\n"
                   "                       [--data-dir DIR] [--redis unix:PATH|HOST:PORT]\n"
                   "                       [--report SECONDS] [--cert FILE.pem --key FILE.pem]\n"
                   "                       [--longest GAME_SECONDS] [--public ADDRESS]\n";
            return 2;
        }
        ++i;
    }
    // std::atoi and std::atof give 0 for text that is not a number, so "--humans abc" and "--speed
    // fast" are refused here too.
    if (options.Humans < 2 || options.Humans > 4 || options.Speed <= 0) {
        std::cerr << "flagball-server: --humans takes 2 to 4 and --speed a positive number\n";
        return 2;
    }
    // Filled in before the server is built, since the options are handed over there.
    if (!options.DataDir) {
        options.DataDir = fb::DataDir::Default() / "server";
    }
    // Declared before the server so that it is destroyed after it; the server is built on this
    // context.
    boost::asio::io_context io;
    std::unique_ptr<fb::MatchServer> server;
    try {
        server = std::make_unique<fb::MatchServer>(io, options);
    } catch (const std::exception& e) {
        std::cerr << "flagball-server: " << e.what() << "\n";
        return 1;
    }
    // The port is asked of the server, not read back from the options. std::endl flushes, so a
    // process reading this output sees the line before run blocks.
    std::cout << "Listening on port " << server->Port() << std::endl;
    // Blocks, running handlers on this thread, until the context has no work left or is stopped.
    io.run();
    return 0;
}
