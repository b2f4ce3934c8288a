// Many headless clients in one process, for the online load test (scripts/online-load.sh): N two-player
// quick matches at once against the servers named, each client on a thread of its own. Prints how many
// matches ended in the server's state.
//   online_load N HOST:PORT[,HOST:PORT...]

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "online/HeadlessClient.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: online_load MATCHES HOST:PORT[,HOST:PORT...]\n";
        return 2;
    }
    const int matches = std::atoi(argv[1]);
    std::vector<std::string> addresses;
    std::istringstream list(argv[2]);
    for (std::string address; std::getline(list, address, ',');) {
        addresses.push_back(address);
    }
    std::atomic<int> alike = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 2 * matches; ++i) {
        // Clients ask the servers in turn, so each process gets its share of the first hellos.
        fb::ClientOptions options;
        for (std::size_t k = 0; k < addresses.size(); ++k) {
            options.Addresses.push_back(addresses[(std::size_t(i / 2) + k) % addresses.size()]);
        }
        clients.emplace_back([options, &alike] {
            if (fb::RunHeadlessClient(options) == 0) {
                ++alike;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::cout << "Clients whose match ended in the server's state: " << alike << " of " << 2 * matches
              << std::endl;
    return alike == 2 * matches ? 0 : 1;
}
