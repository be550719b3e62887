// CUserException: thrown to leave an operation after its message was already shown; whoever
// catches it reports nothing more. Standard C++ only.
#pragma once

#include <exception>

class CUserException : public std::exception
{
public:
    const char* what() const noexcept override { return "user exception"; }
};
