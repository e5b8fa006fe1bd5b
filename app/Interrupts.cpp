#include "Interrupts.h"

#include <atomic>

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <csignal>
#include <semaphore.h>
#include <thread>
#include <unistd.h>
#endif

namespace {
std::atomic<bool> requested{false};
std::atomic<bool> ending{false};

#ifndef __EMSCRIPTEN__
sem_t arrived;

void OnInterrupt(int) {
    // Only what a signal handler may do: a lock-free flag and sem_post.
    if (!requested.exchange(true)) sem_post(&arrived);
}

void Watch() {
    while (sem_wait(&arrived) != 0) {
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Interrupts::GRACE_MILLISECONDS);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ending) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ending) return;
    // No Log here: the main thread may be inside it. Exit code as for any interrupted run.
    static const char message[] = "[info] interrupted: stopping without finishing the load in progress\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(0);
}
#endif
} // namespace

namespace Interrupts {

void Install() {
#ifndef __EMSCRIPTEN__
    sem_init(&arrived, 0, 0);
    std::thread(Watch).detach();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Calls in progress (a read, a write of a save) carry on instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

bool Requested() {
    return requested;
}

void Ending() {
    ending = true;
}

} // namespace Interrupts
