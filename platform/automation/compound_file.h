// The compound file container, written by libgsf. Its source includes the
// libgsf headers and nothing of Qt, whose keywords they collide with.
#pragma once

#include <optional>
#include <string>

namespace xls {

// A compound file with 512-byte sectors that holds one stream in its root
// storage; std::nullopt when the container could not be written.
std::optional<std::string> CompoundFileWithStream(const std::string& streamName, const std::string& content);

}  // namespace xls
