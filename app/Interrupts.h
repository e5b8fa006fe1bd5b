#pragma once
// SIGINT and SIGTERM end the run. The front ends stop between frames once they see the request;
// a frame that does not come back soon (a long load or parse) is cut short by a watchdog, which
// leaves the process at once. Saves are written whole to a temporary file and renamed into
// place, so leaving mid-write loses nothing: the old file stays until the new one is complete.

namespace Interrupts {

/// How long a run may go on after an interrupt before the watchdog ends it.
constexpr int GRACE_MILLISECONDS = 500;

/// Installs the handlers and starts the watchdog. Call once, before anything loads.
void Install();
/// An interrupt arrived.
bool Requested();
/// The front end is past its last frame and ending the run itself: the watchdog stands down.
void Ending();

} // namespace Interrupts
