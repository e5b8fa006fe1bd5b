#pragma once

#include <filesystem>

namespace volley {

/// Where per-user data (preferences, saves) lives when --data-dir is not given:
/// $XDG_DATA_HOME/volley if XDG_DATA_HOME is set to an absolute path (the XDG rules say to ignore
/// a relative one), else $HOME/.local/share/volley, else ./volley-data. Reads the environment on
/// every call; creates nothing.
std::filesystem::path DefaultDataDirectory();

} // namespace volley
