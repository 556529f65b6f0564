#pragma once
// The exceptions raised when an operation meets a project of a kind it does not handle, and the
// assembly source library's report function. Each exception logs where it was made when it is
// constructed: the "Caught" line to standard error, its message to standard output.
#include <exception>
#include <utility>
#include <string>

// What an operation was doing with the game data.
enum class operation_mode : int { initializing = 0, reading = 1, writing = 2 };

// "initializing", "reading", "writing"; the empty text for any other value.
std::string operation_mode_name(operation_mode mode);

class bad_vrhtype_exception : public std::exception {
public:
    // Message: "Unknown project type <type> does NOT support <mode>[, <detail>]".
    bad_vrhtype_exception(std::string source_file, int line, std::string function, operation_mode mode,
                          std::string project_type, std::string detail = {});
    const char* what() const noexcept override;

private:
    std::string message;
};

class wrongprojectype_exception : public std::exception {
public:
    // Message: "Wrong project type: expected <expected>, but the project is <project type>".
    wrongprojectype_exception(std::string source_file, int line, std::string function, std::string project_type,
                              std::string expected_type);

    // Over the project object itself: only its type text (`ProjectTypeName`) is read, so this
    // library needs no knowledge of the project's class.
    template <typename Project>
    requires requires(const Project& p) { std::string(p.ProjectTypeName); }
    wrongprojectype_exception(std::string source_file, int line, std::string function, const Project& project,
                              std::string expected_type)
        : wrongprojectype_exception(std::move(source_file), line, std::move(function),
                                    std::string(project.ProjectTypeName), std::move(expected_type))
    {}

    const char* what() const noexcept override;

private:
    std::string message;
};

// The library's report: writes "source(line): function - message" to standard output and
// returns -1, the error code its readers and writers hand back.
int log_error_message(const char* message, const char* source_file, int line, const char* function);
int log_error_message(const std::string& message, const char* source_file, int line, const char* function);
