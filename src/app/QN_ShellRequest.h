// One request of the shell to a running instance, in the command form the shell's verbs use:
//     [open("PATH")]    [print("PATH")]    [printto("PATH","PRINTER","DRIVER","PORT")]
// Arguments are double-quoted, a quote inside written twice. Parsing is strict: exactly this
// form, one request, lower-case verbs, the right number of arguments, an absolute path, no
// control characters and no argument longer than MaxArgument bytes; anything else is refused.
// A request only ever names a file to open or print: nothing of it reaches a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct QN_ShellRequest
{
    enum Verb
    {
        Open,
        Print,
        PrintTo,
    };
    enum : size_t
    {
        MaxArgument = 4096,
        MaxRequest = 4 * (MaxArgument * 2 + 3) + 32,  // the longest valid request
    };

    Verb verb = Open;
    std::string path;
    std::string printer;
    std::string driver;
    std::string port;

    std::string Format() const;
    static std::optional<QN_ShellRequest> Parse(std::string_view text);
};
