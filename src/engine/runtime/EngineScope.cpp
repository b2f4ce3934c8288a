/*
 * Swaps engine and stores as a pair, keeping the previous ones to restore.
 */
#include "engine/runtime/EngineScope.hpp"

namespace fb {

// An engine without a data directory binds null stores here.
EngineScope::EngineScope(Engine& engine)
    : _previousEngine(Engine::MakeCurrent(&engine)), _previousStores(Stores::Bind(engine.GetStores())) {}

EngineScope::~EngineScope() {
    Stores::Bind(_previousStores);
    Engine::RestoreCurrent(_previousEngine);
}

} // namespace fb
