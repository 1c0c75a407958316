#pragma once
// How a JSON syntax error is told to a person: "line L, column C: <what the parser expected>".
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

std::string DescribeJsonSyntaxError(std::string_view text, const nlohmann::json::parse_error& error);

}  // namespace engine
