// Threads and mutexes: std::thread and std::mutex behind the platform's plain functions.
#include "platform.h"

#include <mutex>
#include <new>
#include <system_error>
#include <thread>

struct PlatformMutex {
    std::mutex mutex;
};

PlatformMutex* platform_mutex_create() {
    return new (std::nothrow) PlatformMutex;
}

void platform_mutex_lock(PlatformMutex* mutex) {
    mutex->mutex.lock();
}

void platform_mutex_unlock(PlatformMutex* mutex) {
    mutex->mutex.unlock();
}

bool platform_thread_start_detached(void (*start)(void* parameter), void* parameter) {
    try {
        std::thread(start, parameter).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
