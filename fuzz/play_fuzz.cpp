// libFuzzer target: a level played from mutated data (PlayFuzzInput.h). A hang is a find through
// libFuzzer's -timeout (scripts/fuzz gives this target a short one). Half the mutations swap one
// number of the file for an absurd one and keep the rest intact, since a byte-level mutation
// mostly breaks the JSON and never gets to play.

#include "fuzz/FuzzMain.h"
#include "fuzz/PlayFuzzInput.h"

#include "engine/io/Log.h"

#include <cstring>
#include <random>
#include <vector>

namespace {
std::unique_ptr<playfuzz::World> world;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {
// Where the numbers of a JSON text are: a run of number characters after ':', ',' or '['.
std::vector<std::pair<size_t, size_t>> Numbers(const uint8_t* data, size_t size) {
    std::vector<std::pair<size_t, size_t>> found;
    char before = 0;
    for (size_t i = 0; i < size;) {
        const char c = static_cast<char>(data[i]);
        const bool bStarts = (c == '-' || (c >= '0' && c <= '9')) && (before == ':' || before == ',' || before == '[');
        if (!bStarts) {
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') before = c;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < size && std::strchr("0123456789.eE+-", static_cast<char>(data[end])) && data[end] != 0) ++end;
        found.emplace_back(i, end);
        before = '0';
        i = end;
    }
    return found;
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    const std::vector<std::pair<size_t, size_t>> numbers = Numbers(data, size);
    if (numbers.empty() || random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    static const char* const absurd[] = {"0", "-1", "1e-4", "0.002", "2147483647", "-2147483648", "1000000",
                                         "1e9", "1e30", "-1e30", "1e-30", "100000"};
    const auto [begin, end] = numbers[random() % numbers.size()];
    const char* swap = absurd[random() % std::size(absurd)];
    const size_t length = std::strlen(swap);
    if (size - (end - begin) + length > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memmove(data + begin + length, data + end, size - end);
    std::memcpy(data + begin, swap, length);
    return size - (end - begin) + length;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    volley::Log::SetStderr(false);
    world = std::make_unique<playfuzz::World>(fuzzmain::ScratchFolder("play"), VOLLEY_FUZZ_ASSETS);
    std::atexit([] { world.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("play", world->Check(std::span<const uint8_t>(data, size)));
    return 0;
}
