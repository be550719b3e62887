// Reads the named constants of resources/QN_ResourceIds.h from its source text, so that tests can check
// every name and value the header declares (which the compiler alone cannot enumerate).
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_resources {

// Name -> value of every `inline constexpr <integer type> NAME = value;` of the header.
inline std::map<std::string, uint32_t> ResourceIdConstants()
{
    const std::string path = std::string(QUARNEL_TEST_DATA) + "/../../src/resources/QN_ResourceIds.h";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();

    static const std::regex decl(
        R"(inline\s+constexpr\s+(?:unsigned|int|uint32_t)\s+(\w+)\s*=\s*(0[xX][0-9A-Fa-f]+|\d+)\s*;)");
    std::map<std::string, uint32_t> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), decl); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (out.count(name))
            throw std::runtime_error("constant declared twice: " + name);
        out[name] = static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 0));
    }
    return out;
}

inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace test_resources
