/*
 * Keeps the message in a fixed buffer inside the object, so copying allocates nothing and cannot
 * throw.
 */
#include "envelopes/EnvelopException.h"

#include <algorithm>
#include <cstring>

EnvelopException::EnvelopException(const EnvelopException& other) noexcept : std::exception(other), code_(other.code_)
{
    std::memcpy(message_, other.message_, sizeof(message_));
}

EnvelopException& EnvelopException::operator=(const EnvelopException& other) noexcept
{
    code_ = other.code_;
    std::memcpy(message_, other.message_, sizeof(message_));
    return *this;
}

void EnvelopException::SetMessage(const std::string& message)
{
    // A 130-character message keeps 100, leaving the last of the 101 bytes for the terminator.
    const size_t length = std::min(message.size(), static_cast<size_t>(kMessageLength));
    std::memcpy(message_, message.data(), length);
    message_[length] = '\0';
}
