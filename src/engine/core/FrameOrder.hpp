#pragma once
// The order of work inside one frame (Engine::Frame). Every phase runs to completion before the next.
//
//  1. Input        events queued since the last frame are applied (Input::BeginFrame).
//  2. Time         frame delta (scaled), game time, real time and the frame counter advance.
//  3. Physics      zero or more fixed steps of 0.02 s of game time, while the accumulated time allows;
//                  each step:
//                    a. first-frame hooks of components activated since the last phase,
//                    b. every-physics-step hooks (Time::DeltaTime() is the fixed step here),
//                    c. the physics step (moved transforms are synced in first, positions written back),
//                    d. queued trigger contacts delivered to the components of both objects, sorted by
//                       collider creation order,
//                    e. routines waiting for the next physics step resume.
//  4. First frame  first-frame hooks of components activated since (before their first every-frame).
//  5. Frame        every-frame hooks, in component creation order.
//  6. Routines     routines waiting for a frame, seconds (game or real) or a condition resume; scheduled
//                  calls that came due run.
//  7. After frame  after-frame hooks.
//  8. End of frame routines waiting for the end of the frame resume.
//  9. Destruction  objects and components destroyed during the frame are deactivated, get their
//                  destruction hook, and are released: their handles read as empty from here on.
// 10. Scene load   a pending scene load replaces the scene (kept objects stay); asynchronous loads advance.
// 11. Stores       every store changed during the frame is written to disk.
// 12. Render       the window (or an asked-for screenshot) draws the frame.
//
// Components created during a phase get their first-frame hook at the next of phases 3a and 4.
// A routine resumes at most once per phase; one started during a phase first runs at once, up to its
// first suspension.
