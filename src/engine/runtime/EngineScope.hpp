#pragma once
// Makes one engine the running one of this thread for as long as the scope lives: its world, services,
// time, random draws and stores are the ones the facades reach. A process holding many engines (a
// server's matches) steps each inside a scope of its own, on any thread, and the engine that was running
// there before comes back when the scope ends. Scopes nest; an engine is stepped by one thread at a time.

#include "engine/runtime/Engine.hpp"

namespace fb {

class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    EngineCore* _previousEngine;
    Stores* _previousStores;
};

} // namespace fb
