/*
 * Builds the messages of the two project type exceptions and passes error reports to ErrorLines. A
 * constructor completes its message first and then hands it over with the place its caller named,
 * so the report is made even if whoever catches the exception prints nothing. Both
 * log_error_message overloads end in one Report call and return -1.
 */
#include "core/core_exceptions.h"

#include "core/error_lines.h"

#include <typeinfo>

std::string operation_mode_name(operation_mode mode)
{
    // With no default case, compilers can warn when a new mode has no name here.
    switch (mode) {
    case operation_mode::initializing: return "initializing";
    case operation_mode::reading: return "reading";
    case operation_mode::writing: return "writing";
    }
    return {};
}

bad_vrhtype_exception::bad_vrhtype_exception(std::string source_file, int line, std::string function,
                                             operation_mode mode, std::string project_type, std::string detail)
{
    message = "Unknown project type " + project_type + " does NOT support " + operation_mode_name(mode);
    if (!detail.empty())
        message += ", " + detail;
    // Within a constructor typeid(*this) names this class, even while an object of a derived class
    // is being built.
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "bad_vrhtype_exception::bad_vrhtype_exception", typeid(*this),
                              source_file, line, function, message);
}

const char* bad_vrhtype_exception::what() const noexcept
{
    return message.c_str();
}

wrongprojectype_exception::wrongprojectype_exception(std::string source_file, int line, std::string function,
                                                     std::string project_type, std::string expected_type)
{
    message = "Wrong project type: expected " + expected_type + ", but the project is " + project_type;
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "wrongprojectype_exception::wrongprojectype_exception", typeid(*this),
                              source_file, line, function, message);
}

const char* wrongprojectype_exception::what() const noexcept
{
    return message.c_str();
}

int log_error_message(const char* message, const char* source_file, int line, const char* function)
{
    ErrorLines::Report(source_file ? source_file : "", line, function ? function : "", message ? message : "");
    return -1;
}

int log_error_message(const std::string& message, const char* source_file, int line, const char* function)
{
    // Going through c_str() cuts the text at its first NUL character.
    return log_error_message(message.c_str(), source_file, line, function);
}
