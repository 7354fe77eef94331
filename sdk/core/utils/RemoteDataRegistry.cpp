/*
 * Keeps a process-wide table from record type name to the function that creates and registers the
 * record. The resource text is read, split into lines and filtered against that table, so types
 * must be registered before the list is asked for.
 */
#include "sdk/core/utils/RemoteDataRegistry.h"

#include "sdk/core/settings/SettingsAssets.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace sdk {
namespace {

// Built on first use, so registering works even during static initialization. The transparent
// comparison lets a string_view be looked up without a temporary string.
std::map<std::string, RemoteDataRegistry::RegisterInstance, std::less<>>& Types() {
    static std::map<std::string, RemoteDataRegistry::RegisterInstance, std::less<>> types;
    return types;
}

}  // namespace

void RemoteDataRegistry::Register(std::string name, RegisterInstance registerInstance) {
    Types()[std::move(name)] = std::move(registerInstance);
}

RemoteDataRegistry::RegisterInstance RemoteDataRegistry::Find(std::string_view name) {
    const auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<std::string> RemoteDataRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, _] : Types()) names.push_back(name);
    return names;
}

std::vector<std::string> RemoteDataRegistry::SplitTypeNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        // For "A\r\nB" the LF right after the CR gives an empty piece, which is dropped, leaving A
        // and B. Spaces are kept and would make a name miss.
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string RemoteDataRegistry::ReadTypesResource() {
    const std::filesystem::path file =
        std::filesystem::path(SettingsAssets::Root()) / "resources" / "RemoteDataTypes.txt";
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> RemoteDataRegistry::RemoteDataTypes() {
    return RemoteDataTypes(ReadTypesResource());
}

// Keeps the text's order and its duplicates.
std::vector<std::string> RemoteDataRegistry::RemoteDataTypes(std::string_view text) {
    std::vector<std::string> out;
    for (auto& name : SplitTypeNames(text))
        if (Find(name)) out.push_back(std::move(name));
    return out;
}

}  // namespace sdk
