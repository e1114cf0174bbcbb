// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/MappedFile.h"

#include "core/platform/Files.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace quorvane {

namespace {

// The live mappings, for the handler: a fixed table of atomics, since a signal handler may
// take no lock. A mapping that finds no free slot is not made, and the file is read instead.
constexpr int kSlots = 256;

struct Slot {
    std::atomic<uintptr_t> Begin{0};
    std::atomic<uintptr_t> End{0};
    std::atomic<bool> Cut{false};
    std::atomic<bool> Taken{false};
};

Slot slots[kSlots];
struct sigaction previousAction;

// A bus error on a mapped page past the file's end: a zero page goes in its place and the read
// goes on. Any other bus error is handed back to the action from before, by the same fault
// coming again once the handler returns.
void OnBusError(int, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        if (address >= slot.Begin.load(std::memory_order_acquire) &&
            address < slot.End.load(std::memory_order_acquire)) {
            const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
            void* start = reinterpret_cast<void*>(address & ~(page - 1));
            if (::mmap(start, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                MAP_FAILED) {
                slot.Cut.store(true, std::memory_order_relaxed);
                return;
            }
            break;
        }
    }
    ::sigaction(SIGBUS, &previousAction, nullptr);
}

bool InstallHandler() {
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &previousAction) == 0;
}

int TakeSlot() {
    static const bool installed = InstallHandler();
    if (!installed)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].Taken.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

} // namespace

MappedFile::MappedFile(const ReadOnlyFile& file) {
    const auto size = static_cast<size_t>(file.Status().st_size);
    if (size == 0) {
        mapped_ = true;
        return;
    }
    slot_ = TakeSlot();
    if (slot_ < 0)
        return;
    // Paged in at once: one call instead of a fault for every few pages.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Fd(), 0);
    if (p == MAP_FAILED) {
        slots[slot_].Taken.store(false);
        slot_ = -1;
        return;
    }
    data_ = static_cast<const char*>(p);
    size_ = size;
    mapped_ = true;
    Slot& slot = slots[slot_];
    slot.Cut.store(false, std::memory_order_relaxed);
    slot.End.store(reinterpret_cast<uintptr_t>(data_) + size_, std::memory_order_release);
    slot.Begin.store(reinterpret_cast<uintptr_t>(data_), std::memory_order_release);
}

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)), mapped_(std::exchange(other.mapped_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = std::exchange(other.slot_, -1);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

bool MappedFile::Cut() const {
    return slot_ >= 0 && slots[slot_].Cut.load(std::memory_order_relaxed);
}

void MappedFile::Release() {
    if (slot_ >= 0) {
        // Out of the table before the pages go, so the handler never maps into freed space.
        Slot& slot = slots[slot_];
        slot.Begin.store(0, std::memory_order_release);
        slot.End.store(0, std::memory_order_release);
        ::munmap(const_cast<char*>(data_), size_);
        slot.Taken.store(false, std::memory_order_release);
    }
    data_ = nullptr;
    size_ = 0;
    slot_ = -1;
    mapped_ = false;
}

} // namespace quorvane
