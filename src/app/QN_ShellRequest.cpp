/*
 * Converts a shell request to its one-line text and back, for example [print("/a.qn")]. Format
 * quotes each argument and doubles the quotes inside it; Parse goes through the text once, with
 * ReadArgument moving the position past one argument at a time. Format applies no limits of its
 * own: Parse is where control characters, overlong arguments and relative paths are refused.
 */
#include "app/QN_ShellRequest.h"

#include <vector>

namespace {

std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Reads one quoted argument at text[pos]; false when it is not well formed.
bool ReadArgument(std::string_view text, size_t& pos, std::string& out)
{
    if (pos >= text.size() || text[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') {
            // A doubled quote stands for one quote in the text; a single one ends the argument,
            // with pos just behind it.
            if (pos < text.size() && text[pos] == '"') {
                out += '"';
                ++pos;
                continue;
            }
            return true;
        }
        // This also refuses line breaks, which would end the request early on a channel that sends
        // one line. The cast lets UTF-8 bytes through.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
        out += c;
        if (out.size() > QN_ShellRequest::MaxArgument)
            return false;
    }
    return false;  // no closing quote
}

}  // namespace

std::string QN_ShellRequest::Format() const
{
    switch (verb) {
    case Print:
        return "[print(" + Quote(path) + ")]";
    case PrintTo:
        return "[printto(" + Quote(path) + "," + Quote(printer) + "," + Quote(driver) + "," + Quote(port) + ")]";
    default:
        return "[open(" + Quote(path) + ")]";
    }
}

std::optional<QN_ShellRequest> QN_ShellRequest::Parse(std::string_view text)
{
    // The length is checked first, so that size() - 2 cannot wrap around.
    if (text.size() > MaxRequest || text.size() < 4 || text.front() != '[' || text.substr(text.size() - 2) != ")]")
        return std::nullopt;
    size_t open = text.find('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    std::string_view verb = text.substr(1, open - 1);
    QN_ShellRequest request;
    size_t expected;
    if (verb == "open") {
        request.verb = Open;
        expected = 1;
    } else if (verb == "print") {
        request.verb = Print;
        expected = 1;
    } else if (verb == "printto") {
        request.verb = PrintTo;
        expected = 4;
    } else {
        return std::nullopt;
    }
    std::vector<std::string> args;
    size_t pos = open + 1;
    const size_t end = text.size() - 2;  // the ")]"
    while (true) {
        std::string arg;
        if (!ReadArgument(text, pos, arg) || pos > end)
            return std::nullopt;
        args.push_back(std::move(arg));
        if (pos == end)
            break;
        // Commas inside quotes never get here, so a path may contain them. A comma after the last
        // expected argument is refused at once.
        if (text[pos] != ',' || args.size() >= expected)
            return std::nullopt;
        ++pos;
    }
    if (args.size() != expected)
        return std::nullopt;
    request.path = args[0];
    // A relative path would depend on the working directory of the process that reads the request.
    // Printer, driver and port may be empty.
    if (request.path.empty() || request.path.front() != '/')
        return std::nullopt;
    if (expected == 4) {
        request.printer = args[1];
        request.driver = args[2];
        request.port = args[3];
    }
    return request;
}
