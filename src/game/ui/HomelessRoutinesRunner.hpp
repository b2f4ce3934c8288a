#pragma once
// Runs routines for components that cannot run their own (they are being deactivated). One per scene,
// created on first use; a scene change destroys it with the routines on it.

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace fb {

class HomelessRoutinesRunner : public Component {
public:
    // Set once the application has begun to quit; from then on nothing starts or stops. Both the flag
    // and the runner belong to the running engine.
    static bool ApplicationIsQuitting();

    // The runner of the current scene, created (as the first root object) when there is none.
    static HomelessRoutinesRunner& Instance();
    // Starts the routine on the runner; an empty handle once the application is quitting.
    static RoutineHandle Run(Routine routine);
    // Stops a routine that Run started; nothing once the application is quitting.
    static void Stop(RoutineHandle handle);
    // The application is quitting: marks it and stops every routine on the runner, if there is one.
    static void ApplicationQuit();

protected:
    void OnAfterFrame() override;
};

} // namespace fb
