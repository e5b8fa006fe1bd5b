// What the fuzz targets found in data files, held to the behaviour it has now; the inputs
// themselves are in fuzz/corpus/TARGET/find-*, replayed by CorpusReplayTest. The input-script
// finds are cases of ScriptedInputTest's table of bad scripts.

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using volley::DataError;

namespace {

TEST(FuzzFindsTest, DataFileNumberOverflowIsADataError) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("volley-overflow-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"nodes": [{"position": [1e999, 0, 0]}]})";
    EXPECT_THROW(volley::ReadJsonFile(file, "overflow.json"), DataError);
    std::filesystem::remove(file);
}

} // namespace
