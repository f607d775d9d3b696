#pragma once
// The exception the envelope tracer throws inside itself; the trace catches
// it and keeps its code and message as the tracer's status.
#include <cstdint>
#include <exception>
#include <string>

class EnvelopException : public std::exception {
public:
    static constexpr int kMessageLength = 100;

    EnvelopException() { message_[0] = '\0'; }
    // The message is cut to its first 100 characters.
    EnvelopException(int32_t code, const std::string& message) : code_(code) { SetMessage(message); }
    EnvelopException(const EnvelopException& other) noexcept;
    EnvelopException& operator=(const EnvelopException& other) noexcept;
    ~EnvelopException() override = default;

    const char* what() const noexcept override { return message_; }
    int32_t Code() const { return code_; }
    void SetCode(int32_t code) { code_ = code; }
    void SetMessage(const std::string& message);

private:
    int32_t code_ = 0;
    char message_[kMessageLength + 1];
};
